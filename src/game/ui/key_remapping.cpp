/*
 * Walks through the actions of `order`, binding each to the next accepted press. start() resets
 * the walk, take() and take_gamepad() filter the input, and bind() changes the input map, stores
 * the result and advances `index`, calling stop() after the last action. isEditingDirections gates
 * it all: presses are ignored while it is false, and the list then has no marked row. Labels are
 * only faded in and out, so their texts may be set while they cannot be seen.
 */
#include "game/ui/key_remapping.hpp"

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/focus_manager.hpp"
#include "engine/ui/translation.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

namespace {

std::string action_key(std::string_view action) {
    return "controls_action_" + std::string(action);
}

// Replaces the first occurrence only; a text without the marker is left as it is.
void replace_once(std::string& text, std::string_view marker, const std::string& with) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), with);
}

}  // namespace

KeyRemapping::KeyRemapping(Services& services) : VBoxContainer("Remapping"), services_(services) {
    set_separation(4.0);
    wrapped(add_text(*this, "Press", "controls_press"), SMALL_TEXT);
    action_ = wrapped(add_text(*this, "Action", action_key(order[0]), "TitleLabel"), ACTION_TEXT);
    confirmed_ = wrapped(add_text(*this, "Confirmed", ""), SMALL_TEXT);
    // The confirmation is put together from texts already translated, so it must not be looked up
    // again as a key.
    confirmed_->set_auto_translate(false);
    confirmed_->set_theme_type_variation("RecordLabel");
    previous_caption_ = wrapped(add_text(*this, "PreviousCaption", "controls_previously"), SMALL_TEXT);
    previous_ = wrapped(add_text(*this, "Previous", action_key(order[0])), SMALL_TEXT);
    list_ = emplace_child<BindingList>(order);
    wrapped(add_text(*this, "CancelHint", "controls_cancel_hint"), SMALL_TEXT);
    show_clash(false);
    show_confirmed(false);
}

engine::Label* KeyRemapping::wrapped(engine::Label* label, int font_size) {
    label->set_autowrap(true);
    label->set_font_size_override(font_size);
    return label;
}

void KeyRemapping::show_confirmed(bool on) {
    confirmed_->set_opacity(on ? 1.0 : 0.0);
}

// Reads the new binding back from the input map, so the map and last_binding_ must both be up to
// date before the call. It also needs the node to be in a tree.
std::string KeyRemapping::confirmation(std::size_t row) const {
    const engine::TranslationServer& tr = tree()->system<engine::TranslationServer>();
    const auto* pad = std::get_if<engine::GamepadButtonEvent>(&last_binding_);
    const engine::BindingDevice device = pad ? engine::BindingDevice::Gamepad : engine::BindingDevice::KeyboardMouse;
    std::string text = tr.tr("controls_just_set");
    replace_once(text, "{key}", binding_label(tree()->input_map(), order[row], device, services_.key_label));
    replace_once(text, "{action}", tr.tr(action_key(order[row])));
    return text;
}

void KeyRemapping::refresh_list() {
    if (tree()) list_->refresh(tree()->input_map(), services_.key_label);
    // After the last action `index` is 7, past the end; stop() clears the flag before it
    // refreshes, so that value is never marked.
    list_->mark(isEditingDirections ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt);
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
    show_confirmed(false);
    show_current();
    refresh_list();
    // The arrows and the d-pad are bindable: they must not move the focus meanwhile.
    if (tree()) tree()->system<engine::FocusManager>().hold_navigation(true);
}

void KeyRemapping::stop() {
    isEditingDirections = false;
    if (RemapHints* hints = hints_.get()) hints->hide_all();
    if (tree()) tree()->system<engine::FocusManager>().hold_navigation(false);
    refresh_list();
}

void KeyRemapping::show_current() {
    action_->set_text(action_key(order[static_cast<std::size_t>(index)]));
}

bool KeyRemapping::take(const engine::KeyEvent& key) {
    if (!isEditingDirections || !key.pressed || key.echo) return false;
    // Only the key itself goes into the binding, not the other fields of this press. The result is
    // false both for an ignored press and for a binding that was not the last.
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
    // The lookup has to come before the map is changed: afterwards the current action would itself
    // be among those that answer to the binding. The first match from `order` is kept, and that
    // action keeps its binding.
    for (const std::string& other : map.actions_for(binding))
        for (std::string_view o : order)
            if (other == o && before.empty()) before = other;
    // Only events of the same device are erased, so setting a key leaves the action's gamepad
    // button alone.
    map.action_erase_events(action, engine::binding_device(binding));
    map.action_add_event(action, binding);
    // Without a config the binding still works, but is not stored.
    if (services_.config) {
        if (const auto* pad = std::get_if<engine::GamepadButtonEvent>(&binding))
            services_.config->save_gamepad_binding(action, pad->button);
        else
            services_.config->save_keybinding(action, binding);
    }

    // Pressing the key that the action already has finds the action itself in `before`, which is
    // no clash.
    show_clash(!before.empty() && before != action);
    if (!before.empty()) previous_->set_text(action_key(before));
    last_binding_ = binding;
    const std::string said = confirmation(static_cast<std::size_t>(index));
    confirmed_->set_text(said);
    show_confirmed(true);
    // Emitted before the increment, so listeners get the position of the action just bound: 0 for
    // TOP_LEFT, 6 for POWERUP.
    bound.emit(index);
    ++index;
    if (RemapHints* hints = hints_.get()) {
        hints->hide_label(static_cast<std::size_t>(index - 1));
        hints->show_label(static_cast<std::size_t>(index));
    }
    // Binding POWERUP moves `index` from 6 to 7, the size of `order`, which ends the walk and
    // returns true.
    if (index < static_cast<int>(order.size())) {
        show_current();
        refresh_list();
        return false;
    }
    // The screen closes with the last key: the confirmation stays over the arena a moment.
    if (RemapHints* hints = hints_.get()) hints->confirm(said);
    stop();
    return true;
}

}  // namespace game
