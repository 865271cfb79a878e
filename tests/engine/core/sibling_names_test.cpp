/*
 * Checks how a node's name is made unique among its siblings, and how numbered names such as E@2
 * split into base and number. The random test works out the expected name by a plain scan of the
 * siblings just before each change, then compares it with the name the node gets. At intervals it
 * also checks both parents as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/sibling_names.hpp"

namespace engine {
namespace {

// The naming rule stated plainly: `wanted` if no live sibling but `self` holds it, else the first
// wanted@n from 2 up that none holds.
std::string expected_name(const Node& parent, const std::string& wanted, const Node* self) {
    // A node queued for deletion no longer holds its name, so the name can be taken before the
    // node is gone. Leaving out self lets a rename to the current name keep it.
    auto held = [&](const std::string& name) {
        return std::any_of(parent.children().begin(), parent.children().end(), [&](const auto& c) {
            return c.get() != self && !c->is_queued_for_deletion() && c->name() == name;
        });
    };
    if (!held(wanted)) return wanted;
    // With E, E@2 and E@4 held, a wanted E becomes E@3, the first gap. A wanted E@3 that is held
    // becomes E@3@2, because the suffix follows the whole name.
    for (int n = 2;; ++n)
        if (!held(wanted + "@" + std::to_string(n))) return wanted + "@" + std::to_string(n);
}

void expect_consistent(const Node& parent) {
    std::vector<std::string> live;
    for (const auto& c : parent.children())
        if (!c->is_queued_for_deletion()) {
            live.push_back(c->name());
            EXPECT_EQ(parent.find_child(c->name()), c.get()) << c->name();
        }
    // Sorting puts equal names side by side, where adjacent_find can see them.
    std::sort(live.begin(), live.end());
    EXPECT_EQ(std::adjacent_find(live.begin(), live.end()), live.end()) << "two live siblings share a name";
}

// Random adds, renames, frees, removals and moves between two parents, through the small sibling
// counts (a pass over the siblings) and the large ones (the index) and back, against the rule.
TEST(SiblingNames, RandomChangesFollowTheNamingRule) {
    // The repeated E makes collisions frequent. Others meet generated names, such as E@3, or only
    // look numbered, such as E@05.
    const std::string wanted_names[] = {"E", "E", "E", "E", "E@3", "E@2@2", "E@05", "F", "E@40", "E@4294967298"};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        // Needs n above 0. A plain modulo over mt19937 gives the same steps for a seed with every
        // standard library.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        SceneTree tree;
        Node* parents[2] = {tree.root().emplace_child<Node>("A"), tree.root().emplace_child<Node>("B")};
        std::vector<std::unique_ptr<Node>> detached;
        std::size_t most_children = 0;
        // Grow to a few hundred children, then shrink, so both ways of naming are crossed.
        for (int step = 0; step < 3000; ++step) {
            // Of every 1000 steps, 600 add with 6 chances in ten and 400 with only 2.
            const bool growing = step % 1000 < 600;
            Node& parent = *parents[pick(2)];
            const std::size_t op = pick(10);
            const std::string& wanted = wanted_names[pick(std::size(wanted_names))];
            if (op < (growing ? 6u : 2u)) {
                const std::string expect = expected_name(parent, wanted, nullptr);
                EXPECT_EQ(parent.emplace_child<Node>(wanted)->name(), expect) << "seed " << seed << " step " << step;
            } else if (parent.child_count() == 0) {
                continue;
            } else if (Node* child = parent.child(pick(parent.child_count())); op == 6) {
                const std::string expect = expected_name(parent, wanted, child);
                child->set_name(wanted);
                EXPECT_EQ(child->name(), expect) << "seed " << seed << " step " << step;
            } else if (op == 7) {
                child->queue_free();
            } else if (op == 8) {
                if (!child->is_queued_for_deletion() && pick(2) == 0) {
                    Node* other = parents[&parent == parents[0] ? 1 : 0];
                    // The current name is what the new parent is asked for: E@2 stays E@2 if free
                    // there, and does not go back to E.
                    const std::string expect = expected_name(*other, child->name(), nullptr);
                    child->reparent(other);
                    EXPECT_EQ(child->name(), expect) << "seed " << seed << " step " << step;
                } else {
                    detached.push_back(parent.remove_child(child));
                }
            } else if (!detached.empty()) {
                std::unique_ptr<Node> back = std::move(detached.back());
                detached.pop_back();
                // Read before the move empties back. A queued node claims no name, so its name is
                // not compared.
                const bool queued = back->is_queued_for_deletion();
                const std::string expect = expected_name(parent, back->name(), nullptr);
                Node* added = parent.add_child(std::move(back));
                if (!queued) {
                    EXPECT_EQ(added->name(), expect) << "seed " << seed << " step " << step;
                }
            } else {
                tree.step(1.0 / 60.0);
            }
            most_children = std::max(most_children, parent.child_count());
            if (step % 50 == 0) {
                expect_consistent(*parents[0]);
                expect_consistent(*parents[1]);
            }
        }
        // Proves that growth got past 100 children, so the run did not stay with small counts.
        EXPECT_GT(most_children, 100u) << "seed " << seed;
        if (testing::Test::HasFailure()) return;
    }
}

TEST(SiblingNames, NumberedNamesSplitOnlyWhenCanonical) {
    struct Case {
        const char* name;
        const char* base;  // null: not a numbered name
        uint32_t number;
    };
    // 4294967298 is 2^32 + 2 and would wrap to 2 in 32 bits, so it must not count as numbered.
    // E@02 is refused because base and number would give back E@2, a different name.
    const Case cases[] = {
        {"E@2", "E", 2},     {"E@2@3", "E@2", 3},  {"E@10", "E", 10},
        {"E@1", nullptr, 0}, {"E@02", nullptr, 0}, {"E@3x", nullptr, 0},
        {"E@", nullptr, 0},  {"E", nullptr, 0},    {"E@4294967298", nullptr, 0},
        {"@5", "", 5},
    };
    for (const Case& c : cases) {
        const auto split = split_numbered_name(c.name);
        ASSERT_EQ(split.has_value(), c.base != nullptr) << c.name;
        if (!split) continue;
        EXPECT_EQ(split->base, c.base) << c.name;
        EXPECT_EQ(split->number, c.number) << c.name;
    }
}

}  // namespace
}  // namespace engine
