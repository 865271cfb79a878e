// The plain particle step, one record at a time, that the pooled and packed paths are checked
// against.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree_timer.hpp"
#include "engine/scene2d/particle_pool.hpp"

namespace engine::test {

// One step of `p` by dt under `gravity` and `damping`; returns whether it died.
inline bool plain_step(Particle& p, Vec2 gravity, double damping, double dt) {
    if (!p.alive) return false;
    p.age += dt;
    if (p.age >= p.lifetime - TIME_EPSILON) {
        p.alive = false;
        return true;
    }
    p.velocity += gravity * dt;
    if (damping > 0.0) {
        const double speed = std::sqrt(p.velocity.length_squared());
        if (speed > 0.0) p.velocity *= std::max(speed - damping * dt, 0.0) / speed;
    }
    p.position += p.velocity * dt;
    return false;
}

}  // namespace engine::test
