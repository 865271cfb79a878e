// The sound effects of the avatar, as mono sample data: a shot, the power-up release, the death
// and the miss. The game varies their pitch as it plays them.
#pragma once

#include <vector>

namespace game::sound {

std::vector<float> shot_effect();
std::vector<float> power_up_effect();
std::vector<float> death_effect();
std::vector<float> error_effect();

}  // namespace game::sound
