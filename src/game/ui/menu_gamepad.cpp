// The menu layer's answer to gamepad buttons; moving and choosing are the focus manager's.
#include "engine/core/scene_tree.hpp"
#include "game/ui/menu.hpp"

namespace game {

bool Menu::_on_gamepad_button(const engine::GamepadButtonEvent& pad) {
    const engine::InputMap& map = tree()->input_map();
    const bool cancel = map.action_has_event("ui_cancel", pad);
    // While remapping every button belongs to the remapping, the cancel button excepted.
    if (remapping_->isEditingDirections) {
        if (pad.pressed && (cancel || remapping_->take_gamepad(pad))) _on_back_controls_pressed();
        return true;
    }
    if (!pad.pressed) return false;
    // In play the back button is a lane; only the cancel button pauses.
    const bool in_play = world_ && world_->run_clock_running() && !world_->is_zooming() && !world_->is_paused();
    if (cancel || (!in_play && map.action_has_event("ui_back", pad))) return _on_cancel();
    return false;
}

}  // namespace game
