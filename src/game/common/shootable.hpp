// What the projectiles see of an enemy they reach: they kill it, and the shockwave throws its
// burst against its walking direction. Projectiles and enemies know each other only through this.
#pragma once

#include "engine/base/math.hpp"

namespace game {

class Shootable {
public:
    virtual ~Shootable() = default;
    // Kills and scores it. `shot_direction` tilts the burst up or down (-1 to 1).
    virtual void die(double shot_direction) = 0;
    virtual engine::Vec2 walking_direction() const = 0;
};

// What the avatar sets on a bullet it fires: the unit vector it flies along.
class Aimable {
public:
    virtual ~Aimable() = default;
    virtual void aim(engine::Vec2 direction) = 0;
};

}  // namespace game
