// The names a player reads for bindings: a key by the platform's name for it, a gamepad's face
// and shoulder buttons by their usual letters, the d-pad spelt out, since an arrow alone would
// read as the keyboard's arrow key.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/gamepad.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/key.hpp"

namespace game {

using KeyText = std::function<std::string(engine::Key)>;

std::string pad_button_label(engine::GamepadButton button);

// The first binding of `device` for `action`; empty when it has none (or no such action).
// `key_text` names keys (empty: the engine's names).
std::string binding_label(const engine::InputMap& map, std::string_view action, engine::BindingDevice device,
                          const KeyText& key_text);

}  // namespace game
