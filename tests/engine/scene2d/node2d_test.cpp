/*
 * Checks how Node2D turns a local position, rotation and scale into a global transform, and back
 * again when a node is placed or reparented. The tests build small chains of nodes, change
 * something, and compare what the nodes report with numbers worked out by hand or with a product
 * built afresh. Globals are cached, so many tests read a value first, change an ancestor or a
 * parent link, and read again: the early read is what makes a stale cache show. Hand-worked values
 * are compared within a tolerance, cached against rebuilt transforms bit for bit.
 */
#include "engine/scene2d/node2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using test::near;
using test::same_angle;

// The default member values let a table row leave out what it does not use: {{10, 20}} is a
// position with no rotation and a scale of 1, not a scale of 0.
struct Pose {
    Vec2 position;
    double degrees = 0.0;
    Vec2 scale{1.0, 1.0};
};

// Sets all three parts, so a field left out of the Pose resets that part of the node to its
// default instead of leaving it alone.
void apply(Node2D& n, const Pose& p) {
    n.set_position(p.position);
    n.set_rotation_degrees(p.degrees);
    n.set_scale(p.scale);
}

// Bit for bit, so a zero of the other sign counts as a difference.
::testing::AssertionResult same_bits(const Transform2D& actual, const Transform2D& expected) {
    if (std::memcmp(&actual, &expected, sizeof(Transform2D)) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "x " << actual.x << " y " << actual.y << " origin " << actual.origin
                                         << ", expected x " << expected.x << " y " << expected.y << " origin "
                                         << expected.origin;
}

TEST(Node2DGlobalTransform, ComposesParentAndChild) {
    struct Case {
        const char* name;
        Pose parent;
        Pose child;
        Vec2 position;
        double degrees;
        Vec2 scale;
    };
    // Each expected position is the child's offset scaled by the parent, then rotated, then moved.
    // For "all at once", (10, 0) doubles to (20, 0), turns by 180 degrees to (-20, 0) and lands at
    // (80, 0). The rotations sum to 270 degrees, written here as -90.
    const std::vector<Case> cases = {
        {"translations add", {{10, 20}}, {{5, 0}}, {15, 20}, 0, {1, 1}},
        {"parent rotation swings the child (y down)", {{0, 0}, 90}, {{10, 0}}, {0, 10}, 90, {1, 1}},
        {"parent scale stretches the offset", {{0, 0}, 0, {2, 3}}, {{10, 10}}, {20, 30}, 0, {2, 3}},
        {"rotations add", {{0, 0}, 30}, {{0, 0}, 45}, {0, 0}, 75, {1, 1}},
        {"scales multiply", {{0, 0}, 0, {2, 2}}, {{0, 0}, 0, {0.5, 3}}, {0, 0}, 0, {1, 6}},
        {"all at once", {{100, 0}, 180, {2, 2}}, {{10, 0}, 90}, {80, 0}, -90, {2, 2}},
        {"negative parent position", {{-50, -50}}, {{-5, 5}}, {-55, -45}, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for every row, so no transform or cached value carries over from the row
        // before.
        SceneTree tree;
        auto* parent = tree.root().emplace_child<Node2D>("P");
        auto* child = parent->emplace_child<Node2D>("C");
        apply(*parent, c.parent);
        apply(*child, c.child);
        EXPECT_TRUE(near(child->global_position(), c.position));
        // Compared as directions and not as plain numbers, since 270 and -90 degrees are the same
        // rotation.
        EXPECT_TRUE(same_angle(child->global_rotation(), deg_to_rad(c.degrees)));
        EXPECT_TRUE(near(child->global_scale(), c.scale));
    }
}

TEST(Node2DGlobalTransform, ThreeLevels) {
    SceneTree tree;
    auto* a = tree.root().emplace_child<Node2D>("A");
    auto* b = a->emplace_child<Node2D>("B");
    auto* c = b->emplace_child<Node2D>("C");
    apply(*a, {{50, 50}, 0, {0.5, 0.5}});
    apply(*b, {{20, 0}, 90});
    apply(*c, {{0, 10}});
    // b maps (0,10) to (20,0) + (-10,0); a halves it and adds (50,50).
    EXPECT_TRUE(near(c->global_position(), {55, 50}));
    EXPECT_TRUE(same_angle(c->global_rotation(), deg_to_rad(90)));
    // The point (2, 0) is (2, 10) in b's space, which b maps to (-10, 2) + (20, 0) = (10, 2).
    // Halved and moved by (50, 50), that gives (55, 51). The next line runs the same numbers
    // backwards.
    EXPECT_TRUE(near(c->to_global({2, 0}), {55, 51}));
    EXPECT_TRUE(near(c->to_local({55, 51}), {2, 0}));
}

TEST(Node2DGlobalTransform, ChainRestartsBelowPlainNodeAndLayer) {
    SceneTree tree;
    auto* world = tree.root().emplace_child<Node2D>("World");
    world->set_position({100, 0});
    world->set_rotation_degrees(90);

    // A plain Node has no transform: below it the chain starts again.
    auto* plain = world->emplace_child<Node>("Plain");
    auto* under_plain = plain->emplace_child<Node2D>("UnderPlain");
    under_plain->set_position({5, 5});
    // Had World's transform leaked through the plain node, (5, 5) would have turned to (-5, 5) and
    // landed at (95, 5).
    EXPECT_TRUE(near(under_plain->global_position(), {5, 5}));

    // A CanvasLayer starts it again from the layer's offset, whatever is above the layer.
    auto* layer = world->emplace_child<CanvasLayer>("Hud");
    layer->set_offset({30, 40});
    auto* under_layer = layer->emplace_child<Node2D>("UnderLayer");
    under_layer->set_position({5, 5});
    // Only the layer's offset counts: (30, 40) + (5, 5). World's move by 100 and its quarter turn
    // must both be absent, which is why the rotation is checked too.
    EXPECT_TRUE(near(under_layer->global_position(), {35, 45}));
    EXPECT_TRUE(same_angle(under_layer->global_rotation(), 0.0));

    // A plain CanvasItem passes its parent's transform through.
    auto* item = world->emplace_child<CanvasItem>("Item");
    auto* under_item = item->emplace_child<Node2D>("UnderItem");
    under_item->set_position({10, 0});
    // World turns (10, 0) to (0, 10) and moves it by (100, 0), as if the item between them were
    // not there.
    EXPECT_TRUE(near(under_item->global_position(), {100, 10}));
}

// Each step changes something after the child's global transform has been read (and cached).
TEST(Node2DGlobalTransform, FollowsChangesAfterBeingRead) {
    SceneTree tree;
    auto* a = tree.root().emplace_child<Node2D>("A");
    auto* b = a->emplace_child<Node2D>("B");
    auto* c = b->emplace_child<Node2D>("C");
    auto* layer = tree.root().emplace_child<CanvasLayer>("Layer");
    auto* other = tree.root().emplace_child<Node2D>("Other");
    other->set_position({1000, 0});
    c->set_position({1, 0});

    struct Step {
        const char* name;
        std::function<void()> change;
        Vec2 expected;
    };
    // The steps build on each other, so their order matters and a new one must start from the
    // state the last one left. After "grandparent scales", for example, c sits at (1, 0) under a
    // turned b and an a scaled by 3. Moving it to (2, 0) gives (0, 2) after the turn, (0, 6) after
    // the scale, and (10, 6) in all.
    const std::vector<Step> steps = {
        {"grandparent moves", [&] { a->set_position({10, 0}); }, {11, 0}},
        {"parent rotates", [&] { b->set_rotation_degrees(90); }, {10, 1}},
        {"grandparent scales", [&] { a->set_scale({3, 3}); }, {10, 3}},
        {"child moves", [&] { c->translate({1, 0}); }, {10, 6}},
        {"parent reparented without keeping global", [&] { b->reparent(other, false); }, {1000, 2}},
        {"new grandparent moves", [&] { other->set_position({0, 0}); }, {0, 2}},
        {"moved under a layer", [&] { b->reparent(layer, false); }, {0, 2}},
        {"layer offset changes", [&] { layer->set_offset({7, 7}); }, {7, 9}},
        {"parent local set as a whole", [&] { b->set_transform(Transform2D::make({1, 1}, 0, {1, 1})); }, {10, 8}},
    };
    // This read comes before the first step, so that the step already has a cached value to make
    // stale.
    EXPECT_TRUE(near(c->global_position(), {1, 0}));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_TRUE(near(c->global_position(), s.expected, 1e-9));
    }
}

// Ownership moves by unique_ptr throughout, while b_raw and child keep pointing at the same nodes.
// Every move is preceded by a read of child, two levels below the link that changes, so its cached
// value is out of date each time.
TEST(Node2DGlobalTransform, WorksOutsideTheTreeAndAfterDetachedMoves) {
    auto a = std::make_unique<Node2D>("A");
    auto b = std::make_unique<Node2D>("B");
    a->set_position({10, 0});
    b->set_position({0, 20});
    Node2D* child = b->emplace_child<Node2D>("Child");
    child->set_position({1, 1});
    EXPECT_TRUE(near(child->global_position(), {1, 21}));

    // Moved between detached parents, which no tree hook sees.
    auto* b_raw = a->add(std::move(b));
    EXPECT_TRUE(near(child->global_position(), {11, 21}));
    a->set_position({0, 0});
    EXPECT_TRUE(near(child->global_position(), {1, 21}));

    // Into a tree and out again: the cached value must not outlive the move.
    SceneTree tree;
    auto* holder = tree.root().emplace_child<Node2D>("Holder");
    holder->set_position({100, 100});
    auto owned_b = a->remove_child(b_raw);
    holder->add_child(std::move(owned_b));
    EXPECT_TRUE(near(child->global_position(), {101, 121}));
    auto back = holder->remove_child(b_raw);
    // The holder moves while b is away from it. On its return, child must not give back the (101,
    // 121) it reported under this same parent before.
    holder->set_position({0, 0});
    holder->add_child(std::move(back));
    EXPECT_TRUE(near(child->global_position(), {1, 21}));

    // Out of the tree and under a detached parent: no tree hook sees that move either.
    auto out = holder->remove_child(b_raw);
    a->set_position({-40, 0});
    a->add_child(std::move(out));
    EXPECT_TRUE(near(child->global_position(), {-39, 21}));
}

// A node type whose enter_tree override forgets the base call.
struct Forgetful final : Node2D {
    void enter_tree() override {}
};

TEST(Node2DGlobalTransform, CorrectBelowANodeThatSkipsTheBaseEnterHook) {
    SceneTree tree;
    auto* top = tree.root().emplace_child<Node2D>("Top");
    auto* forgetful = top->add(std::make_unique<Forgetful>());
    auto* child = forgetful->emplace_child<Node2D>("Child");
    child->set_position({1, 0});
    // Reads the child before the forgetful node has ever moved, so there is a cached value for the
    // next change to invalidate.
    EXPECT_TRUE(near(child->global_position(), {1, 0}));
    forgetful->set_position({10, 0});
    EXPECT_TRUE(near(child->global_position(), {11, 0}));
    // A second move after another read: an invalidation that worked only once would leave the
    // child at 11.
    forgetful->set_position({20, 0});
    EXPECT_TRUE(near(child->global_position(), {21, 0}));
    // The change now comes from above the forgetful node and has to reach the child through it:
    // 100 + 20 + 1 = 121.
    top->set_position({100, 0});
    EXPECT_TRUE(near(child->global_position(), {121, 0}));

    // Moved inside the tree, where its own enter hook never records the new parent.
    auto* other = tree.root().emplace_child<Node2D>("Other");
    other->set_position({0, 50});
    forgetful->reparent(other, false);
    EXPECT_TRUE(near(forgetful->global_position(), {20, 50}));
    EXPECT_TRUE(near(child->global_position(), {21, 50}));
    // Back under the first parent, whose own transform has not changed since. The globals must
    // follow the changed parent link, even though no node has a new local transform.
    forgetful->reparent(top, false);
    EXPECT_TRUE(near(forgetful->global_position(), {120, 0}));
    EXPECT_TRUE(near(child->global_position(), {121, 0}));
}

// The local transform reuses the sine and cosine of the last rotation; whatever the order of
// changes, it must be the transform built afresh from position, rotation and scale.
TEST(Node2DLocalTransform, MatchesAFreshBuildBitForBit) {
    Node2D n;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The order is chosen around the kept sine and cosine: scale or position changes that should
    // reuse them, a new angle that must replace them, and a return to an earlier angle. Minus zero
    // comes after plain zero because the two compare equal while their sines differ in sign, which
    // the bitwise check notices.
    const std::vector<Step> steps = {
        {"first rotation", [&] { n.set_rotation(0.7); }},
        {"scale alone", [&] { n.set_scale({2.0, -3.0}); }},
        {"another rotation", [&] { n.set_rotation(-1.3); }},
        {"back to the first", [&] { n.set_rotation(0.7); }},
        {"scale again", [&] { n.set_scale({0.5, 0.25}); }},
        {"back to zero", [&] { n.set_rotation(0.0); }},
        {"position alone", [&] { n.set_position({3, 4}); }},
        {"a transform with a rotation of minus zero", [&] { n.set_transform({{1.0, -0.0}, {0.0, 1.0}, {1, 2}}); }},
        {"turned there and back", [&] {
             // Turning by 0.1 and back may not restore the exact angle. That does no harm, as the
             // expected transform is built from the angle the node holds afterwards.
             n.rotate(0.1);
             n.rotate(-0.1);
         }},
        {"set as a whole, rotated", [&] { n.set_transform(Transform2D::make({5, 5}, 2.5, {1.5, 1.5})); }},
        {"degrees", [&] { n.set_rotation_degrees(90); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // The expected side is made from the node's own getters after the change, so it has no
        // history and cannot share a stale sine or cosine.
        EXPECT_TRUE(same_bits(n.transform(), Transform2D::make(n.position(), n.rotation(), n.scale())));
    }
}

// Global transforms are cached along the chain; after any node in the middle changes, every node
// below it must give the product of the locals above it, bit for bit, whichever is read first.
TEST(Node2DGlobalTransform, DeepChainFollowsAMiddleNodeExactly) {
    SceneTree tree;
    std::vector<Node2D*> chain;
    Node* parent = &tree.root();
    for (int i = 0; i < 8; ++i) {
        auto* n = parent->emplace_child<Node2D>("N" + std::to_string(i));
        // Every node below the first gets its own rotation and uneven scale, so a skipped or
        // doubled link in the chain changes the product.
        apply(*n, {{10.0 * i, 1.0}, 7.0 * i, {1.0 + 0.1 * i, 1.0}});
        chain.push_back(n);
        parent = n;
    }
    // A side branch off the middle, which sees the moves above it and none below.
    auto* side = chain[3]->emplace_child<Node2D>("Side");
    side->set_position({0, 9});

    // Multiplies the locals from the top down, node `upto` included. The grouping matters:
    // floating-point products are not associative, so another order could differ in the last bits
    // and fail the bitwise comparison.
    auto expected = [&](std::size_t upto) {
        Transform2D t{};
        for (std::size_t i = 0; i <= upto; ++i) t = t * chain[i]->transform();
        return t;
    };
    // Leaf first, a read has to bring every stale ancestor up to date by itself. Top first, each
    // node finds its parent already fresh. The two orders take different ways through the cache
    // and must agree.
    auto check = [&](bool leaf_first) {
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const std::size_t i = leaf_first ? chain.size() - 1 - k : k;
            EXPECT_TRUE(same_bits(chain[i]->global_transform(), expected(i))) << "node " << i;
        }
        EXPECT_TRUE(same_bits(side->global_transform(), expected(3) * side->transform()));
    };
    // Fills the caches of the whole chain and the branch before the first step.
    check(false);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a middle node moves", [&] { chain[4]->set_position({-3, 2}); }},
        {"it turns", [&] { chain[4]->set_rotation_degrees(33); }},
        {"the node above the branch scales", [&] { chain[3]->set_scale({0.5, 2}); }},
        {"the top moves", [&] { chain[0]->translate({100, 0}); }},
        {"the leaf moves", [&] { chain[7]->translate({0, 1}); }},
        {"the middle node goes back where it was", [&] { chain[4]->set_position({40, 1}); }},
        {"two nodes move between reads", [&] {
             // Two changes with no read between them, at different depths: nodes from 6 down
             // depend on both, those from 2 to 5 and the branch only on the first.
             chain[2]->translate({1, 1});
             chain[6]->rotate(0.5);
         }},
    };
    // Flips after every step, so the first read after a change comes from the leaf in one step and
    // from the top in the next.
    bool leaf_first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        check(leaf_first);
        check(!leaf_first);  // and again, now that all of them are cached
        leaf_first = !leaf_first;
    }
}

TEST(Node2DReparent, KeepsGlobalPositionRotationAndScale) {
    SceneTree tree;
    auto* from = tree.root().emplace_child<Node2D>("From");
    auto* to = tree.root().emplace_child<Node2D>("To");
    apply(*from, {{100, 50}, 30, {2, 2}});
    apply(*to, {{-20, 10}, -45, {0.5, 0.25}});
    auto* mover = from->emplace_child<Node2D>("Mover");
    apply(*mover, {{10, 0}, 15, {1.5, 1.5}});
    // Taken before the move, because reparenting rewrites the local transform. The rotation here
    // is 30 + 15 = 45 degrees and the scale 2 * 1.5 = 3.
    const Vec2 position = mover->global_position();
    const double rotation = mover->global_rotation();

    mover->reparent(to);
    ASSERT_EQ(mover->parent(), to);
    EXPECT_TRUE(near(mover->global_position(), position, 1e-9));
    EXPECT_TRUE(same_angle(mover->global_rotation(), rotation, 1e-9));
    // The new parent scales unevenly, so only the uniform part survives exactly: x keeps 3.
    EXPECT_NEAR(mover->global_scale().x, 3.0, 1e-9);
}

TEST(Node2DReparent, KeepsGlobalUnderUniformScalesAndLayers) {
    SceneTree tree;
    auto* from = tree.root().emplace_child<Node2D>("From");
    auto* layer = tree.root().emplace_child<CanvasLayer>("Layer");
    layer->set_offset({5, 5});
    auto* to = layer->emplace_child<Node2D>("To");
    apply(*from, {{100, 50}, 30, {2, 2}});
    apply(*to, {{-20, 10}, -45, {0.5, 0.5}});
    auto* mover = from->emplace_child<Node2D>("Mover");
    apply(*mover, {{10, 0}, 15, {1.5, 1.5}});
    // With uniform scales all the way there is no shear to lose, so here the whole transform, both
    // axes and the origin, has to survive the move.
    const Transform2D before = mover->global_transform();

    mover->reparent(to);
    const Transform2D after = mover->global_transform();
    EXPECT_TRUE(near(after.origin, before.origin, 1e-9));
    EXPECT_TRUE(near(after.x, before.x, 1e-9));
    EXPECT_TRUE(near(after.y, before.y, 1e-9));
    EXPECT_TRUE(near(mover->global_scale(), {3, 3}, 1e-9));

    // Without keep_global the local transform stays and the global one follows the new parent.
    mover->reparent(from, false);
    // The local position left by the first reparent is the old global origin seen from `to`, layer
    // offset included. Moving back without keeping the global must leave exactly that.
    EXPECT_TRUE(near(mover->position(), to->to_local(before.origin), 1e-9));
}

TEST(Node2DGlobalSetters, PlaceTheNodeUnderATransformedParent) {
    SceneTree tree;
    auto* parent = tree.root().emplace_child<Node2D>("P");
    apply(*parent, {{100, 100}, 90, {2, 2}});
    auto* child = parent->emplace_child<Node2D>("C");

    child->set_global_position({100, 120});
    // Backwards through the parent: (100, 120) - (100, 100) = (0, 20), turned back by 90 degrees
    // to (20, 0), then halved to (10, 0).
    EXPECT_TRUE(near(child->position(), {10, 0}));
    EXPECT_TRUE(near(child->global_position(), {100, 120}));

    child->set_global_rotation(0.0);
    // The parent contributes 90 degrees, so the child needs -90 to come out at 0.
    EXPECT_TRUE(same_angle(child->rotation(), deg_to_rad(-90)));
    EXPECT_TRUE(same_angle(child->global_rotation(), 0.0));

    child->look_at({200, 120});
    EXPECT_TRUE(same_angle(child->global_rotation(), 0.0));
    child->look_at({100, 0});
    EXPECT_TRUE(same_angle(child->global_rotation(), deg_to_rad(-90)));
    // Measured from the global x axis and not from where the node faces: it faces -90 degrees at
    // this point, yet a target straight below gives 90.
    EXPECT_TRUE(same_angle(child->angle_to_point({100, 200}), deg_to_rad(90)));
}

TEST(Node2DBadInput, NonFiniteValuesAreIgnoredAndZeroScaleIsSafe) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    SceneTree tree;
    auto* parent = tree.root().emplace_child<Node2D>("P");
    auto* child = parent->emplace_child<Node2D>("C");
    child->set_position({1, 2});
    // A call with one bad component is dropped whole: y stays 2 and does not become 0.
    child->set_position({NaN, 0});
    child->set_rotation(NaN);
    child->set_scale({INF, 1});
    child->set_global_position({0, NaN});
    child->set_transform(Transform2D{{NaN, 0}, {0, 1}, {}});
    EXPECT_TRUE(near(child->position(), {1, 2}));
    EXPECT_EQ(child->rotation(), 0.0);
    EXPECT_TRUE(near(child->scale(), {1, 1}));

    // A flattened parent cannot be inverted: the child keeps its local transform.
    parent->set_scale({0, 0});
    EXPECT_TRUE(near(child->global_position(), {0, 0}));
    child->set_global_position({50, 50});
    EXPECT_TRUE(near(child->position(), {1, 2}));
    // With a scale of 0 there is no true local point to return, so the test asks only for a finite
    // x and not for a certain value.
    EXPECT_TRUE(std::isfinite(child->to_local({3, 3}).x));
}

}  // namespace
}  // namespace engine
