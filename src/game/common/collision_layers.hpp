// Overlap layers of the enemies, the avatar and its projectiles. Enemies sit on the default layer
// and on a bit of their own; the others each sit on a layer of their own and look at the enemies'
// bit alone: none of the three ever reports another of them, and the shockwave sees enemies only.
#pragma once

#include <cstdint>

namespace game {

inline constexpr uint32_t ENEMY_LAYER = 1u << 1;
inline constexpr uint32_t PLAYER_LAYER = 1u << 2;
inline constexpr uint32_t BULLET_LAYER = 1u << 3;
inline constexpr uint32_t SHOCKWAVE_LAYER = 1u << 4;

static_assert((ENEMY_LAYER & (PLAYER_LAYER | BULLET_LAYER | SHOCKWAVE_LAYER | 1u)) == 0,
              "the avatar's layers must stay clear of the enemies' own bit");

}  // namespace game
