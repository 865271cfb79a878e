// Binds the stored gamepad buttons (the default layout where nothing usable is stored) to the
// game's seven actions, in place of their earlier gamepad bindings; key bindings stay.
#pragma once

#include "engine/input/input_map.hpp"

namespace game {

class ConfigFileManager;

void bind_gamepad_buttons(engine::InputMap& map, const ConfigFileManager& config);

}  // namespace game
