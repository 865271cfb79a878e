// Desktop back end pieces that need no display: key and button tables, the gamepad state, the
// letterbox, PNG encoding, and the headless back end's draw-list counts.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/platform/desktop/glfw_gamepads.hpp"
#include "engine/platform/desktop/glfw_input.hpp"
#include "engine/platform/desktop/png_file.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/gl/letterbox.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine {
namespace {

// Every key GLFW 3.3 defines, written out here rather than taken from the table under test.
constexpr int ALL_GLFW_KEYS[] = {
    GLFW_KEY_SPACE,
    GLFW_KEY_APOSTROPHE,
    GLFW_KEY_COMMA,
    GLFW_KEY_MINUS,
    GLFW_KEY_PERIOD,
    GLFW_KEY_SLASH,
    GLFW_KEY_0,
    GLFW_KEY_1,
    GLFW_KEY_2,
    GLFW_KEY_3,
    GLFW_KEY_4,
    GLFW_KEY_5,
    GLFW_KEY_6,
    GLFW_KEY_7,
    GLFW_KEY_8,
    GLFW_KEY_9,
    GLFW_KEY_SEMICOLON,
    GLFW_KEY_EQUAL,
    GLFW_KEY_A,
    GLFW_KEY_B,
    GLFW_KEY_C,
    GLFW_KEY_D,
    GLFW_KEY_E,
    GLFW_KEY_F,
    GLFW_KEY_G,
    GLFW_KEY_H,
    GLFW_KEY_I,
    GLFW_KEY_J,
    GLFW_KEY_K,
    GLFW_KEY_L,
    GLFW_KEY_M,
    GLFW_KEY_N,
    GLFW_KEY_O,
    GLFW_KEY_P,
    GLFW_KEY_Q,
    GLFW_KEY_R,
    GLFW_KEY_S,
    GLFW_KEY_T,
    GLFW_KEY_U,
    GLFW_KEY_V,
    GLFW_KEY_W,
    GLFW_KEY_X,
    GLFW_KEY_Y,
    GLFW_KEY_Z,
    GLFW_KEY_LEFT_BRACKET,
    GLFW_KEY_BACKSLASH,
    GLFW_KEY_RIGHT_BRACKET,
    GLFW_KEY_GRAVE_ACCENT,
    GLFW_KEY_WORLD_1,
    GLFW_KEY_WORLD_2,
    GLFW_KEY_ESCAPE,
    GLFW_KEY_ENTER,
    GLFW_KEY_TAB,
    GLFW_KEY_BACKSPACE,
    GLFW_KEY_INSERT,
    GLFW_KEY_DELETE,
    GLFW_KEY_RIGHT,
    GLFW_KEY_LEFT,
    GLFW_KEY_DOWN,
    GLFW_KEY_UP,
    GLFW_KEY_PAGE_UP,
    GLFW_KEY_PAGE_DOWN,
    GLFW_KEY_HOME,
    GLFW_KEY_END,
    GLFW_KEY_CAPS_LOCK,
    GLFW_KEY_SCROLL_LOCK,
    GLFW_KEY_NUM_LOCK,
    GLFW_KEY_PRINT_SCREEN,
    GLFW_KEY_PAUSE,
    GLFW_KEY_F1,
    GLFW_KEY_F2,
    GLFW_KEY_F3,
    GLFW_KEY_F4,
    GLFW_KEY_F5,
    GLFW_KEY_F6,
    GLFW_KEY_F7,
    GLFW_KEY_F8,
    GLFW_KEY_F9,
    GLFW_KEY_F10,
    GLFW_KEY_F11,
    GLFW_KEY_F12,
    GLFW_KEY_F13,
    GLFW_KEY_F14,
    GLFW_KEY_F15,
    GLFW_KEY_F16,
    GLFW_KEY_F17,
    GLFW_KEY_F18,
    GLFW_KEY_F19,
    GLFW_KEY_F20,
    GLFW_KEY_F21,
    GLFW_KEY_F22,
    GLFW_KEY_F23,
    GLFW_KEY_F24,
    GLFW_KEY_KP_0,
    GLFW_KEY_KP_1,
    GLFW_KEY_KP_2,
    GLFW_KEY_KP_3,
    GLFW_KEY_KP_4,
    GLFW_KEY_KP_5,
    GLFW_KEY_KP_6,
    GLFW_KEY_KP_7,
    GLFW_KEY_KP_8,
    GLFW_KEY_KP_9,
    GLFW_KEY_KP_DECIMAL,
    GLFW_KEY_KP_DIVIDE,
    GLFW_KEY_KP_MULTIPLY,
    GLFW_KEY_KP_SUBTRACT,
    GLFW_KEY_KP_ADD,
    GLFW_KEY_KP_ENTER,
    GLFW_KEY_KP_EQUAL,
    GLFW_KEY_LEFT_SHIFT,
    GLFW_KEY_LEFT_CONTROL,
    GLFW_KEY_LEFT_ALT,
    GLFW_KEY_LEFT_SUPER,
    GLFW_KEY_RIGHT_SHIFT,
    GLFW_KEY_RIGHT_CONTROL,
    GLFW_KEY_RIGHT_ALT,
    GLFW_KEY_RIGHT_SUPER,
    GLFW_KEY_MENU,
};

// Walks the engine keys by number and takes each one to GLFW and back. The loop starts at 1, so
// value 0 is not tried here; Key::Unknown has its own checks further down. A key added to the enum
// without a GLFW code, or with a code that another key already has, fails with its name in the
// message.
TEST(GlfwKeys, EveryEngineKeyHasADistinctGlfwKeyAndComesBack) {
    std::set<int> codes;
    for (int32_t v = 1; v < KEY_COUNT; ++v) {
        const Key key = static_cast<Key>(v);
        const int code = glfw_from_key(key);
        // Fatal, unlike the checks below it: a key without a code would otherwise put
        // GLFW_KEY_UNKNOWN in the set, and the messages that follow would be about the wrong
        // thing.
        ASSERT_NE(code, GLFW_KEY_UNKNOWN) << key_name(key);
        // insert() reports false in second when the code is already there, which is how two keys
        // on one code are caught. The round trip alone would only show that one of the two comes
        // back wrong.
        EXPECT_TRUE(codes.insert(code).second) << key_name(key) << " shares GLFW code " << code;
        EXPECT_EQ(key_from_glfw(code), key) << key_name(key);
    }
}

// Checks the opposite direction from the test above, starting from the GLFW list. The sizes are
// compared too, so the list and the enum must grow together: the list has 119 entries, which makes
// KEY_COUNT 120 with value 0 not counted. F25 is left out of the list and must come back as
// Unknown.
TEST(GlfwKeys, EveryGlfwKeyButF25IsAnEngineKey) {
    for (int code : ALL_GLFW_KEYS) EXPECT_TRUE(is_known_key(key_from_glfw(code))) << "GLFW key " << code;
    EXPECT_EQ(std::size(ALL_GLFW_KEYS), static_cast<std::size_t>(KEY_COUNT - 1));
    EXPECT_EQ(key_from_glfw(GLFW_KEY_F25), Key::Unknown);
}

// A round trip still passes if two keys are swapped in both directions, so some pairs are pinned
// by name here, among them the main and keypad versions of 0 and Enter, which must stay apart. The
// remaining rows are codes that must give Unknown: negative ones, ones past GLFW_KEY_LAST, and 33,
// which is within the range but belongs to no key.
TEST(GlfwKeys, PhysicalPositionsAndOutOfRangeCodes) {
    const std::pair<int, Key> cases[] = {
        {GLFW_KEY_S, Key::S},
        {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_0, Key::Num0},
        {GLFW_KEY_KP_0, Key::Kp0},
        {GLFW_KEY_ENTER, Key::Enter},
        {GLFW_KEY_KP_ENTER, Key::KpEnter},
        {GLFW_KEY_GRAVE_ACCENT, Key::Grave},
        {GLFW_KEY_RIGHT_CONTROL, Key::RightCtrl},
        {GLFW_KEY_UNKNOWN, Key::Unknown},
        {-5, Key::Unknown},
        {GLFW_KEY_LAST + 1, Key::Unknown},
        {100000, Key::Unknown},
        {33, Key::Unknown},  // no GLFW key between Space and Apostrophe
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(key_from_glfw(code), key) << code;
    EXPECT_EQ(glfw_from_key(Key::Unknown), GLFW_KEY_UNKNOWN);
    // KEY_COUNT is one past the last key and -1 is below the first, so these two probe both ends
    // of the range in the engine-to-GLFW direction.
    EXPECT_EQ(glfw_from_key(static_cast<Key>(KEY_COUNT)), GLFW_KEY_UNKNOWN);
    EXPECT_EQ(glfw_from_key(static_cast<Key>(-1)), GLFW_KEY_UNKNOWN);
}

// GLFW counts buttons from 0, while 0 is the engine's answer for a code that is no button, so the
// numbers cannot be passed through as they are. GLFW_MOUSE_BUTTON_8 has the value 7 and must
// become 12.
TEST(GlfwMouse, ButtonsToEngineNumbers) {
    const std::pair<int, int> cases[] = {
        {GLFW_MOUSE_BUTTON_LEFT, MOUSE_BUTTON_LEFT},
        {GLFW_MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_RIGHT},
        {GLFW_MOUSE_BUTTON_MIDDLE, MOUSE_BUTTON_MIDDLE},
        {GLFW_MOUSE_BUTTON_4, MOUSE_BUTTON_EXTRA1},
        {GLFW_MOUSE_BUTTON_5, MOUSE_BUTTON_EXTRA2},
        {GLFW_MOUSE_BUTTON_8, 12},
        {-1, 0},
        {GLFW_MOUSE_BUTTON_LAST + 1, 0},
    };
    for (const auto& [glfw, engine_button] : cases) EXPECT_EQ(mouse_button_from_glfw(glfw), engine_button) << glfw;
    // The wheel numbers stay free for the wheel.
    for (int b = GLFW_MOUSE_BUTTON_1; b <= GLFW_MOUSE_BUTTON_LAST; ++b) {
        // This loop also reaches buttons 6 and 7, which the table above does not list. A button
        // that landed on a wheel number would be taken for scrolling.
        const int n = mouse_button_from_glfw(b);
        EXPECT_TRUE(n != MOUSE_WHEEL_UP && n != MOUSE_WHEEL_DOWN && n != MOUSE_WHEEL_LEFT && n != MOUSE_WHEEL_RIGHT);
        EXPECT_LE(n, MAX_MOUSE_BUTTON);
    }
}

// The visible area the cases below are worked out for.
constexpr Vec2 VISIBLE{1152, 648};

// On a surface at least as large as the area, the scale is the smaller of the two ratios rounded
// down: 3000x1700 gives 2.60 and 2.62, so 2, and the bars are (3000 - 2304) / 2 = 348 and (1700 -
// 1296) / 2 = 202. On a smaller one the fraction is kept: 1000 / 1152 makes the height 562.5,
// rounded to 563, and the top bar 218.5 is cut to 218.
TEST(Letterbox, FitsTheVisibleAreaByAWholeFactor) {
    struct Case {
        int w, h;
        Letterbox expected;
    };
    const Case cases[] = {
        {1152, 648, {0, 0, 1152, 648}},     // exact
        {2304, 1296, {0, 0, 2304, 1296}},   // twice
        {1000, 1000, {0, 218, 1000, 563}},  // narrower than the area: scaled down, barred
        {2000, 648, {424, 0, 1152, 648}},   // bars left and right
        {1280, 720, {64, 36, 1152, 648}},   // 1.11 would make uneven pixels: once, barred
        {1280, 800, {64, 76, 1152, 648}},
        {3000, 1700, {348, 202, 2304, 1296}},  // twice, not 2.6 times
        {2303, 1295, {575, 323, 1152, 648}},   // a pixel short of twice
        {1, 1, {0, 0, 1, 1}},                  // never zero-sized while the surface is not
    };
    // The fields are compared one at a time, so a failure names the surface size and shows which
    // field is off.
    for (const Case& c : cases) {
        const Letterbox box = fit_letterbox(c.w, c.h, VISIBLE);
        EXPECT_EQ(box.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(box.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(box.height, c.expected.height) << c.w << "x" << c.h;
    }
    // A surface without a positive width and height has no room for a box, and the result must be
    // empty rather than have a negative size.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 500}, std::pair{-3, 400}})
        EXPECT_TRUE(fit_letterbox(w, h, VISIBLE).empty()) << w << "x" << h;
    // Here the area is at fault instead of the surface: with a zero width or height there is no
    // ratio to scale by.
    EXPECT_TRUE(fit_letterbox(800, 600, {0.0, 648.0}).empty());
    EXPECT_TRUE(fit_letterbox(800, 600, {}).empty());  // no size given yet
}

// Lengths are rounded to the nearest pixel and held between 1 and 16384. NaN needs its own row
// because it compares false with everything and can slip through a plain clamp, and converting NaN
// or a value as large as 1e300 to int is undefined in C++.
TEST(Letterbox, WindowSizesInWholePixels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, int> cases[] = {
        {1152.0, 1152},
        {647.6, 648},
        {0.0, 1},
        {-5.0, 1},
        {nan, 1},
        {1e300, 16384},
        {std::numeric_limits<double>::infinity(), 16384},
    };
    for (const auto& [length, pixels] : cases) EXPECT_EQ(whole_pixels(length), pixels) << length;
}

// A window point has the box's corner subtracted and is then scaled on each axis by itself. In the
// tall box, (500, 500) gives x = 500 * 1152 / 1000 = 576 and y = (500 - 218) * 648 / 563, about
// 324.6. It is not exactly 324 because the box's height and offset were rounded to whole pixels.
TEST(Letterbox, WindowPointsToVisibleArea) {
    const Letterbox tall = fit_letterbox(1000, 1000, VISIBLE);
    const Letterbox wide = fit_letterbox(2000, 648, VISIBLE);
    struct Case {
        const Letterbox* box;
        Vec2 window, visible;
    };
    const Case cases[] = {
        {&tall, {0, 218}, {0, 0}},
        {&tall, {1000, 218 + 563}, {1152, 648}},
        {&tall, {500, 500}, {576, 282 * 648.0 / 563}},
        {&tall, {10, 100}, {11.52, -118 * 648.0 / 563}},  // in the top bar: above the area, not clamped
        {&wide, {424, 0}, {0, 0}},
        {&wide, {424 + 576, 324}, {576, 324}},
        {&wide, {100, 10}, {-324, 10}},
    };
    for (const Case& c : cases) {
        const Vec2 v = c.box->to_visible(c.window);
        EXPECT_NEAR(v.x, c.visible.x, 1e-9) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(v.y, c.visible.y, 1e-9) << c.window.x << "," << c.window.y;
        // to_outer must undo to_visible for points in the bars as well, which works only because
        // neither of them clamps.
        const Vec2 back = c.box->to_outer(v);
        EXPECT_NEAR(back.x, c.window.x, 1e-9);
        EXPECT_NEAR(back.y, c.window.y, 1e-9);
    }
    // An empty box has no size to divide by, so the answer is the zero vector and not infinity or
    // NaN.
    EXPECT_EQ(fit_letterbox(0, 0, VISIBLE).to_visible({5, 5}), Vec2{});
}

// The image is wider than it is high and one corner pixel differs in colour and alpha, so swapped
// sides, flipped rows, exchanged red and blue or a lost alpha channel would all change the decoded
// bytes.
TEST(PngFile, EncodesWhatDecodesBackAndRefusesEmptyImages) {
    Texture image = make_image(3, 2, Color{0.0, 0.0, 1.0, 1.0});
    image.set_pixel(2, 1, Color{1.0, 0.0, 0.0, 0.5});
    const std::string png = encode_png(image);
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, to match the layout of
    // image.rgba; n receives the file's own channel count and is not checked. The buffer belongs
    // to stb_image and is released with stbi_image_free below.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                  static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels));
    stbi_image_free(pixels);

    EXPECT_TRUE(encode_png(Texture{}).empty());
    Texture short_data = make_image(4, 4);
    // A 4x4 image needs 4 * 4 * 4 = 64 bytes and 10 are left, so an encoder that went by width and
    // height alone would read past the buffer.
    short_data.rgba.resize(10);  // claims more pixels than it holds
    EXPECT_TRUE(encode_png(short_data).empty());
    std::string error;
    // Both the folder and the image are unusable. What is pinned is that a failed save returns
    // false and fills in the error text, not which of the two causes it reports.
    EXPECT_FALSE(save_png("/nonexistent-dir-for-lk/none.png", Texture{}, &error));
    EXPECT_FALSE(error.empty());
}

// A rectangle drawn in its own space.
struct RectItem : Node2D {
    RectItem(Rect2 r, Color c) : Node2D("Rect"), rect(r), color(c) {}
    void draw(Canvas& canvas) const override { canvas.draw_rect(rect, color); }
    Rect2 rect;
    Color color;
};

// Runs a small tree through the main loop and looks at the list left by the last present. The
// counts are for one frame and do not add up: two frames run, yet 4 quads are expected and not 8.
TEST(HeadlessBackend, PresentBuildsTheFrameDrawList) {
    SceneTree tree;
    auto texture = make_texture(4, 4, Color{0.0, 0.0, 1.0, 1.0});
    struct Sprite : Node2D {
        std::shared_ptr<const Texture> t;
        void draw(Canvas& canvas) const override { canvas.draw_texture(t, {{0, 0}, {8, 8}}); }
    };
    tree.root().emplace_child<RectItem>(Rect2{{0, 0}, {10, 10}}, Color{1, 0, 0, 1});
    tree.root().emplace_child<RectItem>(Rect2{{20, 0}, {10, 10}}, Color{0, 1, 0, 1});
    tree.root().emplace_child<Sprite>()->t = texture;
    auto* layer = tree.root().emplace_child<CanvasLayer>("Hud");
    auto* hidden = tree.root().emplace_child<RectItem>(Rect2{{0, 0}, {5, 5}}, Color{1, 1, 1, 1});
    // There are five nodes that draw, and this one must add nothing, which leaves the four quads
    // expected below.
    hidden->hide();
    layer->emplace_child<RectItem>(Rect2{{0, 0}, {5, 5}}, Color{1, 1, 1, 1});

    HeadlessBackend backend;
    backend.set_build_draw_lists(true);
    EXPECT_EQ(backend.last_draw_calls(), 0u);
    MainLoopOptions options;
    options.frames = 2;
    run_main_loop(tree, backend, options);
    // Two plain rects share a batch, the sprite needs its own, the layer's rect a third.
    EXPECT_EQ(backend.last_quads(), 4u);
    EXPECT_EQ(backend.last_draw_calls(), 3u);
    EXPECT_EQ(backend.presented_frames(), 2u);
}

// Nothing reads a headless frame's draw list unless asked, so none is built; asking later gives the
// same list as a backend that built from the start.
TEST(HeadlessBackend, BuildsNoDrawListUnlessAsked) {
    // Counts its own draw calls, which would reveal a list that was built and then thrown away.
    // The counter is mutable because draw() is const.
    struct Counted : Node2D {
        mutable int draws = 0;
        void draw(Canvas& canvas) const override {
            ++draws;
            canvas.draw_rect({{0, 0}, {10, 10}}, Color{1, 0, 0, 1});
        }
    };
    SceneTree tree;
    auto* item = tree.root().emplace_child<Counted>();
    HeadlessBackend quiet;
    HeadlessBackend always;
    always.set_build_draw_lists(true);
    MainLoopOptions options;
    options.frames = 3;
    run_main_loop(tree, quiet, options);
    // The tree was never asked to draw, though all three frames still count as presented.
    EXPECT_EQ(item->draws, 0);
    EXPECT_EQ(quiet.last_quads(), 0u);
    EXPECT_EQ(quiet.presented_frames(), 3u);

    // Turned on after frames have already gone by. Both back ends then present the same tree for
    // one frame each, which accounts for the two draws expected below.
    quiet.set_build_draw_lists(true);
    options.frames = 1;
    run_main_loop(tree, quiet, options);
    run_main_loop(tree, always, options);
    EXPECT_EQ(item->draws, 2);
    // Two empty lists would match as well, so one quad is required before the vertices are
    // compared.
    ASSERT_EQ(quiet.last_quads(), 1u);
    EXPECT_EQ(quiet.last_draw_list().vertices.size(), always.last_draw_list().vertices.size());
    for (std::size_t i = 0; i < quiet.last_draw_list().vertices.size(); ++i) {
        EXPECT_EQ(quiet.last_draw_list().vertices[i].x, always.last_draw_list().vertices[i].x);
        EXPECT_EQ(quiet.last_draw_list().vertices[i].y, always.last_draw_list().vertices[i].y);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// GLFW reports triggers from -1 (released) to 1 (pressed), and the snapshot has them from 0 to 1,
// as (v + 1) / 2: -1 becomes 0 and 0 becomes 0.5. Stick axes pass through unchanged.
TEST(GlfwGamepadState, ButtonsKeepTheirPlacesAndTriggersRestAtZero) {
    // Zeroing leaves the buttons released and the sticks centred, but 0 means half pressed for a
    // trigger, so both triggers are set explicitly below.
    GLFWgamepadstate state{};
    state.buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    state.buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_PRESS;
    state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] = GLFW_PRESS;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = -0.5f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;  // released
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.0f;  // half way
    const GamepadSnapshot s = snapshot_from_glfw(state.buttons, state.axes);
    // Goes over every digital button and not just the three pressed ones, so a button that ends up
    // in another's place shows both where it is missing and where it appears.
    for (int32_t b = 0; b < GAMEPAD_DIGITAL_BUTTON_COUNT; ++b) {
        const auto button = static_cast<GamepadButton>(b);
        const bool pressed =
            button == GamepadButton::South || button == GamepadButton::Start || button == GamepadButton::DpadLeft;
        EXPECT_EQ(s.buttons[static_cast<std::size_t>(b)], pressed) << gamepad_button_name(button);
    }
    // The order is left x and y, right x and y, then the left and right triggers. Exact comparison
    // works because these values have no rounding in binary, either as float or as double.
    EXPECT_EQ(s.axes, (std::array<double, GAMEPAD_AXIS_COUNT>{-0.5, 0.0, 0.0, 1.0, 0.0, 0.5}));
}

}  // namespace
}  // namespace engine
