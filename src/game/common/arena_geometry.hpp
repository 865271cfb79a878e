// Where the arenas sit: at the centre of the visible area moved 40 pixels down. The arena art and
// the arena layout share it.
#pragma once

#include "engine/base/math.hpp"

namespace game {

inline engine::Vec2 arena_placement(engine::Vec2 visible_size) {
    return visible_size / 2.0 + engine::Vec2{0.0, 40.0};
}

}  // namespace game
