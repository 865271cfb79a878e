/*
 * Turns the browser's button and axis arrays into a GamepadSnapshot, using a table for the buttons
 * and position for the axes.
 */
#include "engine/input/standard_mapping.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

using B = GamepadButton;

// Standard-mapping button index to the engine's button.
constexpr std::array<GamepadButton, 17> BUTTON_AT = {
    B::South,       B::East,         B::West,     B::North,     B::LeftShoulder, B::RightShoulder,
    B::LeftTrigger, B::RightTrigger, B::Back,     B::Start,     B::LeftStick,    B::RightStick,
    B::DpadUp,      B::DpadDown,     B::DpadLeft, B::DpadRight, B::Guide,
};

}  // namespace

GamepadSnapshot snapshot_from_standard_mapping(std::span<const double> axes, std::span<const double> button_values) {
    GamepadSnapshot s;
    for (std::size_t i = 0; i < button_values.size() && i < BUTTON_AT.size(); ++i) {
        // An infinite or NaN value counts as released.
        const double v = std::isfinite(button_values[i]) ? button_values[i] : 0.0;
        const GamepadButton b = BUTTON_AT[i];
        // Triggers keep their analog value as axes, so 0.3 stays 0.3; other buttons become a yes
        // or no at 0.5.
        if (b == B::LeftTrigger)
            s.axes[static_cast<std::size_t>(GamepadAxis::LeftTrigger)] = v;
        else if (b == B::RightTrigger)
            s.axes[static_cast<std::size_t>(GamepadAxis::RightTrigger)] = v;
        else
            s.buttons[static_cast<std::size_t>(b)] = v >= 0.5;
    }
    // Copied by index, so the snapshot's first four axes must keep the browser's order.
    for (std::size_t i = 0; i < axes.size() && i < 4; ++i) s.axes[i] = axes[i];
    return s;
}

}  // namespace engine
