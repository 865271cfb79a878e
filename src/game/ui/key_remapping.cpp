#include "game/ui/key_remapping.hpp"

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/focus_manager.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

namespace {

std::string action_key(std::string_view action) {
    return "controls_action_" + std::string(action);
}

}  // namespace

KeyRemapping::KeyRemapping(Services& services) : VBoxContainer("Remapping"), services_(services) {
    set_separation(8.0);
    add_text(*this, "Press", "controls_press");
    action_ = add_text(*this, "Action", action_key(order[0]), "TitleLabel");
    add_space(*this, "PreviousSpace", 8.0);
    previous_caption_ = add_text(*this, "PreviousCaption", "controls_previously");
    previous_ = add_text(*this, "Previous", action_key(order[0]));
    add_space(*this, "CancelSpace", 8.0);
    add_text(*this, "CancelHint", "controls_cancel_hint");
    show_clash(false);
}

// Faded rather than hidden, so the column keeps its height and nothing jumps.
void KeyRemapping::show_clash(bool on) {
    previous_caption_->set_opacity(on ? 1.0 : 0.0);
    previous_->set_opacity(on ? 1.0 : 0.0);
}

void KeyRemapping::start() {
    if (RemapHints* hints = hints_.get()) {
        hints->hide_all();
        hints->show_label(0);
    }
    isEditingDirections = true;
    index = 0;
    show_clash(false);
    show_current();
    // The arrows and the d-pad are bindable: they must not move the focus meanwhile.
    if (tree()) tree()->system<engine::FocusManager>().hold_navigation(true);
}

void KeyRemapping::stop() {
    isEditingDirections = false;
    if (RemapHints* hints = hints_.get()) hints->hide_all();
    if (tree()) tree()->system<engine::FocusManager>().hold_navigation(false);
}

void KeyRemapping::show_current() {
    action_->set_text(action_key(order[static_cast<std::size_t>(index)]));
}

bool KeyRemapping::take(const engine::KeyEvent& key) {
    if (!isEditingDirections || !key.pressed || key.echo) return false;
    return bind(engine::KeyEvent{key.key});
}

bool KeyRemapping::take_gamepad(const engine::GamepadButtonEvent& pad) {
    if (!isEditingDirections || !pad.pressed) return false;
    return bind(engine::binding_of(pad));
}

bool KeyRemapping::bind(const engine::InputEvent& binding) {
    const std::string action(order[static_cast<std::size_t>(index)]);
    engine::InputMap& map = tree()->input_map();
    // Only the game's own actions count as a clash, not the menu's.
    std::string before;
    for (const std::string& other : map.actions_for(binding))
        for (std::string_view o : order)
            if (other == o && before.empty()) before = other;
    map.action_erase_events(action, engine::binding_device(binding));
    map.action_add_event(action, binding);
    if (services_.config) {
        if (const auto* pad = std::get_if<engine::GamepadButtonEvent>(&binding))
            services_.config->save_gamepad_binding(action, pad->button);
        else
            services_.config->save_keybinding(action, binding);
    }

    show_clash(!before.empty() && before != action);
    if (!before.empty()) previous_->set_text(action_key(before));
    bound.emit(index);
    ++index;
    if (RemapHints* hints = hints_.get()) {
        hints->hide_label(static_cast<std::size_t>(index - 1));
        hints->show_label(static_cast<std::size_t>(index));
    }
    if (index < static_cast<int>(order.size())) {
        show_current();
        return false;
    }
    stop();
    return true;
}

}  // namespace game
