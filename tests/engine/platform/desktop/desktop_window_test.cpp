// The desktop back end with a real window (run under Xvfb): what reaches the screen, read back.
// Without a display every test here is skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/desktop/desktop_backend.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb at(const Texture& image, int x, int y) {
    const Color c = image.pixel(x, y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

::testing::AssertionResult near(const Texture& image, int x, int y, Rgb want, int tolerance = 3) {
    const Rgb got = at(image, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << ", want " << want.r << "," << want.g << "," << want.b;
}

// The known scene, in visible-area pixels, over a dark grey clear colour (26, 26, 26).
constexpr Rgb GREY{26, 26, 26};
constexpr Rect2 RED_RECT{{100, 100}, {200, 100}};
constexpr Rect2 SPRITE_RECT{{500, 100}, {64, 64}};  // left half blue, right half green texels
constexpr Rect2 PANEL_HALF{{700, 300}, {200, 100}};
constexpr Rect2 PANEL_OFF{{700, 450}, {200, 100}};
constexpr Rect2 PANEL_FULL{{950, 450}, {100, 100}};
constexpr Rect2 HALF_RED{{100, 400}, {100, 100}};  // plain alpha 0.5, no effect

DrawList known_scene(std::shared_ptr<const Texture>& sprite) {
    Texture two = make_image(2, 1, Color{0.0, 0.0, 1.0, 1.0});
    two.set_pixel(1, 0, Color{0.0, 1.0, 0.0, 1.0});
    sprite = std::make_shared<const Texture>(std::move(two));
    DrawList list;
    list.clear_color = Color{26 / 255.0, 26 / 255.0, 26 / 255.0, 1.0};
    Canvas canvas(list);
    canvas.draw_rect(RED_RECT, Color{1.0, 0.0, 0.0, 1.0});
    canvas.draw_texture(sprite, SPRITE_RECT);
    canvas.draw_rect(HALF_RED, Color{1.0, 0.0, 0.0, 0.5});
    canvas.set_effect(0.5);
    canvas.draw_rect(PANEL_HALF, Color{1.0, 1.0, 1.0, 1.0});
    canvas.set_effect(0.0);
    canvas.draw_rect(PANEL_OFF, Color{1.0, 1.0, 1.0, 1.0});
    canvas.set_effect(1.0);
    canvas.draw_rect(PANEL_FULL, Color{1.0, 1.0, 1.0, 1.0});
    return list;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopOptions options;
        options.visible_size = {1152, 648};
        backend = DesktopBackend::create(options);
        if (!backend) GTEST_SKIP() << "no display";
    }
    // Waits for the window system to apply a size change.
    bool wait_for_framebuffer(int w, int h) {
        for (int i = 0; i < 200; ++i) {
            std::vector<InputEvent> ignored;
            backend->poll_events(ignored);
            if (backend->framebuffer_size() == std::array<int, 2>{w, h}) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The whole framebuffer as last drawn (capture_frame draws it again first), top row first.
    Texture whole_framebuffer() {
        const auto [w, h] = backend->framebuffer_size();
        Texture image = make_image(w, h);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        Texture flipped = make_image(w, h);
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                        flipped.rgba.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
        return flipped;
    }

    std::unique_ptr<DesktopBackend> backend;
};

TEST_F(DesktopWindow, OpensAtTheVisibleSizeWithACoreContext) {
    EXPECT_EQ(backend->window_size(), (std::array<int, 2>{1152, 648}));  // Xvfb reports a content scale of 1
    EXPECT_EQ(backend->dialect(), GlDialect::Core33);
    EXPECT_FALSE(backend->close_requested());
    EXPECT_GT(backend->frame_delta(), 0.0);
    EXPECT_LE(backend->frame_delta(), DesktopBackend::MAX_FRAME_DELTA);
}

TEST_F(DesktopWindow, DrawsTheKnownSceneAtItsPlaces) {
    std::shared_ptr<const Texture> sprite;
    const DrawList list = known_scene(sprite);
    backend->present_list(list);
    EXPECT_EQ(backend->last_draw_calls(), 3u);  // plain, sprite, plain again
    const Texture image = backend->capture_frame();
    ASSERT_EQ(image.width, 1152);
    ASSERT_EQ(image.height, 648);
    EXPECT_TRUE(near(image, 0, 0, GREY));
    EXPECT_TRUE(near(image, 1151, 647, GREY));
    EXPECT_TRUE(near(image, 200, 150, {255, 0, 0}));
    EXPECT_TRUE(near(image, 100, 100, {255, 0, 0}));  // first pixel inside
    EXPECT_TRUE(near(image, 99, 150, GREY));          // last pixel outside
    EXPECT_TRUE(near(image, 300, 150, GREY));
    // Nearest filtering: texel edges stay sharp right up to the middle of the sprite.
    EXPECT_TRUE(near(image, 502, 130, {0, 0, 255}));
    EXPECT_TRUE(near(image, 530, 130, {0, 0, 255}, 0));
    EXPECT_TRUE(near(image, 533, 130, {0, 255, 0}, 0));
    EXPECT_TRUE(near(image, 562, 130, {0, 255, 0}));
    // Alpha 0.5 over grey; the panels: intensity 0.5 is half over grey, 0 hides, 1 shows fully.
    EXPECT_TRUE(near(image, 150, 450, {140, 13, 13}));
    EXPECT_TRUE(near(image, 800, 350, {140, 140, 140}));
    EXPECT_TRUE(near(image, 800, 500, GREY));
    EXPECT_TRUE(near(image, 1000, 500, {255, 255, 255}));
}

TEST_F(DesktopWindow, ResizedWindowLetterboxesTheSceneWithBlackBars) {
    std::shared_ptr<const Texture> sprite;
    const DrawList list = known_scene(sprite);
    backend->set_window_size(1000, 1000);
    ASSERT_TRUE(wait_for_framebuffer(1000, 1000)) << "window size not applied";
    backend->present_list(list);
    const Texture visible = backend->capture_frame();
    ASSERT_EQ(visible.width, 1000);
    ASSERT_EQ(visible.height, 563);
    const Texture whole = whole_framebuffer();
    // Bars above (rows 0..217) and below (from 781).
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{500, 100}, std::pair{999, 217}, std::pair{500, 781},
                               std::pair{0, 999}, std::pair{999, 999}})
        EXPECT_TRUE(near(whole, x, y, {0, 0, 0}, 0));
    EXPECT_TRUE(near(whole, 0, 218, GREY));
    EXPECT_TRUE(near(whole, 999, 780, GREY));
    // The scene scaled by 1000 / 1152 and moved down by the bar.
    const Letterbox box = backend->renderer().letterbox();
    auto on_screen = [&](Vec2 v) {
        const Vec2 o = box.to_outer(v);
        return std::pair{static_cast<int>(o.x), static_cast<int>(o.y)};
    };
    const auto [rx, ry] = on_screen({200, 150});
    EXPECT_TRUE(near(whole, rx, ry, {255, 0, 0}));
    const auto [ox, oy] = on_screen({95, 150});  // left of the red rect, scaled
    EXPECT_TRUE(near(whole, ox, oy, GREY));
    const auto [px, py] = on_screen({800, 350});
    EXPECT_TRUE(near(whole, px, py, {140, 140, 140}));
    const auto [sx, sy] = on_screen({510, 130});
    EXPECT_TRUE(near(whole, sx, sy, {0, 0, 255}));
}

// A rectangle drawn in its own space, for the tree path.
struct RectItem : Node2D {
    RectItem(Rect2 r, Color c) : Node2D("Rect"), rect(r), color(c) {}
    void draw(Canvas& canvas) const override { canvas.draw_rect(rect, color); }
    Rect2 rect;
    Color color;
};

TEST_F(DesktopWindow, PresentDrawsTheTreeWithLayersAndShaderIntensity) {
    SceneTree tree;
    tree.system<Viewport>().set_visible_size({1152, 648});
    auto* world_rect = tree.root().emplace_child<RectItem>(Rect2{{0, 0}, {100, 100}}, Color{1, 0, 0, 1});
    world_rect->set_position({100, 100});
    auto* layer = tree.root().emplace_child<CanvasLayer>("Light");
    auto* panel = layer->emplace_child<RectItem>(Rect2{{600, 300}, {100, 100}}, Color{0, 0, 1, 1});
    panel->set_shader_intensity(0.5);
    backend->present(tree);
    Texture image = backend->capture_frame();
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(near(image, 150, 150, {255, 0, 0}));
    EXPECT_TRUE(near(image, 650, 350, {0, 0, 128}));  // half of blue over the black clear colour
    EXPECT_TRUE(near(image, 50, 50, {0, 0, 0}));
    panel->set_shader_intensity(0.0);
    backend->present(tree);
    image = backend->capture_frame();
    EXPECT_TRUE(near(image, 650, 350, {0, 0, 0}));
}

TEST_F(DesktopWindow, TexturesAreCachedAndDroppedWithTheirOwners) {
    std::shared_ptr<const Texture> sprite;
    DrawList list = known_scene(sprite);
    backend->present_list(list);
    EXPECT_EQ(backend->renderer().cached_textures(), 1u);
    backend->present_list(list);
    EXPECT_EQ(backend->renderer().cached_textures(), 1u);  // reused, not uploaded again
    // Kept alive but no longer drawn: freed after a while.
    DrawList empty;
    for (uint64_t i = 0; i <= GlRenderer::EVICT_AFTER_FRAMES; ++i) backend->present_list(empty);
    EXPECT_EQ(backend->renderer().cached_textures(), 0u);
    // Owner gone: freed at the next frame.
    backend->present_list(list);
    EXPECT_EQ(backend->renderer().cached_textures(), 1u);
    list.clear();
    sprite.reset();
    backend->present_list(empty);
    EXPECT_EQ(backend->renderer().cached_textures(), 0u);
}

TEST_F(DesktopWindow, BrokenTexturesAndBatchesAreSkipped) {
    auto bad = std::make_shared<Texture>(make_image(4, 4, Color{0, 1, 0, 1}));
    bad->rgba.resize(3);  // fewer bytes than its size says
    auto unowned = make_texture(2, 2, Color{0, 1, 0, 1});
    DrawList list;
    Canvas canvas(list);
    canvas.draw_texture(bad, {{0, 0}, {50, 50}});
    canvas.draw_rect({{100, 0}, {50, 50}}, Color{1, 0, 0, 1});
    list.batches.push_back({unowned.get(), 0, 6});                     // not in list.textures
    list.batches.push_back({nullptr, 1000000, 6});                     // past the end
    list.batches.push_back({nullptr, list.vertices.size() - 3, 600});  // runs past the end
    backend->present_list(list);
    const Texture image = backend->capture_frame();
    EXPECT_TRUE(near(image, 25, 25, {0, 0, 0}));
    EXPECT_TRUE(near(image, 125, 25, {255, 0, 0}));
}

TEST_F(DesktopWindow, ScreenshotWritesThePng) {
    // A name of this process's own, so two test runs on one machine do not share the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lk_desktop_test_shot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    EXPECT_FALSE(backend->save_screenshot(path));  // nothing drawn yet
    EXPECT_FALSE(std::filesystem::exists(path));
    std::shared_ptr<const Texture> sprite;
    backend->present_list(known_scene(sprite));
    EXPECT_TRUE(backend->save_screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // A folder that cannot exist (its parent is a file): a clear failure, no crash.
    { std::ofstream(path) << "x"; }
    EXPECT_FALSE(backend->save_screenshot(path / "shot.png"));
    std::filesystem::remove(path);
}

TEST_F(DesktopWindow, KeyLabelsFollowTheLayoutWithUsNamesForTheRest) {
    EXPECT_EQ(backend->key_label(Key::S), "S");  // Xvfb's keymap is US
    EXPECT_EQ(backend->key_label(Key::Space), "Space");
    EXPECT_EQ(backend->key_label(Key::Escape), "Escape");
    EXPECT_EQ(backend->key_label(Key::Kp1), "Kp1");
    EXPECT_EQ(backend->key_label(Key::Unknown), "");
}

TEST_F(DesktopWindow, CloseRequestEndsTheLoop) {
    backend->request_close();
    EXPECT_TRUE(backend->close_requested());
}

TEST(DesktopFallback, GlesContextDrawsTheSameScene) {
    DesktopOptions options;
    options.visible_size = {1152, 648};
    options.force_gles = true;
    auto backend = DesktopBackend::create(options);
    if (!backend) GTEST_SKIP() << "no display or no GLES";
    EXPECT_EQ(backend->dialect(), GlDialect::Es30);
    std::shared_ptr<const Texture> sprite;
    backend->present_list(known_scene(sprite));
    const Texture image = backend->capture_frame();
    EXPECT_TRUE(near(image, 200, 150, {255, 0, 0}));
    EXPECT_TRUE(near(image, 530, 130, {0, 0, 255}, 0));
    EXPECT_TRUE(near(image, 800, 350, {140, 140, 140}));
}

}  // namespace
}  // namespace engine
