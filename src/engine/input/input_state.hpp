// Which actions and keys are held, and which changed in the current frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/input_map.hpp"

namespace engine {

// Per-frame input state. The owner calls begin_frame() once per frame, then feeds
// that frame's events; queries answer for the frame last begun. An action is held
// while any of its sources is: a bound key, a bound mouse button, or a direct
// action_press(). Just-pressed and just-released are frame stamps rather than
// flags, so a press and release inside one frame still shows as both.
class InputState {
public:
    void begin_frame(uint64_t frame);
    uint64_t frame() const { return frame_; }

    // Key, mouse-button and gamepad-button events press or release every action they match in
    // map. Echo events, repeated presses of a held input, and releases of inputs that are not
    // held change nothing; motion, touch and gamepad axes are not handled here.
    void feed(const InputEvent& event, const InputMap& map);

    // A direct hold for touch zones and bots; it begins in the current frame. The
    // release drops only this hold: a bound key that is still down keeps the action.
    void action_press(std::string_view action);
    void action_release(std::string_view action);

    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    // Whether any action was just pressed: what a per-frame check of several actions asks first.
    bool any_action_just_pressed() const { return any_pressed_frame_ == frame_; }

    bool is_key_pressed(Key key) const;
    bool is_mouse_button_pressed(int button) const;
    bool is_gamepad_button_pressed(int device, GamepadButton button) const;
    // An axis' value after the last event fed for it, and its value before that event (so a
    // reader of the event can tell a crossing from a move). 0 for pads never heard of.
    double gamepad_axis(int device, GamepadAxis axis) const;
    double gamepad_axis_before(int device, GamepadAxis axis) const;

    // The device of the last press fed (a stick pushed well out counts for the pad): what the
    // player plays with now. The keyboard until anything else is pressed.
    BindingDevice last_device() const { return last_device_; }

    // Lets go of everything, e.g. on focus loss, when the releases will never come.
    // Held actions become just-released; nothing becomes just-pressed.
    void release_all();

private:
    // What holds an action down.
    struct Source {
        enum class Kind { Key, MouseButton, GamepadButton, Direct };
        Kind kind = Kind::Direct;
        int32_t code = 0;
        bool operator==(const Source&) const = default;
    };

    struct ActionState {
        std::vector<Source> held;
        std::optional<uint64_t> pressed_frame;
        std::optional<uint64_t> released_frame;
    };

    void hold(ActionState& state, Source source);
    void let_go(ActionState& state, Source source);
    // Let go of source in every action, not just those the map binds now: the map
    // may have changed since the press, and a key must never stay stuck.
    void let_go_everywhere(Source source);
    const ActionState* find(std::string_view action) const;

    std::map<std::string, ActionState, std::less<>> actions_;
    std::array<bool, KEY_COUNT> keys_{};
    std::array<bool, MAX_MOUSE_BUTTON + 1> buttons_{};
    std::array<std::array<bool, GAMEPAD_BUTTON_COUNT>, MAX_GAMEPAD_ID + 1> pads_{};
    struct AxisValue {
        double now = 0.0;
        double before = 0.0;
    };
    std::array<std::array<AxisValue, GAMEPAD_AXIS_COUNT>, MAX_GAMEPAD_ID + 1> axes_{};
    uint64_t frame_ = 0;
    std::optional<uint64_t> any_pressed_frame_;
    BindingDevice last_device_ = BindingDevice::KeyboardMouse;
};

}  // namespace engine
