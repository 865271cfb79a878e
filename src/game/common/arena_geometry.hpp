// Where the arenas sit: at the centre of the visible area moved 40 pixels down. The arena art and
// the arena layout share it.
#pragma once

#include "engine/base/math.hpp"

namespace game {

inline engine::Vec2 arena_placement(engine::Vec2 visible_size) {
    return visible_size / 2.0 + engine::Vec2{0.0, 40.0};
}

// How far a lane's portal reaches around its spawn point, in world pixels: the dark field's
// portal with its standing stones, the castle's gate.
inline constexpr engine::Vec2 PORTAL_REACH{130.0, 110.0};

// A portal as seen through the avatar's camera, standing at the visible centre at `zoom`.
inline engine::Rect2 portal_on_screen(engine::Vec2 spawn, engine::Vec2 visible_size, double zoom) {
    const engine::Vec2 centre = visible_size / 2.0;
    const engine::Vec2 at = centre + (spawn - centre) * zoom;
    return {at - PORTAL_REACH * zoom, PORTAL_REACH * (2.0 * zoom)};
}

}  // namespace game
