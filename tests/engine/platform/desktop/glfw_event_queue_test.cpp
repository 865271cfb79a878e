// The GLFW callback translation both windowed back ends share: held state, echoes, phantom
// releases, the wheel as button steps and letting go of everything on focus loss. No window needed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/platform/desktop/glfw_event_queue.hpp"

namespace engine {
namespace {

// One line per event with every field, so a failed case shows what came out.
std::string describe(const std::vector<InputEvent>& events) {
    // Fields are read through std::get_if, so a variant holding another type simply fails the test
    // and falls to the next branch.
    std::ostringstream out;
    for (const InputEvent& e : events) {
        if (const auto* k = std::get_if<KeyEvent>(&e))
            out << "key " << key_name(k->key) << (k->pressed ? " down" : " up") << (k->echo ? " echo" : "");
        else if (const auto* b = std::get_if<MouseButtonEvent>(&e))
            out << "button " << b->button << (b->pressed ? " down" : " up") << " @" << b->position.x << ","
                << b->position.y;
        else if (const auto* m = std::get_if<MouseMotionEvent>(&e))
            out << "motion @" << m->position.x << "," << m->position.y << " by " << m->relative.x << ","
                << m->relative.y;
        // Written outside the branches, so an event matching none of them still leaves a blank
        // line and the line count equals the event count.
        out << "\n";
    }
    return out.str();
}

// A fresh press unless echo is asked for; up() below has no such choice, since a release is
// expected without the echo flag.
KeyEvent down(Key k, bool echo = false) { return KeyEvent{k, true, echo}; }
KeyEvent up(Key k) { return KeyEvent{k, false, false}; }
MouseButtonEvent button(int b, bool pressed, Vec2 at) { return MouseButtonEvent{b, pressed, at}; }

// Each row feeds its calls to a queue of its own and compares the whole drained list, so a surplus
// event fails a row just as a missing one does.
TEST(GlfwEventQueue, TranslatesCallbackSequences) {
    using Feed = std::function<void(GlfwEventQueue&)>;
    struct Case {
        const char* name;
        // A std::function, so rows that capture p and q fit in the same table as rows that capture
        // nothing.
        Feed feed;
        std::vector<InputEvent> expected;
    };
    // Two different points, so an event carrying the wrong one is noticed; q - p is {200, 150}.
    const Vec2 p{100, 50}, q{300, 200};
    const Case cases[] = {
        {"press, repeats, release",
         [](GlfwEventQueue& e) {
             e.key(GLFW_KEY_S, GLFW_PRESS);
             // The key is already held, so a repeat comes out as another press with echo set.
             e.key(GLFW_KEY_S, GLFW_REPEAT);
             e.key(GLFW_KEY_S, GLFW_REPEAT);
             e.key(GLFW_KEY_S, GLFW_RELEASE);
         },
         {down(Key::S), down(Key::S, true), down(Key::S, true), up(Key::S)}},
        {"release never seen pressed, and a second release",
         [](GlfwEventQueue& e) {
             // A was never pressed here, so its release is dropped, as is D's second one below;
             // only D's first press and release remain.
             e.key(GLFW_KEY_A, GLFW_RELEASE);
             e.key(GLFW_KEY_D, GLFW_PRESS);
             e.key(GLFW_KEY_D, GLFW_RELEASE);
             e.key(GLFW_KEY_D, GLFW_RELEASE);
         },
         {down(Key::D), up(Key::D)}},
        {"repeat of a key held since before the window: a fresh press, then echoes",
         [](GlfwEventQueue& e) {
             // With no press seen, the first repeat finds the key not held and becomes a plain
             // press; the second finds it held and becomes an echo.
             e.key(GLFW_KEY_K, GLFW_REPEAT);
             e.key(GLFW_KEY_K, GLFW_REPEAT);
         },
         {down(Key::K), down(Key::K, true)}},
        {"keys without an engine key",
         [](GlfwEventQueue& e) {
             // A real key, GLFW's -1 for unknown and one past its largest code: the last two would
             // fall outside a table indexed by key code. All nine calls must yield nothing.
             for (int code : {GLFW_KEY_F25, GLFW_KEY_UNKNOWN, GLFW_KEY_LAST + 1})
                 for (int action : {GLFW_PRESS, GLFW_REPEAT, GLFW_RELEASE}) e.key(code, action);
         },
         {}},
        {"buttons carry the position they are given; unknown and unpressed releases dropped",
         [&](GlfwEventQueue& e) {
             e.mouse_button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, p);
             // Right was not pressed, so this release vanishes, while the left press before it
             // stays.
             e.mouse_button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, p);
             // This and the next call lie just below and just above GLFW's button numbers.
             e.mouse_button(-1, GLFW_PRESS, p);
             e.mouse_button(GLFW_MOUSE_BUTTON_LAST + 1, GLFW_PRESS, p);
             e.mouse_button(GLFW_MOUSE_BUTTON_4, GLFW_PRESS, q);
             // Pressed at p but released at q: the release reports its own position, not that of
             // the press. The second release finds nothing held.
             e.mouse_button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, q);
             e.mouse_button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, q);
         },
         {button(MOUSE_BUTTON_LEFT, true, p), button(MOUSE_BUTTON_EXTRA1, true, q),
          button(MOUSE_BUTTON_LEFT, false, q)}},
        {"motion: the first has no relative movement",
         [&](GlfwEventQueue& e) {
             e.cursor(p);
             e.cursor(q);
             // An unmoved pointer still gives a motion event, with zero relative movement.
             e.cursor(q);
         },
         {MouseMotionEvent{p, {}}, MouseMotionEvent{q, q - p}, MouseMotionEvent{q, {}}}},
        {"wheel: each direction a press and release, vertical first",
         [&](GlfwEventQueue& e) {
             e.scroll(0.0, 1.0, p);
             // The amount does not matter, only the sign: -2.5 gives one step down, not two or
             // three.
             e.scroll(0.0, -2.5, p);
             e.scroll(1.0, 0.0, q);
             // Half a notch also counts as a whole step. Positive x is left and negative x is
             // right.
             e.scroll(-0.5, 0.0, q);
             // Both axes at once give four events: up pressed and released, then right pressed and
             // released.
             e.scroll(-1.0, 1.0, q);
             e.scroll(0.0, 0.0, q);
         },
         {button(MOUSE_WHEEL_UP, true, p), button(MOUSE_WHEEL_UP, false, p), button(MOUSE_WHEEL_DOWN, true, p),
          button(MOUSE_WHEEL_DOWN, false, p), button(MOUSE_WHEEL_LEFT, true, q), button(MOUSE_WHEEL_LEFT, false, q),
          button(MOUSE_WHEEL_RIGHT, true, q), button(MOUSE_WHEEL_RIGHT, false, q), button(MOUSE_WHEEL_UP, true, q),
          button(MOUSE_WHEEL_UP, false, q), button(MOUSE_WHEEL_RIGHT, true, q),
          button(MOUSE_WHEEL_RIGHT, false, q)}},
        {"wheel steps are never held: focus loss releases nothing",
         [&](GlfwEventQueue& e) {
             e.scroll(0.0, 1.0, p);
             // The step already brought its own release, so a second one here would be a phantom.
             e.release_all_held();
         },
         {button(MOUSE_WHEEL_UP, true, p), button(MOUSE_WHEEL_UP, false, p)}},
        {"focus loss releases what is held at the last pointer; later releases are phantoms",
         [&](GlfwEventQueue& e) {
             // Shift goes down before S, yet the expected list releases S first: releases on focus
             // loss do not follow the order of presses.
             e.key(GLFW_KEY_LEFT_SHIFT, GLFW_PRESS);
             e.key(GLFW_KEY_S, GLFW_PRESS);
             e.key(GLFW_KEY_Z, GLFW_PRESS);
             // Z is up again before focus is lost, so it must not be released a second time.
             e.key(GLFW_KEY_Z, GLFW_RELEASE);
             e.cursor(p);
             // Pressed at q while the cursor was last reported at p. The forced release is
             // expected at p, so a button's position does not move the remembered pointer.
             e.mouse_button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, q);
             e.release_all_held();
             // The first call cleared the held state, so this one adds nothing.
             e.release_all_held();
             e.key(GLFW_KEY_S, GLFW_RELEASE);
             e.mouse_button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, q);
             // S no longer counts as held, so a repeat from a finger still on it starts a fresh
             // press without echo.
             e.key(GLFW_KEY_S, GLFW_REPEAT);
         },
         {down(Key::LeftShift), down(Key::S), down(Key::Z), up(Key::Z), MouseMotionEvent{p, {}},
          button(MOUSE_BUTTON_RIGHT, true, q), up(Key::S), up(Key::LeftShift), button(MOUSE_BUTTON_RIGHT, false, p),
          down(Key::S)}},
    };
    for (const Case& c : cases) {
        GlfwEventQueue queue;
        c.feed(queue);
        std::vector<InputEvent> out;
        queue.take(out);
        EXPECT_EQ(out, c.expected) << c.name << "\ngot:\n" << describe(out) << "wanted:\n" << describe(c.expected);
    }
}

TEST(GlfwEventQueue, TakeAppendsAndEmpties) {
    GlfwEventQueue queue;
    // Before any cursor call the pointer reads as the origin.
    EXPECT_EQ(queue.pointer(), Vec2{});
    queue.key(GLFW_KEY_W, GLFW_PRESS);
    queue.cursor({5, 6});
    EXPECT_EQ(queue.pointer(), (Vec2{5, 6}));
    // Starts with an unrelated event, which must stay in front: take adds to the caller's vector
    // and does not replace its contents.
    std::vector<InputEvent> out{up(Key::Q)};
    queue.take(out);
    const std::vector<InputEvent> expected{up(Key::Q), down(Key::W), MouseMotionEvent{{5, 6}, {}}};
    EXPECT_EQ(out, expected) << describe(out);
    // The queue was emptied by the first take, so the size stays at three.
    queue.take(out);
    EXPECT_EQ(out.size(), 3u);
    // Held state survives a take: the release still gets through.
    queue.key(GLFW_KEY_W, GLFW_RELEASE);
    out.clear();
    queue.take(out);
    EXPECT_EQ(out, std::vector<InputEvent>{up(Key::W)}) << describe(out);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(GlfwEventQueueText, KeepsPrintableCharactersAndDropsControlCodes) {
    GlfwEventQueue queue;
    // Kept are the digit 1, U+00F1, U+1F600 and the space. Dropped are backspace, carriage return,
    // delete, the surrogate 0xD800 and 0x110000, one past the last Unicode code point.
    for (unsigned int cp : {0x31u, 0x08u, 0x0Du, 0xF1u, 0x7Fu, 0xD800u, 0x1F600u, 0x110000u, 0x20u}) queue.text(cp);
    std::u32string typed;
    queue.take_text(typed);
    EXPECT_EQ(typed, U"1\u00F1\U0001F600 ");
    queue.take_text(typed);
    EXPECT_EQ(typed, U"1\u00F1\U0001F600 ");  // taken once
}

// What wakes a waiting frame: keys, buttons, wheel steps and characters; pointer motion does not.
TEST(GlfwEventQueue, OnlyPressesAndCharactersCountAsAWakingPress) {
    struct Case {
        const char* what;
        std::function<void(GlfwEventQueue&)> feed;
        bool wakes;
    };
    const Case cases[] = {
        {"nothing", [](GlfwEventQueue&) {}, false},
        {"pointer motion",
         [](GlfwEventQueue& e) {
             e.cursor({10, 20});
             e.cursor({11, 20});
         },
         false},
        {"a key", [](GlfwEventQueue& e) { e.key(GLFW_KEY_S, GLFW_PRESS); }, true},
        {"a button after motion",
         [](GlfwEventQueue& e) {
             e.cursor({10, 20});
             // The motion queued ahead must not hide the press behind it.
             e.mouse_button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, {10, 20});
         },
         true},
        {"a wheel step",
         [](GlfwEventQueue& e) {
             e.scroll(0.0, 1.0, {10, 20});
         },
         true},
        {"a character", [](GlfwEventQueue& e) { e.text('a'); }, true},
    };
    for (const Case& c : cases) {
        GlfwEventQueue queue;
        c.feed(queue);
        EXPECT_EQ(queue.has_pending_press(), c.wakes) << c.what;
        std::vector<InputEvent> taken;
        std::u32string typed;
        // Events and text are drained by separate calls, and both kinds can wake a frame, so both
        // are taken before the last check.
        queue.take(taken);
        queue.take_text(typed);
        EXPECT_FALSE(queue.has_pending_press()) << c.what << ", once taken";
    }
}

}  // namespace
}  // namespace engine
