// Overlap layers of the avatar and its projectiles. Each sits on a layer of its own, away from the
// default layer and the enemies' own bit, and looks at the enemies' bit alone: none of the three
// ever reports another of them, and the shockwave sees enemies only.
#pragma once

#include <cstdint>

#include "game/actors/enemies/enemy.hpp"

namespace game {

inline constexpr uint32_t ENEMY_LAYER = Enemy::ENEMY_LAYER_BIT;
inline constexpr uint32_t PLAYER_LAYER = 1u << 2;
inline constexpr uint32_t BULLET_LAYER = 1u << 3;
inline constexpr uint32_t SHOCKWAVE_LAYER = 1u << 4;

static_assert((ENEMY_LAYER & (PLAYER_LAYER | BULLET_LAYER | SHOCKWAVE_LAYER | 1u)) == 0,
              "the avatar's layers must stay clear of the enemies' own bit");

}  // namespace game
