// The gamepad's default layout. The left hand's d-pad and the right hand's face buttons mirror
// each other as the two columns of lanes do: up, outward and down are the top, middle and bottom
// lanes (d-pad up, left, down; Y, B, A). The right shoulder fires the power-up, where a finger
// rests. In the menus the d-pad or left stick moves, A chooses, B goes back and Start pauses;
// during a run only Start pauses, since A and B are lanes there.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/input/gamepad.hpp"

namespace game {

struct GamepadDefault {
    std::string_view action;
    engine::GamepadButton button;
};

inline constexpr std::array<GamepadDefault, 7> GAMEPAD_DEFAULTS = {{
    {"TOP_LEFT", engine::GamepadButton::DpadUp},
    {"MID_LEFT", engine::GamepadButton::DpadLeft},
    {"BOT_LEFT", engine::GamepadButton::DpadDown},
    {"BOT_RIGHT", engine::GamepadButton::South},
    {"MID_RIGHT", engine::GamepadButton::East},
    {"TOP_RIGHT", engine::GamepadButton::North},
    {"POWERUP", engine::GamepadButton::RightShoulder},
}};

// Pauses and resumes a run, leaves key remapping, goes back in the menus; never bound to a lane.
inline constexpr engine::GamepadButton GAMEPAD_CANCEL = engine::GamepadButton::Start;
// Goes back in the menus and on the pause screen (the action "ui_back"), but is a lane in play.
inline constexpr engine::GamepadButton GAMEPAD_BACK = engine::GamepadButton::East;

inline std::optional<engine::GamepadButton> default_gamepad_button(std::string_view action) {
    for (const GamepadDefault& d : GAMEPAD_DEFAULTS)
        if (d.action == action) return d.button;
    return std::nullopt;
}

}  // namespace game
