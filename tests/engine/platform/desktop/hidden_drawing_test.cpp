// Leaving out what cannot be seen changes no pixel: the same frame, built with and without it,
// drawn by the real renderer (under Xvfb) and read back. Without a display these are skipped.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/desktop/desktop_backend.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {
namespace {

constexpr Vec2 VISIBLE{1152, 648};

// A rectangle, plain or textured, drawn in its own space.
struct Patch : Node2D {
    Patch(Rect2 r, Color c, std::shared_ptr<const Texture> t = nullptr)
        : Node2D("Patch"), rect(r), color(c), texture(std::move(t)) {}
    void draw(Canvas& canvas) const override {
        if (texture)
            canvas.draw_texture(texture, rect, std::nullopt, color);
        else
            canvas.draw_rect(rect, color);
    }
    Rect2 rect;
    Color color;
    std::shared_ptr<const Texture> texture;
};

std::shared_ptr<const Texture> checker() {
    Texture t = make_image(4, 4, Color{0.9, 0.3, 0.1, 1.0});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x + y) % 2) t.set_pixel(x, y, Color{0.1, 0.5, 0.8, 0.6});
    return std::make_shared<const Texture>(std::move(t));
}

// A play field with things half and wholly off the view, lanes over it, and a menu layer whose
// backdrop is `backdrop`, with its widgets above.
void build_scene(SceneTree& tree, Color backdrop, const std::shared_ptr<const Texture>& art) {
    tree.system<Viewport>().set_visible_size(VISIBLE);
    Node& root = tree.root();
    root.emplace_child<Patch>(Rect2{{-200, -100}, {1600, 900}}, Color{1, 1, 1, 1}, art);
    for (const Vec2 at :
         {Vec2{-300, 50}, Vec2{1200, 200}, Vec2{500, -400}, Vec2{500, 700}, Vec2{-20, 300}, Vec2{1130, 620}})
        root.emplace_child<Patch>(Rect2{{0, 0}, {64, 64}}, Color{1, 1, 1, 1}, art)->set_position(at);
    auto* turned = root.emplace_child<Patch>(Rect2{{-40, -40}, {80, 80}}, Color{0.2, 0.9, 0.2, 1});
    turned->set_position({1160, 320});
    turned->set_rotation(0.6);
    auto* lanes = root.emplace_child<CanvasLayer>("Lanes");
    lanes->set_layer(1);
    for (int i = 0; i < 3; ++i)
        lanes->emplace_child<Patch>(Rect2{{0, 216.0 * i}, {470, 216}}, Color{1, 1, 1, 0.1 * (i + 1)});
    auto* menu = root.emplace_child<CanvasLayer>("Menu");
    menu->set_layer(2);
    menu->emplace_child<Patch>(Rect2{{0, 0}, VISIBLE}, backdrop);
    menu->emplace_child<Patch>(Rect2{{450, 190}, {250, 250}}, Color{1, 1, 1, 1}, art);
    menu->emplace_child<Patch>(Rect2{{50, 300}, {360, 56}}, Color{0.3, 0.45, 0.8, 0.9});
    menu->emplace_child<Patch>(Rect2{{1100, 600}, {200, 200}}, Color{0.8, 0.7, 0.2, 1});
}

class DesktopWindowHiddenDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopOptions options;
        options.visible_size = VISIBLE;
        backend = DesktopBackend::create(options);
        if (!backend) GTEST_SKIP() << "no display";
    }
    Texture drawn(const DrawList& list) {
        backend->present_list(list, VISIBLE);
        return backend->capture_frame();
    }
    std::unique_ptr<DesktopBackend> backend;
};

TEST_F(DesktopWindowHiddenDrawing, SamePixelsWithFewerQuads) {
    struct Case {
        const char* what;
        Color backdrop;
        bool hides_field;
    };
    const Case cases[] = {
        {"opaque backdrop", Color{0.05, 0.1, 0.2, 1.0}, true},
        {"black backdrop", Color{0, 0, 0, 1}, true},
        {"translucent backdrop", Color{0.05, 0.1, 0.2, 0.7}, false},
        {"no backdrop", Color{0, 0, 0, 0}, false},
    };
    const auto art = checker();
    // One builder and list for every frame, as a window keeps them: nothing of one frame's
    // backdrop may stay in the next.
    DrawListBuilder builder;
    DrawList seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        build_scene(tree, c.backdrop, art);
        DrawList all;
        builder.set_culling(false);
        builder.build(tree, all);
        builder.set_culling(true);
        builder.build(tree, seen);
        // Off the view: four world patches; under the backdrop: the field, the lanes and the backdrop.
        EXPECT_EQ(all.quad_count() - seen.quad_count(), c.hides_field ? 4u + 1u + 3u + 3u + 1u : 4u);
        const Texture want = drawn(all);
        const Texture got = drawn(seen);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        ASSERT_FALSE(want.empty());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < want.rgba.size(); ++i) differing += want.rgba[i] != got.rgba[i];
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace engine
