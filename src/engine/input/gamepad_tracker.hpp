// GamepadTracker: turns the pad states a back end polls once a frame into input events, the same
// for every back end: a button event for each change, triggers as buttons with hysteresis, sticks
// with a dead zone, axis events only for changes worth reporting. It keeps which pads are
// connected, says so on the console, and lets go of what a pad held when it goes away.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

// One pad as read in one poll, in the standard layout.
struct GamepadSnapshot {
    std::array<bool, GAMEPAD_DIGITAL_BUTTON_COUNT> buttons{};
    // Sticks -1..1, y downward; triggers 0..1. Values outside are clamped, NaN reads as rest.
    std::array<double, GAMEPAD_AXIS_COUNT> axes{};

    GamepadSnapshot& press(GamepadButton b) {
        if (static_cast<int32_t>(b) < GAMEPAD_DIGITAL_BUTTON_COUNT) buttons[static_cast<std::size_t>(b)] = true;
        if (b == GamepadButton::LeftTrigger) axes[static_cast<std::size_t>(GamepadAxis::LeftTrigger)] = 1.0;
        if (b == GamepadButton::RightTrigger) axes[static_cast<std::size_t>(GamepadAxis::RightTrigger)] = 1.0;
        return *this;
    }
    GamepadSnapshot& axis(GamepadAxis a, double value) {
        axes[static_cast<std::size_t>(a)] = value;
        return *this;
    }
};

class GamepadTracker {
public:
    // A trigger is down from this far and up again below the release point, so a finger resting
    // near the middle does not chatter.
    static constexpr double TRIGGER_PRESS = 0.5;
    static constexpr double TRIGGER_RELEASE = 0.3;
    // Sticks rarely rest at exactly 0.
    static constexpr double STICK_DEAD_ZONE = 0.2;
    // Smaller moves of an axis are not reported (reaching rest or an end always is).
    static constexpr double AXIS_STEP = 0.05;
    static constexpr std::size_t MAX_NAME = 60;

    // True when the pad was not connected yet; then a console line names it.
    bool connect(int id, std::string_view name);
    // Releases the pad's held buttons and brings its axes to rest (queued events), with a console
    // line. False when it was not connected.
    bool disconnect(int id);
    bool connected(int id) const;
    // Queues what changed since the pad's last state. Pads not connected are ignored.
    void update(int id, const GamepadSnapshot& now);
    // Releases every held button of every pad (focus loss). A button still down afterwards stays
    // silent until it has been let go, so coming back does not press it again.
    void release_all_held();

    // Appends the queued events to out and empties the queue.
    void take(std::vector<InputEvent>& out);

private:
    struct Pad {
        bool connected = false;
        std::array<bool, GAMEPAD_BUTTON_COUNT> held{};
        std::array<bool, GAMEPAD_BUTTON_COUNT> wait_release{};
        std::array<double, GAMEPAD_AXIS_COUNT> reported{};
    };

    void set_button(int id, Pad& pad, GamepadButton button, bool down);
    void set_axis(int id, Pad& pad, GamepadAxis axis, double value);
    void release(int id, Pad& pad);

    std::array<Pad, MAX_GAMEPAD_ID + 1> pads_{};
    std::vector<InputEvent> pending_;
};

}  // namespace engine
