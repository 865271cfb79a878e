/*
 * Checks what a canvas item inherits from its ancestors: visibility, modulate and the layer it
 * belongs to. The tests share one fixture tree in which a plain Node sits between two items and a
 * CanvasLayer sits below another, because the three kinds of inheritance stop at different places.
 * Visibility passes through the plain node but not into the layer, modulate stops at both, and the
 * search for a layer climbs through the nodes in between.
 */
#include "engine/scene2d/canvas_item.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine {
namespace {

// root / World(Node2D) / Group(Node) / Actor(Node2D) / Hat(Node2D)
//      / Hud(CanvasLayer) / Panel(Node2D) / Icon(Node2D)
class CanvasTreeTest : public ::testing::Test {
protected:
    // Members are initialised in the order declared, so the tree has to come first and each parent
    // before its children. The tree owns the nodes; the pointers only refer to them.
    SceneTree tree;
    Node2D* world = tree.root().emplace_child<Node2D>("World");
    Node* group = world->emplace_child<Node>("Group");
    Node2D* actor = group->emplace_child<Node2D>("Actor");
    Node2D* hat = actor->emplace_child<Node2D>("Hat");
    CanvasLayer* hud = world->emplace_child<CanvasLayer>("Hud");
    Node2D* panel = hud->emplace_child<Node2D>("Panel");
    Node2D* icon = panel->emplace_child<Node2D>("Icon");
};

TEST_F(CanvasTreeTest, HidingAnAncestorHidesTheSubtreeUpToItsLayer) {
    EXPECT_TRUE(hat->is_visible_in_tree());
    EXPECT_TRUE(icon->is_visible_in_tree());

    world->hide();
    // Visibility is inherited through the plain Group node ...
    EXPECT_FALSE(hat->is_visible_in_tree());
    EXPECT_FALSE(actor->is_visible_in_tree());
    // ... but stops at the layer.
    EXPECT_TRUE(icon->is_visible_in_tree());
    // Hiding an ancestor leaves the hat's own flag set, so show() on the ancestor brings it back
    // without touching the hat.
    EXPECT_TRUE(world->visible() == false && hat->visible());

    world->show();
    panel->hide();
    EXPECT_FALSE(icon->is_visible_in_tree());
    EXPECT_TRUE(hat->is_visible_in_tree());

    panel->show();
    // A layer shuts out the visibility of what is above it, but its own flag still counts for
    // everything below it.
    hud->hide();
    EXPECT_FALSE(icon->is_visible_in_tree());
    EXPECT_FALSE(panel->is_visible_in_tree());
}

TEST_F(CanvasTreeTest, NotVisibleInTreeWhenOutsideIt) {
    // Keeps the detached branch alive until the test ends; without it the actor and hat pointers
    // would dangle in the checks below.
    auto owned = actor->parent()->remove_child(actor);
    EXPECT_TRUE(actor->visible());
    EXPECT_FALSE(actor->is_visible_in_tree());
    EXPECT_FALSE(hat->is_visible_in_tree());
}

TEST_F(CanvasTreeTest, ModulateMultipliesDownTheCanvasItemChain) {
    auto* arm = hat->emplace_child<Node2D>("Arm");
    actor->set_opacity(0.5);
    hat->set_modulate({1.0, 0.5, 1.0, 0.5});
    hat->set_self_modulate({0.5, 1.0, 1.0, 0.5});

    EXPECT_DOUBLE_EQ(actor->effective_opacity(), 0.5);
    const Color h = hat->effective_modulate();
    // Red is 1.0 * 0.5 from the hat's two colours. Alpha is 0.5 from the actor, 0.5 from modulate
    // and 0.5 from self_modulate, which gives 0.125.
    EXPECT_DOUBLE_EQ(h.r, 0.5);
    EXPECT_DOUBLE_EQ(h.g, 0.5);
    EXPECT_DOUBLE_EQ(h.a, 0.125);
    // self_modulate stays on the hat.
    const Color a = arm->effective_modulate();
    EXPECT_DOUBLE_EQ(a.r, 1.0);
    EXPECT_DOUBLE_EQ(a.g, 0.5);
    // The arm gets the actor's 0.5 times the hat's modulate alpha of 0.5. The hat's self_modulate
    // would have made it 0.125.
    EXPECT_DOUBLE_EQ(a.a, 0.25);

    // The chain stops at the plain Group node and at the layer.
    world->set_opacity(0.1);
    EXPECT_DOUBLE_EQ(actor->effective_opacity(), 0.5);
    EXPECT_DOUBLE_EQ(icon->effective_opacity(), 1.0);
    panel->set_opacity(0.25);
    EXPECT_DOUBLE_EQ(icon->effective_opacity(), 0.25);
}

TEST_F(CanvasTreeTest, OpacityIsClampedAndIgnoresNaN) {
    actor->set_opacity(2.0);
    EXPECT_EQ(actor->opacity(), 1.0);
    actor->set_opacity(-1.0);
    EXPECT_EQ(actor->opacity(), 0.0);
    actor->set_opacity(0.3);
    actor->set_opacity(std::numeric_limits<double>::quiet_NaN());
    // NaN fails every comparison, so a plain clamp can't be relied on to catch it; the last good
    // value stays.
    EXPECT_EQ(actor->opacity(), 0.3);
    // Opacity is the alpha of modulate, and setting it leaves the colour channels alone.
    EXPECT_EQ(actor->modulate().r, 1.0);
}

TEST_F(CanvasTreeTest, CanvasLayerIsFoundThroughAnyNodes) {
    EXPECT_EQ(icon->canvas_layer(), hud);
    EXPECT_EQ(panel->canvas_layer(), hud);
    EXPECT_EQ(hat->canvas_layer(), nullptr);
    EXPECT_EQ(hud->layer(), 1);
    EXPECT_FALSE(hud->follow_viewport());
}

}  // namespace
}  // namespace engine
