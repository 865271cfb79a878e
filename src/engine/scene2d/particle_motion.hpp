// ParticleMotion: how a particle moves and ages in one step, for one particle (emission) and for
// a whole block of the pool (the frame's aging, several particles at a time where all live on).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"
#include "engine/scene2d/particle_pool.hpp"

namespace engine {

struct ParticleMotion {
    Vec2 gravity{};
    double damping = 0.0;  // speed lost per second; 0 for none

    // Gravity, then damping, then the move.
    void advance(double& px, double& py, double& vx, double& vy, double dt) const {
        vx += gravity.x * dt;
        vy += gravity.y * dt;
        if (damping > 0.0) {
            // A plain square root: hypot's guard against overflow costs several times more, and no
            // particle is that fast.
            const double speed = std::sqrt(vx * vx + vy * vy);
            if (speed > 0.0) {
                const double k = std::max(speed - damping * dt, 0.0) / speed;
                vx *= k;
                vy *= k;
            }
        }
        px += vx * dt;
        py += vy * dt;
    }

    // Ages every live particle of the block by dt: one whose age reaches its lifetime dies, the
    // others advance. Returns how many died. Up to `widest` particles (4 or 1) are stepped at once,
    // as the processor allows; both give the same bits (tests run each).
    int age_block(const ParticlePool::Columns& block, double dt, int widest = 4) const;
};

}  // namespace engine
