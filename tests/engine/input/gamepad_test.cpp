/*
 * Follows gamepad input from raw readings to actions. A GamepadTracker compares successive
 * GamepadSnapshot readings of a connected pad and queues button and axis events until take
 * collects them; a pad must be connected before its readings count. For browsers,
 * snapshot_from_standard_mapping builds the snapshot from plain lists of numbers. InputMap relates
 * button events to action names, and InputState, fed with events and the map, tells what is held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/gamepad_tracker.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/standard_mapping.hpp"
#include "input_printers.hpp"

namespace engine {
namespace {

using B = GamepadButton;
using A = GamepadAxis;
using Events = std::vector<InputEvent>;

// Pad 0 is the default, and bindings are stored with pad 0 and pressed set, so a plain down(b)
// compares equal to a stored binding.
GamepadButtonEvent down(B b, int id = 0) {
    return GamepadButtonEvent{id, b, true};
}
GamepadButtonEvent up(B b, int id = 0) {
    return GamepadButtonEvent{id, b, false};
}
GamepadAxisEvent axis(A a, double v, int id = 0) {
    return GamepadAxisEvent{id, a, v};
}

TEST(GamepadNames, EveryButtonAndAxisRoundTripsInAnyCase) {
    for (int32_t i = 0; i < GAMEPAD_BUTTON_COUNT; ++i) {
        const auto b = static_cast<B>(i);
        const std::string name(gamepad_button_name(b));
        ASSERT_FALSE(name.empty()) << i;
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Case and surrounding blanks must not matter, so the padded form has a space before and a
        // tab after.
        for (const std::string& text : {name, lower, " " + name + "\t"}) {
            // Starting from Guide exposes a lookup that returns true without writing its result,
            // for any button but Guide itself.
            B back = B::Guide;
            EXPECT_TRUE(gamepad_button_from_name(text, back)) << text;
            EXPECT_EQ(back, b) << text;
        }
    }
    for (int32_t i = 0; i < GAMEPAD_AXIS_COUNT; ++i) {
        A back = A::LeftX;
        EXPECT_TRUE(gamepad_axis_from_name(gamepad_axis_name(static_cast<A>(i)), back));
        EXPECT_EQ(back, static_cast<A>(i));
    }
    // A refused name must leave the output argument alone, so a caller can keep a default in it.
    // "Start!" shows that a matching beginning is not enough, and "LeftX" that axis names are not
    // button names.
    B untouched = B::North;
    for (std::string_view bad : {"", "Z", "A B", "Dpad", "Start!", "LeftX"})
        EXPECT_FALSE(gamepad_button_from_name(bad, untouched)) << bad;
    EXPECT_EQ(untouched, B::North);
    // Values just outside the enum, at either end, give an empty name.
    EXPECT_EQ(gamepad_button_name(static_cast<B>(GAMEPAD_BUTTON_COUNT)), "");
    EXPECT_EQ(gamepad_button_name(static_cast<B>(-1)), "");
}

// A tracker with pad 0 connected and whatever it queued on connecting taken away.
struct Tracked {
    GamepadTracker tracker;
    // Members are constructed before the constructor's body runs, so the capture is already in
    // place when connect writes its message, and a test can look for it.
    engine::ConsoleCapture console;
    Tracked() { tracker.connect(0, "Pad"); }
    // Taking the queue after each update leaves it empty, so the result holds just the events that
    // this snapshot caused.
    Events after(const GamepadSnapshot& s, int id = 0) {
        tracker.update(id, s);
        Events out;
        tracker.take(out);
        return out;
    }
};

TEST(GamepadTracker, ReportsChangesOnly) {
    // The state is a full reading of the pad, not a change to the last one: a button absent from
    // it counts as released.
    struct Step {
        GamepadSnapshot state;
        Events expected;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The trigger presses at 0.6, stays pressed at 0.35 and lets go at 0.25, so a reading wavering
    // around one half doesn't flicker. For the stick, -0.63 is only 0.03 from the reported -0.6
    // and stays silent, while -0.7 is 0.1 away and is sent; -0.1 lies in the dead zone and is
    // reported as 0.0. The final trigger value of -1.0 is clamped to 0.0, where the trigger
    // already rests, so nothing is sent.
    const std::vector<Case> cases = {
        {"a press, held, released",
         {{GamepadSnapshot{}.press(B::South), {down(B::South)}},
          {GamepadSnapshot{}.press(B::South), {}},
          {GamepadSnapshot{}, {up(B::South)}}}},
        {"two at once come in button order",
         {{GamepadSnapshot{}.press(B::DpadLeft).press(B::North), {down(B::North), down(B::DpadLeft)}}}},
        {"a trigger is a button past half way, let go only below the release point",
         {{GamepadSnapshot{}.axis(A::LeftTrigger, 0.4), {axis(A::LeftTrigger, 0.4)}},
          {GamepadSnapshot{}.axis(A::LeftTrigger, 0.6), {axis(A::LeftTrigger, 0.6), down(B::LeftTrigger)}},
          {GamepadSnapshot{}.axis(A::LeftTrigger, 0.35), {axis(A::LeftTrigger, 0.35)}},
          {GamepadSnapshot{}.axis(A::LeftTrigger, 0.25), {axis(A::LeftTrigger, 0.25), up(B::LeftTrigger)}}}},
        {"a stick rests inside its dead zone and small moves go unreported",
         {{GamepadSnapshot{}.axis(A::LeftX, 0.19), {}},
          {GamepadSnapshot{}.axis(A::LeftX, -0.6), {axis(A::LeftX, -0.6)}},
          {GamepadSnapshot{}.axis(A::LeftX, -0.63), {}},
          {GamepadSnapshot{}.axis(A::LeftX, -0.7), {axis(A::LeftX, -0.7)}},
          {GamepadSnapshot{}.axis(A::LeftX, -1.0), {axis(A::LeftX, -1.0)}},
          {GamepadSnapshot{}.axis(A::LeftX, -0.1), {axis(A::LeftX, 0.0)}}}},
        {"values out of range are clamped, NaN is rest",
         {{GamepadSnapshot{}.axis(A::RightY, 7.0), {axis(A::RightY, 1.0)}},
          {GamepadSnapshot{}.axis(A::RightY, std::numeric_limits<double>::quiet_NaN()), {axis(A::RightY, 0.0)}},
          {GamepadSnapshot{}.axis(A::RightTrigger, -1.0), {}}}},
    };
    for (const Case& c : cases) {
        // Held buttons and axis values carry over from step to step, so each case needs its own
        // tracker.
        Tracked t;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(t.after(c.steps[i].state), c.steps[i].expected) << c.what << ", step " << i;
    }
}

TEST(GamepadTracker, ConnectingAndDisconnecting) {
    Tracked t;
    EXPECT_TRUE(t.console.contains("Gamepad 0 connected: Pad"));
    EXPECT_FALSE(t.tracker.connect(0, "Pad")) << "already connected";
    // The refused second connect must not write its message again.
    EXPECT_EQ(t.console.matching("Gamepad 0 connected").size(), 1u);
    // A pad never connected is not read.
    EXPECT_EQ(t.after(GamepadSnapshot{}.press(B::South), 1), Events{});
    EXPECT_FALSE(t.tracker.connect(16, "Too many"));
    EXPECT_FALSE(t.tracker.connect(-1, "Negative"));

    // Pressing a trigger as a button also puts its axis at 1.0, which is why the disconnect below
    // reports RightTrigger twice, as a button and as an axis. This call also empties the queue of
    // the presses, leaving only the releases to be taken.
    t.after(GamepadSnapshot{}.press(B::East).press(B::RightTrigger).axis(A::LeftY, 0.8));
    EXPECT_TRUE(t.tracker.disconnect(0));
    Events out;
    t.tracker.take(out);
    // Everything held is let go and every axis comes to rest, so nothing stays stuck.
    EXPECT_EQ(out, (Events{up(B::East), up(B::RightTrigger), axis(A::LeftY, 0.0), axis(A::RightTrigger, 0.0)}));
    EXPECT_TRUE(t.console.contains("Gamepad 0 disconnected"));
    EXPECT_FALSE(t.tracker.disconnect(0));
    EXPECT_EQ(t.after(GamepadSnapshot{}.press(B::South)), Events{});

    // Back again, it starts from rest.
    t.tracker.connect(0, "Pad");
    // East was down when the pad went away, yet it is a new press now. This differs from
    // release_all_held, after which a button still down stays silent.
    EXPECT_EQ(t.after(GamepadSnapshot{}.press(B::East)), Events{down(B::East)});
}

TEST(GamepadTracker, TheSystemsNameIsShownSafely) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // Replacement goes byte by byte: the escape byte gives one question mark, and the last three
    // stand for the newline and the two UTF-8 bytes of the accented letter. A terminal would
    // otherwise act on a raw escape sequence in the log. The name of 500 characters is cut to
    // MAX_NAME before the dots are added.
    const Case cases[] = {
        {"Pad\x1b[2J\n\xc3\xa9", "Pad?[2J???"},
        {"", "unnamed"},
        {std::string(500, 'x'), std::string(GamepadTracker::MAX_NAME, 'x').append("...")},
    };
    for (const Case& c : cases) {
        GamepadTracker tracker;
        ConsoleCapture console;
        tracker.connect(3, c.name);
        EXPECT_TRUE(console.contains("Gamepad 3 connected: " + c.shown)) << c.shown;
    }
}

TEST(GamepadTracker, FocusLossLetsGoAndHeldButtonsStaySilentUntilReleased) {
    Tracked t;
    const GamepadSnapshot held = GamepadSnapshot{}.press(B::South).press(B::LeftTrigger);
    t.after(held);
    t.tracker.release_all_held();
    Events out;
    t.tracker.take(out);
    // Only buttons are let go here. The trigger's axis keeps its value of 1.0, unlike on a
    // disconnect, so no axis event is queued and the same reading right afterwards changes
    // nothing.
    EXPECT_EQ(out, (Events{up(B::South), up(B::LeftTrigger)}));
    EXPECT_EQ(t.after(held), Events{}) << "still down on coming back: not a new press";
    // South is up in this reading, but its release was already sent, so only the axis moves.
    EXPECT_EQ(t.after(GamepadSnapshot{}.axis(A::LeftTrigger, 0.4)), Events{axis(A::LeftTrigger, 0.4)});
    EXPECT_EQ(t.after(GamepadSnapshot{}), Events{axis(A::LeftTrigger, 0.0)});
    // After a reading at rest both presses count again. The trigger's axis event comes just ahead
    // of the button derived from it, and South comes before both.
    EXPECT_EQ(t.after(held), (Events{down(B::South), axis(A::LeftTrigger, 1.0), down(B::LeftTrigger)}));
}

TEST(StandardMapping, BrowserButtonsAndAxesLandOnTheEnginesButtons) {
    struct Case {
        int index;  // in the browser's standard order
        B button;
    };
    // Positions 6 and 7 are missing because they are the triggers, which end up in the axes, as
    // the 0.75 further down shows.
    const Case cases[] = {{0, B::South},        {1, B::East},          {2, B::West},    {3, B::North},
                          {4, B::LeftShoulder}, {5, B::RightShoulder}, {8, B::Back},    {9, B::Start},
                          {10, B::LeftStick},   {11, B::RightStick},   {12, B::DpadUp}, {13, B::DpadDown},
                          {14, B::DpadLeft},    {15, B::DpadRight},    {16, B::Guide}};
    for (const Case& c : cases) {
        std::vector<double> values(17, 0.0);
        values[static_cast<std::size_t>(c.index)] = 1.0;
        const GamepadSnapshot s = snapshot_from_standard_mapping({}, values);
        // Comparing every digital button also catches a position that presses a second one by
        // mistake.
        for (int32_t b = 0; b < GAMEPAD_DIGITAL_BUTTON_COUNT; ++b)
            EXPECT_EQ(s.buttons[static_cast<std::size_t>(b)], static_cast<B>(b) == c.button) << c.index;
    }
    const std::vector<double> axes{0.5, -0.25, 1.0, -1.0, 0.9};
    const std::vector<double> values{0.4, 0, 0, 0, 0, 0, 0.75, std::numeric_limits<double>::quiet_NaN()};
    // The fifth axis value, 0.9, is dropped: the last two slots come from button positions 6 and
    // 7, giving 0.75 and, for NaN, 0.0.
    const GamepadSnapshot s = snapshot_from_standard_mapping(axes, values);
    EXPECT_FALSE(s.buttons[static_cast<std::size_t>(B::South)]) << "a light touch is no press";
    EXPECT_EQ(s.axes, (std::array<double, GAMEPAD_AXIS_COUNT>{0.5, -0.25, 1.0, -1.0, 0.75, 0.0}));
    // A pad with fewer buttons and axes than the layout reads the missing ones at rest.
    EXPECT_EQ(snapshot_from_standard_mapping(std::vector<double>{0.3}, std::vector<double>{1.0}).axes[1], 0.0);
}

TEST(GamepadBindings, AButtonOfAnyPadPressesItsActionsAndTwoPadsHoldTogether) {
    InputMap map;
    map.add_action("fire");
    map.add_action("jump");
    ASSERT_TRUE(map.action_add_event("fire", KeyEvent{Key::F}));
    ASSERT_TRUE(map.action_add_event("fire", down(B::South, 3)));
    ASSERT_TRUE(map.action_add_event("jump", down(B::South)));
    EXPECT_FALSE(map.action_add_event("jump", down(static_cast<B>(GAMEPAD_BUTTON_COUNT))));
    // Stored as a binding: pad 0, pressed.
    EXPECT_EQ(map.action_get_events("fire")[1], InputEvent{down(B::South, 0)});
    // No binding was added for pad 7, and this is a release, yet both actions match: the lookup
    // looks at the button alone.
    EXPECT_EQ(map.actions_for(up(B::South, 7)), (std::vector<std::string>{"fire", "jump"}));
    EXPECT_TRUE(map.actions_for(down(B::East)).empty());
    EXPECT_TRUE(map.actions_for(KeyEvent{Key::A}).empty());

    InputState state;
    // The just-pressed and just-released answers are asked about the frame begun last, so a frame
    // has to be opened before its events are fed.
    state.begin_frame(1);
    state.feed(down(B::South, 0), map);
    state.feed(down(B::South, 1), map);
    EXPECT_TRUE(state.is_action_just_pressed("fire"));
    EXPECT_TRUE(state.is_gamepad_button_pressed(1, B::South));
    state.begin_frame(2);
    // Both pads hold South, so this release leaves one hold and the actions stay pressed until pad
    // 1 lets go as well.
    state.feed(up(B::South, 0), map);
    EXPECT_TRUE(state.is_action_pressed("fire")) << "pad 1 still holds it";
    state.feed(up(B::South, 0), map);  // a second release changes nothing
    state.feed(up(B::South, 1), map);
    EXPECT_FALSE(state.is_action_pressed("jump"));
    EXPECT_TRUE(state.is_action_just_released("jump"));
    state.feed(down(B::South, 16), map);  // no such pad
    EXPECT_FALSE(state.is_action_pressed("jump"));

    // Axes: the value and the one before it, for readers that want crossings.
    state.feed(axis(A::LeftY, 0.4, 2), map);
    state.feed(axis(A::LeftY, 0.9, 2), map);
    EXPECT_DOUBLE_EQ(state.gamepad_axis(2, A::LeftY), 0.9);
    EXPECT_DOUBLE_EQ(state.gamepad_axis_before(2, A::LeftY), 0.4);
    // A pad that has sent no axis event reads as being at rest.
    EXPECT_DOUBLE_EQ(state.gamepad_axis(3, A::LeftY), 0.0);

    state.feed(down(B::North), map);
    // Letting go of everything must cover pad buttons, even one pressed earlier in the same frame.
    state.release_all();
    EXPECT_FALSE(state.is_gamepad_button_pressed(0, B::North));
}

TEST(GamepadBindings, EachDeviceIsErasedOnItsOwn) {
    InputMap map;
    map.add_action("fire");
    map.action_add_event("fire", KeyEvent{Key::F});
    map.action_add_event("fire", MouseButtonEvent{MOUSE_BUTTON_LEFT, true, {}});
    map.action_add_event("fire", down(B::West));
    // Key and mouse bindings form one device group and pads the other, so this leaves two
    // bindings; the opposite erase below removes both of those and keeps the pad button.
    EXPECT_TRUE(map.action_erase_events("fire", BindingDevice::Gamepad));
    EXPECT_EQ(map.action_get_events("fire").size(), 2u);
    map.action_add_event("fire", down(B::West));
    EXPECT_TRUE(map.action_erase_events("fire", BindingDevice::KeyboardMouse));
    EXPECT_EQ(map.action_get_events("fire"), Events{down(B::West)});
    EXPECT_FALSE(map.action_erase_events("nothing", BindingDevice::Gamepad));
    // The text names no pad, since a binding applies to any of them.
    EXPECT_EQ(event_text(down(B::DpadUp)), "Gamepad DpadUp");
}

}  // namespace
}  // namespace engine
