// The name a player reads for a gamepad button: the face and shoulder buttons by their usual
// letters, the d-pad spelt out, since an arrow alone would read as the keyboard's arrow key.
#pragma once

#include <string>

#include "engine/input/gamepad.hpp"

namespace game {

std::string pad_button_label(engine::GamepadButton button);

}  // namespace game
