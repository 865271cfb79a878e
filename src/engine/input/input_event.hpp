// Device-neutral input events; platform back ends translate OS events into these.
#pragma once

#include <string>
#include <variant>

#include "engine/base/math.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/key.hpp"

namespace engine {

// Mouse buttons are numbered, not enumerated, so back ends can pass on extra buttons.
inline constexpr int MOUSE_BUTTON_LEFT = 1;
inline constexpr int MOUSE_BUTTON_RIGHT = 2;
inline constexpr int MOUSE_BUTTON_MIDDLE = 3;
inline constexpr int MOUSE_WHEEL_UP = 4;
inline constexpr int MOUSE_WHEEL_DOWN = 5;
inline constexpr int MOUSE_WHEEL_LEFT = 6;
inline constexpr int MOUSE_WHEEL_RIGHT = 7;
inline constexpr int MOUSE_BUTTON_EXTRA1 = 8;
inline constexpr int MOUSE_BUTTON_EXTRA2 = 9;
inline constexpr int MAX_MOUSE_BUTTON = 32;

// Touch ids run 0..MAX_TOUCH_ID; one id per finger while it is down.
inline constexpr int MAX_TOUCH_ID = 31;

// A physical key going down or up. Echo marks the OS auto-repeat of a held key.
struct KeyEvent {
    Key key = Key::Unknown;
    bool pressed = true;
    bool echo = false;
    bool operator==(const KeyEvent&) const = default;
};

// A mouse button or wheel step; position in the visible area.
struct MouseButtonEvent {
    int button = MOUSE_BUTTON_LEFT;
    bool pressed = true;
    Vec2 position;
    bool operator==(const MouseButtonEvent&) const = default;
};

// The pointer moved to position, by relative since the last motion event.
struct MouseMotionEvent {
    Vec2 position;
    Vec2 relative;
    bool operator==(const MouseMotionEvent&) const = default;
};

enum class TouchPhase { Down, Move, Up };

// One finger touching, moving on or leaving the screen.
struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Down;
    Vec2 position;
    bool operator==(const TouchEvent&) const = default;
};

// One typed character, already in the player's keyboard layout (what a text field inserts, unlike
// the physical keys of KeyEvent). Never a binding, never written to input scripts.
struct CharacterEvent {
    char32_t character = 0;
    bool operator==(const CharacterEvent&) const = default;
};

// A named cue from an input script ("ad banner load"): lets a headless run tell a stand-in for an
// outside service what to do at a given frame. Whoever knows the words takes it; nothing else does.
struct CueEvent {
    std::string text;
    bool operator==(const CueEvent&) const = default;
};

// A gamepad button going down or up on pad `device`. Back ends report changes only: no repeats.
struct GamepadButtonEvent {
    int device = 0;
    GamepadButton button = GamepadButton::South;
    bool pressed = true;
    bool operator==(const GamepadButtonEvent&) const = default;
};

// A stick or trigger of pad `device` moved to value (see GamepadAxis for the ranges).
struct GamepadAxisEvent {
    int device = 0;
    GamepadAxis axis = GamepadAxis::LeftX;
    double value = 0.0;
    bool operator==(const GamepadAxisEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, TouchEvent, CharacterEvent, CueEvent,
                                GamepadButtonEvent, GamepadAxisEvent>;

// Text for menus and logs: "S", "Space", "Left Mouse Button", "Mouse Wheel Up",
// "Mouse Button 8", "Mouse Motion (x, y)", "Touch 0 Down (x, y)", "Typed Character", "Cue ad init",
// "Gamepad A", "Gamepad Axis LeftX 0.5".
std::string event_text(const InputEvent& event);

// Whether the event can serve as a binding: a known key, a mouse button in
// 1..MAX_MOUSE_BUTTON, or a gamepad button. Pressed state, echo, position and pad do not matter.
bool is_bindable(const InputEvent& event);

// Whether event triggers binding: the same physical key (pressed and echo ignored), the same
// mouse button, or the same gamepad button on any pad. A binding that is not bindable matches
// nothing.
bool same_binding(const InputEvent& binding, const InputEvent& event);

// The event reduced to what a binding keeps: key or button, pressed, no echo, no
// position, pad 0. Only meaningful for bindable events; others come back unchanged.
InputEvent binding_of(const InputEvent& event);

// Bindings come from two kinds of device, remapped separately: the keyboard with the mouse, and
// gamepads.
enum class BindingDevice { KeyboardMouse, Gamepad };
BindingDevice binding_device(const InputEvent& event);

}  // namespace engine
