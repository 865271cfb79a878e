/*
 * Checks how box containers share out their length among child controls, and the size rules of
 * Control that this rests on. Children are given minimum sizes and stretch settings, the box is
 * given a size, and the positions and sizes that result are read back. Along the box's direction
 * spare length goes to expanding children; across it a child fills the box or is centred. Adding,
 * hiding, freeing or removing a child also has to change the minimum size the box reports.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"

namespace engine {
namespace {

// Two parallel lists in child order: entry i of both describes child i.
struct Layout {
    std::vector<Vec2> positions;
    std::vector<Vec2> sizes;
};

// Every child of the box must be a Control, because the result of the cast is used without a test.
Layout layout_of(const BoxContainer& box) {
    Layout l;
    for (const auto& c : box.children()) {
        const auto* control = dynamic_cast<const Control*>(c.get());
        l.positions.push_back(control->position());
        l.sizes.push_back(control->size());
    }
    return l;
}

TEST(BoxContainer, SpareSpaceGoesToExpandingChildrenByRatio) {
    struct Case {
        std::vector<double> mins;     // minimum heights
        std::vector<double> ratios;   // < 0: does not expand
        double height;
        std::vector<double> expected;
    };
    // Minimums come off first and the rest is split by ratio: 400 at 1:3 gives 100 and 300, and
    // 200 with a fixed 50 leaves 150. In the fourth case the minimums add up to 200, more than the
    // 150 on offer, so nobody shrinks and the children run past the height asked for.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 648, {216, 216, 216}},
        {{0, 0}, {1, 3}, 400, {100, 300}},
        {{50, 0}, {-1, 1}, 200, {50, 150}},
        {{100, 100}, {1, 1}, 150, {100, 100}},  // too small: children keep their minimum
        {{10, 20}, {-1, -1}, 300, {10, 20}},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        auto* box = tree.root().emplace_child<VBoxContainer>("Box");
        for (std::size_t i = 0; i < c.mins.size(); ++i) {
            auto* child = box->emplace_child<Control>("C");
            child->set_custom_minimum_size({0.0, c.mins[i]});
            child->expand_vertical = c.ratios[i] >= 0.0;
            // A negative ratio in the table only means "does not expand", so it is raised to 0
            // before it reaches the child.
            child->stretch_ratio = std::max(0.0, c.ratios[i]);
        }
        box->set_size({100.0, c.height});
        const Layout l = layout_of(*box);
        // Running top edge: each child must start where the one before it ended, with no gap, as
        // no separation is set here.
        double y = 0.0;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(l.sizes[i].y, c.expected[i], 1e-9) << c.height << " child " << i;
            EXPECT_NEAR(l.positions[i].y, y, 1e-9);
            EXPECT_NEAR(l.sizes[i].x, 100.0, 1e-9);  // fills across
            y += c.expected[i];
        }
    }
}

TEST(BoxContainer, AChildCentredAcrossKeepsItsMinimumThere) {
    // Both directions: a centred child sits in the middle at its least size, the others fill.
    for (const bool vertical : {true, false}) {
        SceneTree tree;
        // The cast gives both arms of the conditional a common type; pointers to two sibling
        // classes would not convert to each other.
        BoxContainer* box = vertical ? static_cast<BoxContainer*>(tree.root().emplace_child<VBoxContainer>("Box"))
                                     : tree.root().emplace_child<HBoxContainer>("Box");
        auto* centred = box->emplace_child<Control>("Centred");
        centred->set_custom_minimum_size({40.0, 40.0});
        centred->centre_across = true;
        auto* filling = box->emplace_child<Control>("Filling");
        filling->set_custom_minimum_size({10.0, 10.0});
        box->set_size({200.0, 200.0});
        // Picks the axis at right angles to the box's direction: x for a column, y for a row. The
        // centred child should start at (200 - 40) / 2 = 80 on it.
        const auto across = [vertical](Vec2 v) { return vertical ? v.x : v.y; };
        EXPECT_NEAR(across(centred->size()), 40.0, 1e-9) << vertical;
        EXPECT_NEAR(across(centred->position()), 80.0, 1e-9) << vertical;
        EXPECT_NEAR(across(filling->size()), 200.0, 1e-9) << vertical;
        EXPECT_NEAR(across(filling->position()), 0.0, 1e-9) << vertical;
    }
}

TEST(BoxContainer, MinimumSizeFollowsChildrenAndRelayoutsOnChange) {
    SceneTree tree;
    auto* box = tree.root().emplace_child<HBoxContainer>("Row");
    box->set_separation(4.0);
    auto* a = box->emplace_child<Control>("A");
    auto* b = box->emplace_child<Control>("B");
    a->set_custom_minimum_size({30.0, 10.0});
    b->set_custom_minimum_size({20.0, 40.0});
    // Widths add up with the separation between them, 30 + 4 + 20 = 54, while the height is that
    // of the tallest child, 40.
    EXPECT_EQ(box->combined_minimum_size(), (Vec2{54.0, 40.0}));
    EXPECT_GE(box->size().x, 54.0);  // grew to fit
    b->expand_horizontal = true;
    box->set_size({200.0, 40.0});
    // The second child starts after the first and the gap, 30 + 4 = 34, and takes all that is
    // left, 200 - 34 = 166.
    EXPECT_NEAR(b->position().x, 34.0, 1e-9);
    EXPECT_NEAR(b->size().x, 166.0, 1e-9);
    b->hide();
    box->sort_children();
    // A hidden child gives up its own size and the separation beside it, leaving just the first
    // child's minimum.
    EXPECT_EQ(box->combined_minimum_size(), (Vec2{30.0, 10.0}));
}

TEST(BoxContainer, ChildLeavingTheTreeGivesUpItsSpace) {
    SceneTree tree;
    auto* box = tree.root().emplace_child<VBoxContainer>("Box");
    Control* rows[3];
    for (auto*& r : rows) {
        r = box->emplace_child<Control>("Row");
        r->set_custom_minimum_size({10.0, 30.0});
    }
    // The height of 0 cannot be met; the three rows need 90.
    box->set_size({100.0, 0.0});
    EXPECT_EQ(box->combined_minimum_size().y, 90.0);
    // The row goes when the tree steps, not in this call, so rows[0] must not be used after the
    // next line.
    rows[0]->queue_free();
    tree.step(0.016);
    EXPECT_EQ(box->combined_minimum_size().y, 60.0);
    EXPECT_EQ(rows[1]->position().y, 0.0);  // moved up into the gap
    // Removing a child directly takes effect at once, without a step. What remove_child returns is
    // held until the test ends.
    auto kept = box->remove_child(rows[2]);
    EXPECT_EQ(box->combined_minimum_size().y, 30.0);
}

TEST(Control, SizeNeverBelowMinimumAndGlobalPositionAddsParents) {
    Control outer("Outer");
    outer.set_position({10.0, 20.0});
    auto* inner = outer.emplace_child<Control>("Inner");
    inner->set_position({1.0, 2.0});
    inner->set_custom_minimum_size({50.0, 50.0});
    inner->set_size({10.0, 100.0});
    // Each axis is limited separately: the width of 10 is raised to 50, while the height of 100 is
    // kept.
    EXPECT_EQ(inner->size(), (Vec2{50.0, 100.0}));
    EXPECT_EQ(inner->global_position(), (Vec2{11.0, 22.0}));
    int resized = 0;
    inner->resized.connect([&] { ++resized; });
    // This is the size it already has, so no signal may be sent; only a real change counts.
    inner->set_size({50.0, 100.0});
    EXPECT_EQ(resized, 0);
    inner->set_size({60.0, 100.0});
    EXPECT_EQ(resized, 1);
}

}  // namespace
}  // namespace engine
