/*
 * Gives a gamepad button its readable name, with the four d-pad directions worded here and the
 * rest taken from the engine.
 */
#include "game/common/pad_button_label.hpp"

namespace game {

std::string pad_button_label(engine::GamepadButton button) {
    switch (button) {
        case engine::GamepadButton::DpadUp:
            return "D-pad Up";
        case engine::GamepadButton::DpadRight:
            return "D-pad Right";
        case engine::GamepadButton::DpadDown:
            return "D-pad Down";
        case engine::GamepadButton::DpadLeft:
            return "D-pad Left";
        default:
            break;
    }
    const std::string_view name = engine::gamepad_button_name(button);
    // An empty engine name becomes "?", so a prompt built from this always has something to show.
    return name.empty() ? std::string("?") : std::string(name);
}

}  // namespace game
