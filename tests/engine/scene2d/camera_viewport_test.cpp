/*
 * Checks how the viewport maps between world and screen, and which camera decides that mapping.
 * Each test builds its own SceneTree, takes the Viewport from it as a system and reads results
 * straight after changing nodes, so position and camera changes have to show without a step in
 * between. A camera puts its position plus offset at the screen centre, and its zoom scales
 * distances from there. Canvas layers sit outside that mapping unless told to follow it. The
 * Camera2D tests cover which camera is current as cameras are enabled, removed, added back and
 * freed, and the rejection of unusable values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/camera2d.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/viewport.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using test::near;

TEST(Viewport, IdentityWithoutACamera) {
    SceneTree tree;
    Viewport& view = tree.system<Viewport>();
    EXPECT_EQ(view.current_camera(), nullptr);
    EXPECT_TRUE(near(view.visible_size(), {0, 0}));  // until the program gives its size
    view.set_visible_size(test::SCREEN);
    EXPECT_TRUE(near(view.visible_size(), {1152, 648}));
    // With no camera the mapping is the identity even once a size is set: the world origin stays
    // at the top left and is not moved to the centre.
    EXPECT_TRUE(near(view.world_to_screen({12, 34}), {12, 34}));
    EXPECT_TRUE(near(view.screen_to_world({12, 34}), {12, 34}));
}

TEST(Viewport, CameraCentresZoomsAndOffsetsTheView) {
    struct Case {
        const char* name;
        Vec2 camera;
        Vec2 zoom;
        Vec2 offset;
        Vec2 world;
        Vec2 screen;
    };
    // Each row follows screen = (world - camera - offset) * zoom + (576, 324), the last term being
    // half the screen size. For the zoom 2 row, x is (110 - 100) * 2 + 576 = 596 and y is (45 -
    // 50) * 2 + 324 = 314.
    const std::vector<Case> cases = {
        {"camera position lands on the centre", {100, 50}, {1, 1}, {0, 0}, {100, 50}, {576, 324}},
        {"one unit right of it", {100, 50}, {1, 1}, {0, 0}, {101, 50}, {577, 324}},
        {"zoom 2 doubles distances from the centre", {100, 50}, {2, 2}, {0, 0}, {110, 45}, {596, 314}},
        {"zoom 0.5 halves them", {0, 0}, {0.5, 0.5}, {0, 0}, {100, 100}, {626, 374}},
        {"uneven zoom", {0, 0}, {2, 1}, {0, 0}, {10, 10}, {596, 334}},
        {"offset moves what the centre shows", {100, 50}, {1, 1}, {10, -5}, {110, 45}, {576, 324}},
        {"offset in world units under zoom", {0, 0}, {2, 2}, {10, 0}, {0, 0}, {556, 324}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each row, so the camera made here is the only one and becomes current
        // without make_current().
        SceneTree tree;
        tree.system<Viewport>().set_visible_size(test::SCREEN);
        auto* camera = tree.root().emplace_child<Camera2D>();
        camera->set_position(c.camera);
        camera->set_zoom(c.zoom);
        camera->set_offset(c.offset);
        const Viewport& view = tree.system<Viewport>();
        ASSERT_EQ(view.current_camera(), camera);
        EXPECT_TRUE(near(view.world_to_screen(c.world), c.screen));
        // The inverse has to undo zoom and offset as well, so the same row is checked in both
        // directions.
        EXPECT_TRUE(near(view.screen_to_world(c.screen), c.world));
    }
}

TEST(Viewport, FollowsACameraCarriedByAMovingParent) {
    SceneTree tree;
    tree.system<Viewport>().set_visible_size(test::SCREEN);
    auto* player = tree.root().emplace_child<Node2D>("Player");
    auto* camera = player->emplace_child<Camera2D>();
    camera->set_position({0, -20});
    const Viewport& view = tree.system<Viewport>();
    EXPECT_TRUE(near(view.screen_to_world({576, 324}), {0, -20}));
    // Only the parent moves. The camera's own position stays (0, -20), so the view must use its
    // global position, here (300, -20).
    player->set_position({300, 0});
    EXPECT_TRUE(near(view.screen_to_world({576, 324}), {300, -20}));
    const Rect2 seen = view.visible_world_rect();
    // The top left corner is the centre minus half the screen size, as zoom is 1.
    EXPECT_TRUE(near(seen.position, {300 - 576, -20 - 324}));
    EXPECT_TRUE(near(seen.size, {1152, 648}));
}

TEST(Viewport, LayersIgnoreTheCameraUnlessTheyFollowIt) {
    SceneTree tree;
    tree.system<Viewport>().set_visible_size(test::SCREEN);
    auto* camera = tree.root().emplace_child<Camera2D>();
    camera->set_position({1000, 0});
    auto* hud = tree.root().emplace_child<CanvasLayer>("Hud");
    auto* label = hud->emplace_child<Node2D>("Label");
    label->set_position({10, 10});
    auto* thing = tree.root().emplace_child<Node2D>("Thing");
    thing->set_position({1000, 0});
    const Viewport& view = tree.system<Viewport>();

    EXPECT_TRUE(near(view.screen_transform(*label).origin, {10, 10}));
    EXPECT_TRUE(near(view.screen_transform(*thing).origin, {576, 324}));
    hud->set_follow_viewport(true);
    // Following the view, the label is mapped like a world item: x is 10 - 1000 + 576 = -414 and y
    // is 10 + 324 = 334.
    EXPECT_TRUE(near(view.screen_transform(*label).origin, {10 - 1000 + 576, 10 + 324}));
}

TEST(Camera2D, FirstEnabledCameraBecomesCurrentAndHandsOverOnExit) {
    SceneTree tree;
    const Viewport& view = tree.system<Viewport>();
    // This camera is first in the tree but disabled. It comes back into play later, as the
    // earliest enabled camera.
    auto* off = tree.root().emplace_child<Camera2D>("Off");
    off->set_enabled(false);
    EXPECT_EQ(view.current_camera(), nullptr);  // disabled cameras are skipped

    auto* first = tree.root().emplace_child<Camera2D>("First");
    auto* second = tree.root().emplace_child<Camera2D>("Second");
    EXPECT_TRUE(first->is_current());
    EXPECT_FALSE(second->is_current());

    second->make_current();
    EXPECT_TRUE(second->is_current());
    EXPECT_FALSE(first->is_current());

    // The current camera leaving hands over to the earliest enabled one still in the tree.
    auto owned = tree.root().remove_child(second);
    EXPECT_FALSE(second->is_current());
    EXPECT_EQ(view.current_camera(), first);

    first->set_enabled(false);
    EXPECT_EQ(view.current_camera(), nullptr);
    off->set_enabled(true);
    EXPECT_EQ(view.current_camera(), off);

    // A camera made current while outside the tree takes over on entering.
    second->make_current();
    // The node is only held by the owned pointer here, so the request is remembered but not yet in
    // force.
    EXPECT_FALSE(second->is_current());
    tree.root().add_child(std::move(owned));
    EXPECT_TRUE(second->is_current());

    // Freed while current: nothing dangles.
    second->queue_free();
    // queue_free() leaves the node in place until the step, which deletes it. The second pointer
    // must not be used after this line. With the first camera disabled, the one named Off is the
    // only candidate left.
    tree.step(test::FRAME);
    EXPECT_EQ(view.current_camera(), off);
}

TEST(Camera2D, BadZoomAndOffsetAreIgnored) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    SceneTree tree;
    auto* camera = tree.root().emplace_child<Camera2D>();
    camera->set_zoom({2, 2});
    // A bad component rejects the whole vector: {1, NaN} must not leave x at 1, so the zoom stays
    // (2, 2).
    for (const Vec2 bad : {Vec2{0, 1}, Vec2{-1, 1}, Vec2{1, NaN}}) camera->set_zoom(bad);
    camera->set_offset({NaN, 0});
    EXPECT_TRUE(near(camera->zoom(), {2, 2}));
    EXPECT_TRUE(near(camera->offset(), {0, 0}));

    Viewport& view = tree.system<Viewport>();
    view.set_visible_size(test::SCREEN);
    // A size with a zero or negative side is dropped whole, so the height of 100 is not taken
    // either.
    view.set_visible_size({0, 100});
    view.set_visible_size({-5, 100});
    EXPECT_TRUE(near(view.visible_size(), {1152, 648}));
    view.set_visible_size({640, 360});
    // The camera is at the world origin, which therefore lands on the new centre, 640 / 2 and 360
    // / 2, whatever the zoom.
    EXPECT_TRUE(near(view.world_to_screen({0, 0}), {320, 180}));
}

}  // namespace
}  // namespace engine
