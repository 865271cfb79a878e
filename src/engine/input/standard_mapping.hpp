// The browser's standard gamepad mapping (buttons 0..16: A, B, X, Y, LB, RB, LT, RT, Back, Start,
// LS, RS, d-pad up, down, left, right, Guide; axes 0..3: left x, left y, right x, right y) as a
// snapshot. Pure, so it is tested without a browser.
#pragma once

#include <span>

#include "engine/input/gamepad_tracker.hpp"

namespace engine {

// button_values: each button's value 0..1 (1 for a pressed digital button). Missing entries
// read as released or at rest; extra ones are ignored.
GamepadSnapshot snapshot_from_standard_mapping(std::span<const double> axes, std::span<const double> button_values);

}  // namespace engine
