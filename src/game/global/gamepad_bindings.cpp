/*
 * Walks the stored bindings and gives each action the input map knows its stored button.
 */
#include "game/global/gamepad_bindings.hpp"

#include "game/global/config_file_manager.hpp"

namespace game {

void bind_gamepad_buttons(engine::InputMap& map, const ConfigFileManager& config) {
    for (const auto& [action, button] : config.load_gamepad_bindings()) {
        if (!map.has_action(action)) continue;
        // Erasing comes first; afterwards it would take the new event too.
        map.action_erase_events(action, engine::BindingDevice::Gamepad);
        map.action_add_event(action, engine::GamepadButtonEvent{0, button, true});
    }
}

}  // namespace game
