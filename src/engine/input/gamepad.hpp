// Gamepad buttons and axes in the standard layout (a face-button diamond, two shoulders, two
// triggers, two sticks, a d-pad, Back/Start/Guide), with stable text names for files and scripts.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Face buttons are named by their place in the diamond's usual lettering: A south, B east,
// X west, Y north. The triggers are buttons here (pressed past half way); their travel is also
// reported as an axis. Values are not stable across versions; store gamepad_button_name().
//
//   button         name         button         name
//   South          "A"          DpadUp         "DpadUp"
//   East           "B"          DpadRight      "DpadRight"
//   West           "X"          DpadDown       "DpadDown"
//   North          "Y"          DpadLeft       "DpadLeft"
//   LeftShoulder   "LB"         LeftTrigger    "LT"
//   RightShoulder  "RB"         RightTrigger   "RT"
//   Back           "Back"       LeftStick      "LS" (the stick pressed in)
//   Start          "Start"      RightStick     "RS"
//   Guide          "Guide"
enum class GamepadButton : int32_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    Guide,
    LeftStick,
    RightStick,
    DpadUp,
    DpadRight,
    DpadDown,
    DpadLeft,
    LeftTrigger,
    RightTrigger,
};

inline constexpr int32_t GAMEPAD_BUTTON_COUNT = static_cast<int32_t>(GamepadButton::RightTrigger) + 1;
// The buttons a pad reports as on or off; the two triggers after them come from their axes.
inline constexpr int32_t GAMEPAD_DIGITAL_BUTTON_COUNT = static_cast<int32_t>(GamepadButton::DpadLeft) + 1;

// Sticks run -1..1 (y grows downward, as on screen); triggers 0 (released) to 1.
//   LeftX "LeftX", LeftY "LeftY", RightX "RightX", RightY "RightY", LeftTrigger "LT", RightTrigger "RT"
enum class GamepadAxis : int32_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

inline constexpr int32_t GAMEPAD_AXIS_COUNT = static_cast<int32_t>(GamepadAxis::RightTrigger) + 1;

// Pads are numbered 0..MAX_GAMEPAD_ID, one number per connected pad.
inline constexpr int MAX_GAMEPAD_ID = 15;

constexpr bool is_gamepad_button(GamepadButton b) {
    const auto v = static_cast<int32_t>(b);
    return v >= 0 && v < GAMEPAD_BUTTON_COUNT;
}
constexpr bool is_gamepad_axis(GamepadAxis a) {
    const auto v = static_cast<int32_t>(a);
    return v >= 0 && v < GAMEPAD_AXIS_COUNT;
}
constexpr bool is_gamepad_id(int id) {
    return id >= 0 && id <= MAX_GAMEPAD_ID;
}

// "" for values outside the enum.
std::string_view gamepad_button_name(GamepadButton button);
std::string_view gamepad_axis_name(GamepadAxis axis);
// Case-insensitive, surrounding whitespace ignored; false (out untouched) for any other text.
bool gamepad_button_from_name(std::string_view name, GamepadButton& out);
bool gamepad_axis_from_name(std::string_view name, GamepadAxis& out);

}  // namespace engine
