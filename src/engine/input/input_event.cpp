/*
 * Gives events a display text and decides which of them can be bound and which trigger a binding.
 * same_binding and binding_of both ask is_bindable first; that leaves keys, mouse buttons and
 * gamepad buttons, so once two are ruled out the third is certain. A new bindable type needs a
 * branch in all three functions.
 */
#include "engine/input/input_event.hpp"

#include <cstdio>

namespace engine {
namespace {

std::string position_text(Vec2 p) {
    char buffer[64];
    // %g keeps six significant digits, so 1234567 shows as 1.23457e+06: fit for reading, not for
    // restoring a position. Two such numbers fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "(%g, %g)", p.x, p.y);
    return buffer;
}

std::string mouse_button_text(int button) {
    switch (button) {
        case MOUSE_BUTTON_LEFT: return "Left Mouse Button";
        case MOUSE_BUTTON_RIGHT: return "Right Mouse Button";
        case MOUSE_BUTTON_MIDDLE: return "Middle Mouse Button";
        case MOUSE_WHEEL_UP: return "Mouse Wheel Up";
        case MOUSE_WHEEL_DOWN: return "Mouse Wheel Down";
        case MOUSE_WHEEL_LEFT: return "Mouse Wheel Left";
        case MOUSE_WHEEL_RIGHT: return "Mouse Wheel Right";
        // The extra buttons 8 and 9 have no name of their own and come out as "Mouse Button 8" and
        // "Mouse Button 9".
        default: return "Mouse Button " + std::to_string(button);
    }
}

std::string_view phase_text(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Down: return "Down";
        case TouchPhase::Move: return "Move";
        case TouchPhase::Up: return "Up";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Whether a key or button went down or up is left out, so both give the same text, as a menu
// showing a binding needs.
struct TextVisitor {
    std::string operator()(const KeyEvent& e) const {
        // A key the back end could not identify still needs something to show.
        if (!is_known_key(e.key)) return "Unknown Key";
        return std::string(key_name(e.key));
    }
    std::string operator()(const MouseButtonEvent& e) const { return mouse_button_text(e.button); }
    std::string operator()(const MouseMotionEvent& e) const {
        return "Mouse Motion " + position_text(e.position);
    }
    std::string operator()(const TouchEvent& e) const {
        return "Touch " + std::to_string(e.id) + " " + std::string(phase_text(e.phase)) + " " +
               position_text(e.position);
    }
    std::string operator()(const CharacterEvent&) const { return "Typed Character"; }
    std::string operator()(const CueEvent& e) const { return "Cue " + e.text; }
    std::string operator()(const GamepadButtonEvent& e) const {
        // The name is empty for a value outside the enum, which would otherwise leave a bare
        // "Gamepad " on screen.
        const std::string_view name = gamepad_button_name(e.button);
        return name.empty() ? "Gamepad Unknown Button" : "Gamepad " + std::string(name);
    }
    std::string operator()(const GamepadAxisEvent& e) const {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " %g", e.value);
        return "Gamepad Axis " + std::string(gamepad_axis_name(e.axis)) + buffer;
    }
};

}  // namespace

std::string event_text(const InputEvent& event) { return std::visit(TextVisitor{}, event); }

bool is_bindable(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return is_known_key(key->key);
    if (const auto* mouse = std::get_if<MouseButtonEvent>(&event)) {
        // Button numbers may come from a back end as they are, so 0 and 33 are turned down here.
        return mouse->button >= 1 && mouse->button <= MAX_MOUSE_BUTTON;
    }
    if (const auto* pad = std::get_if<GamepadButtonEvent>(&event)) return is_gamepad_button(pad->button);
    return false;
}

// The arguments are not interchangeable: only binding is checked for being bindable. That check
// keeps two unknown keys from matching each other.
bool same_binding(const InputEvent& binding, const InputEvent& event) {
    if (!is_bindable(binding)) return false;
    if (const auto* bound_key = std::get_if<KeyEvent>(&binding)) {
        const auto* key = std::get_if<KeyEvent>(&event);
        return key != nullptr && key->key == bound_key->key;
    }
    if (const auto* bound_pad = std::get_if<GamepadButtonEvent>(&binding)) {
        const auto* pad = std::get_if<GamepadButtonEvent>(&event);
        return pad != nullptr && pad->button == bound_pad->button;
    }
    // Cannot throw: a bindable event that is neither key nor gamepad button holds a mouse button.
    // The event itself may be of another type, hence get_if for it.
    const auto& bound_button = std::get<MouseButtonEvent>(binding);
    const auto* button = std::get_if<MouseButtonEvent>(&event);
    return button != nullptr && button->button == bound_button.button;
}

// Events that trigger the same binding reduce to equal values, so the results can be compared with
// ==. Releasing South on pad 3 and pressing it on pad 1 both give South pressed on pad 0.
InputEvent binding_of(const InputEvent& event) {
    if (!is_bindable(event)) return event;
    if (const auto* key = std::get_if<KeyEvent>(&event)) return KeyEvent{key->key, true, false};
    if (const auto* pad = std::get_if<GamepadButtonEvent>(&event)) return GamepadButtonEvent{0, pad->button, true};
    return MouseButtonEvent{std::get<MouseButtonEvent>(event).button, true, {}};
}

// Everything that is not from a gamepad counts as KeyboardMouse, including touches, typed
// characters and cues, so the answer alone does not mean that the event is bindable.
BindingDevice binding_device(const InputEvent& event) {
    const bool pad =
        std::holds_alternative<GamepadButtonEvent>(event) || std::holds_alternative<GamepadAxisEvent>(event);
    return pad ? BindingDevice::Gamepad : BindingDevice::KeyboardMouse;
}

}  // namespace engine
