/*
 * Compares each polled snapshot with the state last reported for that pad and queues the
 * differences as events. update() feeds buttons and axes through set_button and set_axis, which
 * drop what has not changed; take() then hands the queue over. A pad must be connected before its
 * updates count.
 */
#include "engine/input/gamepad_tracker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/console.hpp"

namespace engine {
namespace {

bool is_trigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

double usable(GamepadAxis axis, double value) {
    // Clamping would let NaN through, so it is caught first; infinities read as rest too.
    if (!std::isfinite(value)) return 0.0;
    if (is_trigger(axis)) return std::clamp(value, 0.0, 1.0);
    value = std::clamp(value, -1.0, 1.0);
    // Values outside the dead zone are not rescaled: 0.19 becomes 0, while 0.2 stays 0.2.
    return std::abs(value) < GamepadTracker::STICK_DEAD_ZONE ? 0.0 : value;
}

// The system's name for a pad is outside text: printable ASCII only, and not too long.
std::string shown_name(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Tested before each character, so a name of exactly 60 stays whole and one of 61 is cut
        // to 60 plus the dots.
        if (out.size() >= GamepadTracker::MAX_NAME) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out.empty() ? std::string("unnamed") : out;
}

}  // namespace

bool GamepadTracker::connect(int id, std::string_view name) {
    if (!is_gamepad_id(id) || pads_[static_cast<std::size_t>(id)].connected) return false;
    pads_[static_cast<std::size_t>(id)] = Pad{};
    pads_[static_cast<std::size_t>(id)].connected = true;
    print("Gamepad ", id, " connected: ", shown_name(name));
    return true;
}

bool GamepadTracker::disconnect(int id) {
    if (!connected(id)) return false;
    Pad& pad = pads_[static_cast<std::size_t>(id)];
    // The events have to be queued before the pad is reset, because they are derived from its held
    // and reported state. The reset then also clears the wait marks that release() sets.
    release(id, pad);
    for (int32_t a = 0; a < GAMEPAD_AXIS_COUNT; ++a) set_axis(id, pad, static_cast<GamepadAxis>(a), 0.0);
    pad = Pad{};
    print("Gamepad ", id, " disconnected");
    return true;
}

bool GamepadTracker::connected(int id) const {
    return is_gamepad_id(id) && pads_[static_cast<std::size_t>(id)].connected;
}

void GamepadTracker::set_button(int id, Pad& pad, GamepadButton button, bool down) {
    const auto b = static_cast<std::size_t>(button);
    // The release was already queued when this mark was set, so the real one only clears the mark
    // and queues nothing.
    if (pad.wait_release[b]) {
        if (!down) pad.wait_release[b] = false;
        return;
    }
    if (pad.held[b] == down) return;
    pad.held[b] = down;
    pending_.push_back(GamepadButtonEvent{id, button, down});
}

void GamepadTracker::set_axis(int id, Pad& pad, GamepadAxis axis, double value) {
    double& reported = pad.reported[static_cast<std::size_t>(axis)];
    const bool at_rest_or_end = value == 0.0 || std::abs(value) == 1.0;
    // Steps are measured from the last reported value, so slow movement adds up: after 0.50, 0.53
    // is skipped and 0.56 is reported. From 0.97, 1.0 is reported despite the small step.
    if (value == reported || (!at_rest_or_end && std::abs(value - reported) < AXIS_STEP)) return;
    reported = value;
    pending_.push_back(GamepadAxisEvent{id, axis, value});
}

void GamepadTracker::update(int id, const GamepadSnapshot& now) {
    if (!connected(id)) return;
    Pad& pad = pads_[static_cast<std::size_t>(id)];
    for (int32_t b = 0; b < GAMEPAD_DIGITAL_BUTTON_COUNT; ++b)
        set_button(id, pad, static_cast<GamepadButton>(b), now.buttons[static_cast<std::size_t>(b)]);
    for (int32_t a = 0; a < GAMEPAD_AXIS_COUNT; ++a) {
        const auto axis = static_cast<GamepadAxis>(a);
        const double value = usable(axis, now.axes[static_cast<std::size_t>(a)]);
        set_axis(id, pad, axis, value);
        if (!is_trigger(axis)) continue;
        const GamepadButton button =
            axis == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
        // A trigger at 0.4 stays down if it was down and up if it was up. A waiting trigger counts
        // as down, so it must fall to 0.3 or lower before its wait ends.
        const bool was =
            pad.held[static_cast<std::size_t>(button)] || pad.wait_release[static_cast<std::size_t>(button)];
        set_button(id, pad, button, was ? value > TRIGGER_RELEASE : value >= TRIGGER_PRESS);
    }
}

void GamepadTracker::release(int id, Pad& pad) {
    for (int32_t b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (!pad.held[i]) continue;
        pad.held[i] = false;
        pad.wait_release[i] = true;
        pending_.push_back(GamepadButtonEvent{id, static_cast<GamepadButton>(b), false});
    }
}

void GamepadTracker::release_all_held() {
    for (int id = 0; id <= MAX_GAMEPAD_ID; ++id)
        if (pads_[static_cast<std::size_t>(id)].connected) release(id, pads_[static_cast<std::size_t>(id)]);
}

void GamepadTracker::take(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace engine
