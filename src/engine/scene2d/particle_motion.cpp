#include "engine/scene2d/particle_motion.hpp"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/scene_tree_timer.hpp"

namespace engine {

namespace {

#if defined(__SSE2__)
// Two particles at once where both live on this step: advance() lane by lane, rounding as it does.
// Returns false, changing nothing, when either dies.
inline bool age_pair(double* px, double* py, double* vx, double* vy, double* age, const double* lifetime,
                     const __m128d step, const __m128d fall_x, const __m128d fall_y, const __m128d slow, bool damped) {
    const __m128d aged = _mm_add_pd(_mm_loadu_pd(age), step);
    const __m128d last = _mm_sub_pd(_mm_loadu_pd(lifetime), _mm_set1_pd(TIME_EPSILON));
    if (_mm_movemask_pd(_mm_cmpge_pd(aged, last)) != 0) return false;
    _mm_storeu_pd(age, aged);
    __m128d x = _mm_add_pd(_mm_loadu_pd(vx), fall_x);
    __m128d y = _mm_add_pd(_mm_loadu_pd(vy), fall_y);
    if (damped) {
        const __m128d zero = _mm_setzero_pd();
        const __m128d speed = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)));
        // std::max(speed - slow, 0.0): the second operand wins ties of zeros, as std::max's first does.
        const __m128d left = _mm_max_pd(zero, _mm_sub_pd(speed, slow));
        // Unchanged (times one) where the particle stands still.
        const __m128d moving = _mm_cmpgt_pd(speed, zero);
        const __m128d k =
            _mm_or_pd(_mm_and_pd(moving, _mm_div_pd(left, speed)), _mm_andnot_pd(moving, _mm_set1_pd(1.0)));
        x = _mm_mul_pd(x, k);
        y = _mm_mul_pd(y, k);
    }
    _mm_storeu_pd(vx, x);
    _mm_storeu_pd(vy, y);
    _mm_storeu_pd(px, _mm_add_pd(_mm_loadu_pd(px), _mm_mul_pd(x, step)));
    _mm_storeu_pd(py, _mm_add_pd(_mm_loadu_pd(py), _mm_mul_pd(y, step)));
    return true;
}
#endif

}  // namespace

int ParticleMotion::age_block(const ParticlePool::Columns& block, double dt) const {
    // Local copies the compiler knows nothing else writes to (stores to `alive` could be to anything).
    double* __restrict px = block.position_x;
    double* __restrict py = block.position_y;
    double* __restrict vx = block.velocity_x;
    double* __restrict vy = block.velocity_y;
    double* __restrict age = block.age;
    const double* __restrict lifetime = block.lifetime;
    uint8_t* __restrict alive = block.alive;
    const std::size_t n = block.size;
    const ParticleMotion motion = *this;
    int died = 0;

#if defined(__SSE2__)
    const __m128d step = _mm_set1_pd(dt), slow = _mm_set1_pd(damping * dt);
    const __m128d fall_x = _mm_set1_pd(gravity.x * dt), fall_y = _mm_set1_pd(gravity.y * dt);
    const bool damped = damping > 0.0;
#endif
    for (std::size_t i = 0; i < n;) {
#if defined(__SSE2__)
        // A pair that both live on takes the packed path; otherwise the first goes alone.
        if (i + 1 < n && (alive[i] & alive[i + 1]) &&
            age_pair(px + i, py + i, vx + i, vy + i, age + i, lifetime + i, step, fall_x, fall_y, slow, damped)) {
            i += 2;
            continue;
        }
#endif
        if (alive[i]) {
            age[i] += dt;
            if (age[i] >= lifetime[i] - TIME_EPSILON) {
                alive[i] = 0;
                ++died;
            } else {
                motion.advance(px[i], py[i], vx[i], vy[i], dt);
            }
        }
        ++i;
    }
    return died;
}

}  // namespace engine
