/*
 * Tracks which keys, buttons and actions are down and in which frame an action changed. feed()
 * checks an event against the stored device state, then turns a press into hold() on the actions
 * the map names and a release into let_go() on all known actions. An action is down while at least
 * one source holds it, and its frames are stamped only when that changes. The "just" queries
 * compare these stamps with frame_, so begin_frame() has to come before the frame's events are
 * fed.
 */
#include "engine/input/input_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Further out than any resting stick drifts.
constexpr double DEVICE_AXIS_PUSH = 0.5;

}  // namespace

void InputState::begin_frame(uint64_t frame) {
    frame_ = frame;
}

// Only the first source to hold an action counts as a press: with a key and a pad button on one
// action, the second joins held but does not stamp a new pressed_frame.
void InputState::hold(ActionState& state, Source source) {
    if (std::find(state.held.begin(), state.held.end(), source) != state.held.end()) return;
    if (state.held.empty()) {
        state.pressed_frame = frame_;
        any_pressed_frame_ = frame_;
    }
    state.held.push_back(source);
}

void InputState::let_go(ActionState& state, Source source) {
    const auto removed = std::erase(state.held, source);
    // Testing removed keeps an action this source did not hold from being stamped as released,
    // since let_go_everywhere() passes every action through here.
    if (removed > 0 && state.held.empty()) state.released_frame = frame_;
}

// Goes over all actions rather than asking the map, so a source lets go of its actions even if its
// binding was changed while it was down.
void InputState::let_go_everywhere(Source source) {
    for (auto& [name, state] : actions_) let_go(state, source);
}

void InputState::feed(const InputEvent& event, const InputMap& map) {
    Source source;
    bool pressed = false;
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (key->echo || !is_known_key(key->key)) return;
        bool& down = keys_[static_cast<std::size_t>(key->key)];
        // A repeat of the known state is dropped, so two presses in a row count once.
        if (down == key->pressed) return;
        down = key->pressed;
        source = {Source::Kind::Key, static_cast<int32_t>(key->key)};
        pressed = key->pressed;
    } else if (const auto* mouse = std::get_if<MouseButtonEvent>(&event)) {
        if (mouse->button < 1 || mouse->button > MAX_MOUSE_BUTTON) return;
        bool& down = buttons_[static_cast<std::size_t>(mouse->button)];
        if (down == mouse->pressed) return;
        down = mouse->pressed;
        source = {Source::Kind::MouseButton, mouse->button};
        pressed = mouse->pressed;
    } else if (const auto* pad = std::get_if<GamepadButtonEvent>(&event)) {
        if (!is_gamepad_id(pad->device) || !is_gamepad_button(pad->button)) return;
        const auto button = static_cast<int32_t>(pad->button);
        bool& down = pads_[static_cast<std::size_t>(pad->device)][static_cast<std::size_t>(button)];
        if (down == pad->pressed) return;
        down = pad->pressed;
        // Each pad's buttons are sources of their own: two pads may hold the same action.
        source = {Source::Kind::GamepadButton, pad->device * GAMEPAD_BUTTON_COUNT + button};
        pressed = pad->pressed;
    } else if (const auto* axis = std::get_if<GamepadAxisEvent>(&event)) {
        if (!is_gamepad_id(axis->device) || !is_gamepad_axis(axis->axis)) return;
        AxisValue& v = axes_[static_cast<std::size_t>(axis->device)][static_cast<std::size_t>(axis->axis)];
        // before is the value from the last event of this axis, not from the last frame: 0.2
        // followed by 0.7 leaves before at 0.2, even within one frame.
        v.before = v.now;
        v.now = axis->value;
        if (std::abs(axis->value) >= DEVICE_AXIS_PUSH) last_device_ = BindingDevice::Gamepad;
        return;
    } else {
        return;
    }

    if (!pressed) {
        let_go_everywhere(source);
        return;
    }
    // Set on presses only, and before the map is asked, so a button bound to no action counts too.
    last_device_ = source.kind == Source::Kind::GamepadButton ? BindingDevice::Gamepad : BindingDevice::KeyboardMouse;
    map.for_each_action_for(event, [&](const std::string& action) {
        auto it = actions_.find(action);
        if (it == actions_.end()) it = actions_.emplace(action, ActionState{}).first;
        hold(it->second, source);
    });
}

void InputState::action_press(std::string_view action) {
    auto it = actions_.find(action);
    if (it == actions_.end()) it = actions_.emplace(std::string(action), ActionState{}).first;
    // Direct calls share one source: two action_press() calls are ended by one action_release(),
    // while a key holding the same action still keeps it down.
    hold(it->second, Source{Source::Kind::Direct, 0});
}

void InputState::action_release(std::string_view action) {
    auto it = actions_.find(action);
    if (it != actions_.end()) let_go(it->second, Source{Source::Kind::Direct, 0});
}

const InputState::ActionState* InputState::find(std::string_view action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

bool InputState::is_action_pressed(std::string_view action) const {
    const ActionState* state = find(action);
    return state != nullptr && !state->held.empty();
}

// Stays true for the whole frame even if the action was let go again in it, so a quick tap is not
// lost.
bool InputState::is_action_just_pressed(std::string_view action) const {
    const ActionState* state = find(action);
    return state != nullptr && state->pressed_frame == frame_;
}

bool InputState::is_action_just_released(std::string_view action) const {
    const ActionState* state = find(action);
    return state != nullptr && state->released_frame == frame_;
}

bool InputState::is_key_pressed(Key key) const {
    return is_known_key(key) && keys_[static_cast<std::size_t>(key)];
}

bool InputState::is_mouse_button_pressed(int button) const {
    return button >= 1 && button <= MAX_MOUSE_BUTTON && buttons_[static_cast<std::size_t>(button)];
}

bool InputState::is_gamepad_button_pressed(int device, GamepadButton button) const {
    return is_gamepad_id(device) && is_gamepad_button(button) &&
           pads_[static_cast<std::size_t>(device)][static_cast<std::size_t>(button)];
}

double InputState::gamepad_axis(int device, GamepadAxis axis) const {
    if (!is_gamepad_id(device) || !is_gamepad_axis(axis)) return 0.0;
    return axes_[static_cast<std::size_t>(device)][static_cast<std::size_t>(axis)].now;
}

double InputState::gamepad_axis_before(int device, GamepadAxis axis) const {
    if (!is_gamepad_id(device) || !is_gamepad_axis(axis)) return 0.0;
    return axes_[static_cast<std::size_t>(device)][static_cast<std::size_t>(axis)].before;
}

void InputState::release_all() {
    for (auto& [name, state] : actions_) {
        if (state.held.empty()) continue;
        state.held.clear();
        state.released_frame = frame_;
    }
    // Clearing the device state as well makes feed() ignore the late release of a button that was
    // still down and take its next press as new.
    keys_.fill(false);
    buttons_.fill(false);
    for (auto& pad : pads_) pad.fill(false);
}

}  // namespace engine
