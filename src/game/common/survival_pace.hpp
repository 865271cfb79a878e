// The survival pace: where a run starts and where the ramp tops out, and the curve between.
#pragma once

namespace game {

inline constexpr int SURVIVAL_BASE_SPEED = 500;
inline constexpr double SURVIVAL_TOP_SPEED = 2000.0;
inline constexpr double SURVIVAL_BASE_INTERVAL = 0.5;
inline constexpr double SURVIVAL_INTERVAL_RANGE = 0.4;  // down to 0.1 s
inline constexpr double SURVIVAL_CURVE_EXPONENT = 0.7;

}  // namespace game
