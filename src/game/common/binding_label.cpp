/*
 * Turns an action's binding on one device into text for the player. The input map is searched in
 * order and the first event of that device decides the answer, worded according to its kind.
 */
#include "game/common/binding_label.hpp"

#include <variant>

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
    // The engine's name serves every button but the d-pad; one without a name shows as "?", so the
    // label is never blank.
    const std::string_view name = engine::gamepad_button_name(button);
    return name.empty() ? std::string("?") : std::string(name);
}

std::string binding_label(const engine::InputMap& map, std::string_view action, engine::BindingDevice device,
                          const KeyText& key_text) {
    if (!map.has_action(action)) return {};
    for (const engine::InputEvent& event : map.action_get_events(action)) {
        if (engine::binding_device(event) != device) continue;
        // An empty std::function throws when called, hence the test before key_text is used.
        if (const auto* key = std::get_if<engine::KeyEvent>(&event))
            return key_text ? key_text(key->key) : std::string(engine::key_name(key->key));
        if (const auto* pad = std::get_if<engine::GamepadButtonEvent>(&event)) return pad_button_label(pad->button);
        return engine::event_text(event);
    }
    return {};
}

}  // namespace game
