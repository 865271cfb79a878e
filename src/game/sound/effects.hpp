// The sound effects of the avatar, as mono sample data: a shot, the power-up release, the death
// the miss, and the combo's milestone. The game varies their pitch as it plays them.
#pragma once

#include <vector>

namespace game::sound {

// Each effect's length; a silent stand-in of the same length keeps the same timing.
inline constexpr double SHOT_SECONDS = 0.2;
inline constexpr double POWER_UP_SECONDS = 1.3;
inline constexpr double DEATH_SECONDS = 1.4;
inline constexpr double ERROR_SECONDS = 0.24;
inline constexpr double MILESTONE_SECONDS = 0.7;

std::vector<float> shot_effect();
std::vector<float> power_up_effect();
std::vector<float> death_effect();
std::vector<float> error_effect();
std::vector<float> milestone_effect();

}  // namespace game::sound
