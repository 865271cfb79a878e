#include "engine/scene2d/particle_motion.hpp"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LK_PARTICLES_AVX 1  // four at a time where the processor has AVX, checked when run
#endif

#include "engine/core/scene_tree_timer.hpp"

namespace engine {

namespace {

// One step of a block, as locals the compiler knows nothing else writes to (a store to `alive`
// could otherwise be a store to anything).
template <bool Damped>
struct BlockStep {
    double* __restrict px;
    double* __restrict py;
    double* __restrict vx;
    double* __restrict vy;
    double* __restrict age;
    const double* __restrict lifetime;
    uint8_t* __restrict alive;
    std::size_t n;
    ParticleMotion motion;
    double dt;

    // The straightforward step of slot i; true when it died.
    bool one(std::size_t i) {
        if (!alive[i]) return false;
        age[i] += dt;
        if (age[i] >= lifetime[i] - TIME_EPSILON) {
            alive[i] = 0;
            return true;
        }
        motion.advance(px[i], py[i], vx[i], vy[i], dt);
        return false;
    }

#if defined(LK_PARTICLES_AVX)
    // Four slots at a time while all four live on this step: advance() lane by lane, rounding as
    // it does (no fused operations). A slot that does not goes alone. Leaves i where fewer than
    // four are left.
    __attribute__((target("avx"))) int quads(std::size_t& i) {
        int died = 0;
        const __m256d step = _mm256_set1_pd(dt), margin = _mm256_set1_pd(TIME_EPSILON);
        const __m256d fall_x = _mm256_set1_pd(motion.gravity.x * dt), fall_y = _mm256_set1_pd(motion.gravity.y * dt);
        const __m256d slow = _mm256_set1_pd(motion.damping * dt);
        const __m256d zero = _mm256_setzero_pd(), one_each = _mm256_set1_pd(1.0);
        while (i + 3 < n) {
            if ((alive[i] & alive[i + 1] & alive[i + 2] & alive[i + 3]) == 0) {
                died += one(i);
                ++i;
                continue;
            }
            const __m256d aged = _mm256_add_pd(_mm256_loadu_pd(age + i), step);
            const __m256d last = _mm256_sub_pd(_mm256_loadu_pd(lifetime + i), margin);
            if (_mm256_movemask_pd(_mm256_cmp_pd(aged, last, _CMP_GE_OQ)) != 0) {
                died += one(i);
                ++i;
                continue;
            }
            _mm256_storeu_pd(age + i, aged);
            __m256d x = _mm256_add_pd(_mm256_loadu_pd(vx + i), fall_x);
            __m256d y = _mm256_add_pd(_mm256_loadu_pd(vy + i), fall_y);
            if constexpr (Damped) {
                const __m256d speed = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)));
                // std::max(speed - slow, 0.0): the second operand wins ties of zeros, as std::max's first does.
                const __m256d left = _mm256_max_pd(zero, _mm256_sub_pd(speed, slow));
                // Unchanged (times one) where the particle stands still.
                const __m256d moving = _mm256_cmp_pd(speed, zero, _CMP_GT_OQ);
                const __m256d k =
                    _mm256_or_pd(_mm256_and_pd(moving, _mm256_div_pd(left, speed)), _mm256_andnot_pd(moving, one_each));
                x = _mm256_mul_pd(x, k);
                y = _mm256_mul_pd(y, k);
            }
            _mm256_storeu_pd(vx + i, x);
            _mm256_storeu_pd(vy + i, y);
            _mm256_storeu_pd(px + i, _mm256_add_pd(_mm256_loadu_pd(px + i), _mm256_mul_pd(x, step)));
            _mm256_storeu_pd(py + i, _mm256_add_pd(_mm256_loadu_pd(py + i), _mm256_mul_pd(y, step)));
            i += 4;
        }
        return died;
    }
#endif

    int run([[maybe_unused]] int widest) {
        int died = 0;
        std::size_t i = 0;
#if defined(LK_PARTICLES_AVX)
        static const bool avx = __builtin_cpu_supports("avx");
        if (widest >= 4 && avx) died += quads(i);
#endif
        for (; i < n; ++i) died += one(i);
        return died;
    }
};

template <bool Damped>
int age_columns(const ParticlePool::Columns& c, const ParticleMotion& motion, double dt, int widest) {
    BlockStep<Damped> block{c.position_x, c.position_y, c.velocity_x, c.velocity_y, c.age,
                            c.lifetime,   c.alive,      c.size,       motion,       dt};
    return block.run(widest);
}

}  // namespace

int ParticleMotion::age_block(const ParticlePool::Columns& block, double dt, int widest) const {
    return damping > 0.0 ? age_columns<true>(block, *this, dt, widest) : age_columns<false>(block, *this, dt, widest);
}

}  // namespace engine
