/*
 * Checks how raw input events become the pressed, just-pressed and just-released states of named
 * actions. Each test feeds events through a binding map and compares all three answers at once,
 * moving time forward with begin_frame, since the two "just" answers hold only for the frame in
 * which the change happened. The tests share one fixture whose bindings overlap on purpose: one
 * action has two inputs and one key drives two actions. Further tests cover presses made without a
 * binding, releasing everything, input out of range and the device used last.
 */
#include "engine/input/input_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>

namespace engine {
namespace {

// An action's pressed, just-pressed and just-released answers as one comparable value.
struct Edges {
    bool pressed = false;
    bool just_pressed = false;
    bool just_released = false;
    // Lets EXPECT_EQ compare the three answers together, so a test also notices a flag it was not
    // mainly about.
    bool operator==(const Edges&) const = default;
};

void PrintTo(const Edges& e, std::ostream* os) {
    *os << "{pressed " << e.pressed << ", just pressed " << e.just_pressed << ", just released "
        << e.just_released << "}";
}

constexpr Edges IDLE{false, false, false};
constexpr Edges HELD{true, false, false};
constexpr Edges PRESSED_NOW{true, true, false};
constexpr Edges RELEASED_NOW{false, false, true};
// The action is no longer held, yet both edges are reported. A release followed by a new press
// also shows both edges, but there pressed is true.
constexpr Edges TAPPED_NOW{false, true, true};

// jump: Space, left mouse; left: A; boost: Space. Each test starts in frame 1.
class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.add_action("jump");
        map.add_action("left");
        map.add_action("boost");
        map.action_add_event("jump", KeyEvent{Key::Space});
        // The binding has an empty position, while button() feeds clicks at 10, 10. A click must
        // match by its button, wherever the pointer is.
        map.action_add_event("jump", MouseButtonEvent{MOUSE_BUTTON_LEFT, true, {}});
        map.action_add_event("left", KeyEvent{Key::A});
        map.action_add_event("boost", KeyEvent{Key::Space});
        state.begin_frame(1);
    }

    // The map is passed with every event, so a test can change bindings between a press and its
    // release.
    void key(Key k, bool pressed, bool echo = false) { state.feed(KeyEvent{k, pressed, echo}, map); }
    void button(int b, bool pressed) { state.feed(MouseButtonEvent{b, pressed, {10, 10}}, map); }

    // Only reads the state, so it can be called several times in one frame without using up an
    // edge.
    Edges edges(std::string_view action) const {
        return {state.is_action_pressed(action), state.is_action_just_pressed(action),
                state.is_action_just_released(action)};
    }

    InputMap map;
    InputState state;
};

TEST_F(InputStateTest, JustPressedOnlyInTheFrameThePressBegan) {
    EXPECT_EQ(edges("jump"), IDLE);
    key(Key::Space, true);
    EXPECT_EQ(edges("jump"), PRESSED_NOW);
    state.begin_frame(2);
    EXPECT_EQ(edges("jump"), HELD);
    state.begin_frame(3);
    EXPECT_EQ(edges("jump"), HELD);
    key(Key::Space, false);
    EXPECT_EQ(edges("jump"), RELEASED_NOW);
    state.begin_frame(4);
    EXPECT_EQ(edges("jump"), IDLE);
}

// Both events arrive before anything asks about the action. Looking only at whether it is held now
// would miss the tap, so the edges have to be kept until the next frame.
TEST_F(InputStateTest, TapWithinOneFrameIsNotLost) {
    key(Key::A, true);
    key(Key::A, false);
    EXPECT_EQ(edges("left"), TAPPED_NOW);
    state.begin_frame(2);
    EXPECT_EQ(edges("left"), IDLE);
}

TEST_F(InputStateTest, ReleaseAndPressAgainInOneFrameShowsBothEdges) {
    key(Key::A, true);
    state.begin_frame(2);
    key(Key::A, false);
    key(Key::A, true);
    EXPECT_EQ(edges("left"), (Edges{true, true, true}));
}

// The action is pressed with its first held input and released with its last. Space goes down in
// frame 1 and the mouse button in frame 2; Space goes up in frame 3 with no edge, and only the
// button's release in frame 4 ends the press.
TEST_F(InputStateTest, HeldWhileAnyBindingIsHeld) {
    key(Key::Space, true);
    state.begin_frame(2);
    button(MOUSE_BUTTON_LEFT, true);
    EXPECT_EQ(edges("jump"), HELD) << "a second binding must not restart the press";
    state.begin_frame(3);
    key(Key::Space, false);
    EXPECT_EQ(edges("jump"), HELD);
    state.begin_frame(4);
    button(MOUSE_BUTTON_LEFT, false);
    EXPECT_EQ(edges("jump"), RELEASED_NOW);
}

TEST_F(InputStateTest, OneKeyDrivesEveryActionBoundToIt) {
    key(Key::Space, true);
    EXPECT_EQ(edges("jump"), PRESSED_NOW);
    EXPECT_EQ(edges("boost"), PRESSED_NOW);
    EXPECT_EQ(edges("left"), IDLE);
    key(Key::Space, false);
    EXPECT_FALSE(state.is_action_pressed("jump"));
    EXPECT_FALSE(state.is_action_pressed("boost"));
}

TEST_F(InputStateTest, EchoNeverPressesOrReleases) {
    // An echo without an earlier press must not start one, neither for the action nor for the raw
    // key.
    key(Key::A, true, true);
    EXPECT_EQ(edges("left"), IDLE);
    EXPECT_FALSE(state.is_key_pressed(Key::A));

    key(Key::A, true);
    state.begin_frame(2);
    key(Key::A, true, true);
    EXPECT_EQ(edges("left"), HELD);
    // Even an echo marked as a release is ignored, so the key stays held.
    key(Key::A, false, true);
    EXPECT_EQ(edges("left"), HELD);
    EXPECT_TRUE(state.is_key_pressed(Key::A));
}

TEST_F(InputStateTest, RepeatedPressAndStrayReleaseChangeNothing) {
    key(Key::A, true);
    state.begin_frame(2);
    // The key is already down, so this must not count as a new press in frame 2.
    key(Key::A, true);  // a back end that does not flag auto-repeat
    EXPECT_EQ(edges("left"), HELD);

    key(Key::Space, false);  // released without ever being pressed
    EXPECT_EQ(edges("jump"), IDLE);
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfEverything) {
    key(Key::Space, true);
    // Z is bound to nothing and "left" is pressed without a key, so release_all has to clear raw
    // keys, mouse buttons and direct presses alike.
    key(Key::Z, true);
    button(MOUSE_BUTTON_LEFT, true);
    state.action_press("left");
    // A new frame starts before the release. Otherwise the presses of frame 1 would still be fresh
    // and the result would be TAPPED_NOW.
    state.begin_frame(2);
    state.release_all();

    EXPECT_EQ(edges("jump"), RELEASED_NOW);
    EXPECT_EQ(edges("boost"), RELEASED_NOW);
    EXPECT_EQ(edges("left"), RELEASED_NOW);
    EXPECT_FALSE(state.is_key_pressed(Key::Space));
    EXPECT_FALSE(state.is_key_pressed(Key::Z));
    EXPECT_FALSE(state.is_mouse_button_pressed(MOUSE_BUTTON_LEFT));

    // The late release of a key that was let go must not be taken for anything.
    state.begin_frame(3);
    key(Key::Space, false);
    EXPECT_EQ(edges("jump"), IDLE);

    // Nor may the key be stuck: the next press counts.
    key(Key::Space, true);
    EXPECT_EQ(edges("jump"), PRESSED_NOW);
}

TEST_F(InputStateTest, ReleaseAllOnIdleActionsCreatesNoEdges) {
    key(Key::A, true);
    key(Key::A, false);
    // The tap's own edges end with frame 1, so any edge seen in frame 2 could only come from
    // release_all.
    state.begin_frame(2);
    state.release_all();
    EXPECT_EQ(edges("left"), IDLE);
    EXPECT_EQ(edges("jump"), IDLE);
}

TEST_F(InputStateTest, ReleaseStillWorksAfterTheBindingWasRemoved) {
    key(Key::A, true);
    // The map no longer links A to "left" when the release arrives, so the release cannot rely on
    // the map alone. Otherwise the action would stay pressed.
    map.action_erase_event("left", KeyEvent{Key::A});
    state.begin_frame(2);
    key(Key::A, false);
    EXPECT_EQ(edges("left"), RELEASED_NOW);
}

TEST_F(InputStateTest, DirectPressForTouchZonesAndBots) {
    state.action_press("dash");  // needs no binding
    EXPECT_EQ(edges("dash"), PRESSED_NOW);
    // Direct presses do not add up: after two presses, the single release in frame 2 ends the
    // action.
    state.action_press("dash");
    state.begin_frame(2);
    EXPECT_EQ(edges("dash"), HELD);
    state.action_release("dash");
    EXPECT_EQ(edges("dash"), RELEASED_NOW);
    state.action_release("never pressed");
    EXPECT_EQ(edges("never pressed"), IDLE);
}

// A direct press and a bound key hold the same action separately. Releasing the direct one leaves
// A holding it, and the edge comes only when A goes up.
TEST_F(InputStateTest, DirectReleaseKeepsABoundKeyHeld) {
    key(Key::A, true);
    state.action_press("left");
    state.begin_frame(2);
    state.action_release("left");
    EXPECT_EQ(edges("left"), HELD);
    key(Key::A, false);
    EXPECT_EQ(edges("left"), RELEASED_NOW);
}

TEST_F(InputStateTest, RawKeyAndButtonState) {
    key(Key::Q, true);  // bound to nothing
    button(MOUSE_BUTTON_RIGHT, true);
    EXPECT_TRUE(state.is_key_pressed(Key::Q));
    EXPECT_TRUE(state.is_mouse_button_pressed(MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(state.is_key_pressed(Key::W));
    key(Key::Q, false);
    EXPECT_FALSE(state.is_key_pressed(Key::Q));
}

TEST_F(InputStateTest, IgnoresMotionTouchAndOutOfRangeInput) {
    state.feed(MouseMotionEvent{{5, 5}, {1, 1}}, map);
    state.feed(TouchEvent{0, TouchPhase::Down, {5, 5}}, map);
    key(Key::Unknown, true);
    // Values below the first key, at KEY_COUNT and far beyond the last button must be ignored. The
    // queries below are given such values too and have to answer false.
    key(static_cast<Key>(-4), true);
    key(static_cast<Key>(KEY_COUNT), true);
    for (int b : {0, -1, MAX_MOUSE_BUTTON + 1, 100000}) button(b, true);

    for (const char* action : {"jump", "left", "boost"}) EXPECT_EQ(edges(action), IDLE) << action;
    EXPECT_FALSE(state.is_key_pressed(Key::Unknown));
    EXPECT_FALSE(state.is_key_pressed(static_cast<Key>(KEY_COUNT)));
    EXPECT_FALSE(state.is_mouse_button_pressed(0));
    EXPECT_FALSE(state.is_mouse_button_pressed(MAX_MOUSE_BUTTON + 1));
    EXPECT_FALSE(state.is_action_pressed("no such action"));
}

// The labels name what the player plays with now: each line feeds one event after the last.
TEST_F(InputStateTest, LastDeviceFollowsThePressesAndNothingElse) {
    EXPECT_EQ(state.last_device(), BindingDevice::KeyboardMouse) << "before any input";
    struct Case {
        const char* what;
        InputEvent event;
        BindingDevice after;
    };
    // The order of the rows matters, since each result depends on the device left by the row
    // before. Releases, motion, echoes and a stick at 0.2 change nothing, while a stick at -0.9
    // does, so the size of the deflection counts and not its sign.
    const Case cases[] = {
        {"a pad button press", GamepadButtonEvent{0, GamepadButton::South, true}, BindingDevice::Gamepad},
        {"a key release", KeyEvent{Key::A, false}, BindingDevice::Gamepad},
        {"a mouse motion", MouseMotionEvent{{5, 5}, {1, 1}}, BindingDevice::Gamepad},
        {"a key echo", KeyEvent{Key::A, true, true}, BindingDevice::Gamepad},
        {"a key press", KeyEvent{Key::A}, BindingDevice::KeyboardMouse},
        {"the pad button's release", GamepadButtonEvent{0, GamepadButton::South, false}, BindingDevice::KeyboardMouse},
        {"a stick resting off centre", GamepadAxisEvent{1, GamepadAxis::LeftX, 0.2}, BindingDevice::KeyboardMouse},
        {"a stick pushed out", GamepadAxisEvent{1, GamepadAxis::LeftY, -0.9}, BindingDevice::Gamepad},
        {"a mouse click", MouseButtonEvent{MOUSE_BUTTON_LEFT, true, {3, 3}}, BindingDevice::KeyboardMouse},
        {"a button of a second pad", GamepadButtonEvent{3, GamepadButton::DpadUp, true}, BindingDevice::Gamepad},
    };
    for (const Case& c : cases) {
        state.feed(c.event, map);
        EXPECT_EQ(state.last_device(), c.after) << "after " << c.what;
    }
}

TEST_F(InputStateTest, FrameZeroIsAnOrdinaryFrame) {
    // Uses its own state because the fixture has already begun frame 1. An action that was never
    // pressed must not look as if it had been pressed in frame 0.
    InputState fresh;
    EXPECT_FALSE(fresh.is_action_just_pressed("jump")) << "no press yet, even though the frame is 0";
    EXPECT_FALSE(fresh.any_action_just_pressed());
    fresh.begin_frame(0);
    fresh.feed(KeyEvent{Key::Space}, map);
    EXPECT_TRUE(fresh.is_action_just_pressed("jump"));
    EXPECT_TRUE(fresh.any_action_just_pressed());
}

// Asked first by per-frame checks of several actions: it must be true in exactly the frames in
// which one of them is just pressed.
TEST_F(InputStateTest, AnyActionJustPressedAgreesWithEachAction) {
    // Lists the fixture's three actions by hand, so an action added in SetUp has to be added here
    // as well.
    auto any_of_them = [&] {
        return state.is_action_just_pressed("jump") || state.is_action_just_pressed("left") ||
               state.is_action_just_pressed("boost");
    };
    // The steps run in order on one shared state. Both sides should be true after steps 1, 5, 9
    // and 11 and false after the others; step 0 does nothing and checks the state before any
    // input.
    const std::function<void()> steps[] = {
        [] {},
        [&] { key(Key::Space, true); },
        [&] { state.begin_frame(2); },    // held, not just pressed
        [&] { key(Key::Space, true); },   // a repeated press of a held key
        [&] { key(Key::Space, false); },  // a release is no press
        [&] { key(Key::A, true); },       // another action in the same frame
        [&] { state.begin_frame(3); },
        [&] { key(Key::A, false); },
        [&] { key(Key::Z, true); },  // bound to nothing
        [&] { button(MOUSE_BUTTON_LEFT, true); },
        [&] { state.begin_frame(4); },
        [&] { state.action_press("left"); },
        [&] { state.begin_frame(5); },
        [&] { state.release_all(); },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        EXPECT_EQ(state.any_action_just_pressed(), any_of_them()) << "after step " << i;
    }
}

}  // namespace
}  // namespace engine
