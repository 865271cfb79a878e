// The red pop-up of a wrong press: what it cost, beside the avatar, in the Bullets container,
// where it animates and frees itself.
#pragma once

#include <cstdint>

namespace engine {
class Node;
class Node2D;
}  // namespace engine

namespace game {

class Player;

// `field` is the play field the avatar stands in; nothing without the avatar's pop-up template.
void add_penalty_popup(const engine::Node2D& field, const Player& who, engine::Node& bullets, int64_t penalty);

}  // namespace game
