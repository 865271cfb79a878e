#include "engine/scene2d/particle_motion.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene2d/particle_pool.hpp"
#include "particle_reference.hpp"

namespace engine {
namespace {

// The plain step over records.
struct Reference {
    Vec2 gravity;
    double damping;

    int age(std::vector<Particle>& particles, double dt) const {
        int died = 0;
        for (Particle& p : particles) died += test::plain_step(p, gravity, damping, dt) ? 1 : 0;
        return died;
    }
};

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult same(const Particle& a, const Particle& b) {
    if (a.alive == b.alive && same_bits(a.position.x, b.position.x) && same_bits(a.position.y, b.position.y) &&
        same_bits(a.velocity.x, b.velocity.x) && same_bits(a.velocity.y, b.velocity.y) && same_bits(a.scale, b.scale) &&
        same_bits(a.age, b.age) && same_bits(a.lifetime, b.lifetime))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pooled (" << a.position.x << ", " << a.position.y << ") v ("
                                         << a.velocity.x << ", " << a.velocity.y << ") age " << a.age << " alive "
                                         << a.alive << "; reference (" << b.position.x << ", " << b.position.y
                                         << ") v (" << b.velocity.x << ", " << b.velocity.y << ") age " << b.age
                                         << " alive " << b.alive;
}

void put(const ParticlePool::Columns& c, std::size_t i, const Particle& p) {
    c.position_x[i] = p.position.x;
    c.position_y[i] = p.position.y;
    c.velocity_x[i] = p.velocity.x;
    c.velocity_y[i] = p.velocity.y;
    c.scale[i] = p.scale;
    c.age[i] = p.age;
    c.lifetime[i] = p.lifetime;
    c.alive[i] = p.alive ? 1 : 0;
}

// A particle as emitters make them, with the awkward cases among them: standing still, signed
// zeros, a lifetime that ends within the epsilon of a step, slower than the damping takes off.
Particle random_particle(Random& pick, double dt) {
    Particle p;
    p.alive = pick.randf() < 0.85;
    p.position = {pick.randf_range(-500.0, 500.0), pick.randf_range(-500.0, 500.0)};
    const double roll = pick.randf();
    if (roll < 0.1)
        p.velocity = {0.0, 0.0};
    else if (roll < 0.15)
        p.velocity = {-0.0, 0.0};
    else if (roll < 0.25)
        p.velocity = {pick.randf_range(-2.0, 2.0), 0.0};
    else
        p.velocity = {pick.randf_range(-700.0, 700.0), pick.randf_range(-700.0, 700.0)};
    p.scale = pick.randf_range(0.5, 2.0);
    p.lifetime = pick.randf_range(0.05, 1.5);
    p.age = pick.randf() < 0.1 ? p.lifetime - dt * pick.randf_range(0.0, 2.0) : pick.randf_range(0.0, p.lifetime);
    return p;
}

// Random blocks of every size, with and without damping and gravity, stepped many times while
// slots die and are emitted again: the pooled columns hold what the records do, bit for bit, and
// both count the same deaths, at each width of step.
TEST(ParticleMotionTest, AgingABlockMatchesStepsOneParticleAtATime) {
    ParticlePool pool;
    for (uint64_t run = 1; run <= 90; ++run) {
        const int widest = run % 2 == 0 ? 4 : 1;
        SCOPED_TRACE(::testing::Message() << "run " << run << ", " << widest << " at a time");
        Random pick(run * 104729);
        const uint32_t size = static_cast<uint32_t>(pick.randi_range(0, 37));
        const double damping_roll = pick.randf();
        const Reference reference{
            {pick.randf() < 0.3 ? 0.0 : pick.randf_range(-300.0, 300.0), pick.randf_range(-1100.0, 1100.0)},
            damping_roll < 0.4 ? 0.0 : (damping_roll < 0.8 ? pick.randf_range(1.0, 300.0) : 1e6)};
        const ParticleMotion motion{reference.gravity, reference.damping};

        const ParticlePool::Block block = pool.acquire(size);
        const ParticlePool::Columns c = pool.columns(block);
        std::vector<Particle> records(size);
        for (std::size_t i = 0; i < size; ++i) {
            records[i] = random_particle(pick, 1.0 / 60.0);
            put(c, i, records[i]);
        }
        for (int frame = 0; frame < 120; ++frame) {
            const double dt = pick.randf() < 0.1 ? pick.randf_range(1e-6, 0.2) : 1.0 / 60.0;
            ASSERT_EQ(motion.age_block(c, dt, widest), reference.age(records, dt)) << "frame " << frame;
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_TRUE(same(c[i], records[i])) << "frame " << frame << " slot " << i;
            // Emissions into dead slots, as an emitter makes them.
            for (std::size_t i = 0; i < size; ++i) {
                if (records[i].alive || pick.randf() > 0.2) continue;
                records[i] = random_particle(pick, dt);
                records[i].alive = true;
                put(c, i, records[i]);
            }
        }
        pool.release(block);
    }
}

// Emission moves a new particle on by the time it has already lived with the same step.
TEST(ParticleMotionTest, AdvanceIsOneStepOfTheBlock) {
    ParticlePool pool;
    const ParticleMotion motion{{30.0, 980.0}, 250.0};
    const ParticlePool::Block block = pool.acquire(1);
    const ParticlePool::Columns c = pool.columns(block);
    put(c, 0, Particle{{5.0, -3.0}, {400.0, -120.0}, 1.0, 0.1, 1.0, true});
    double px = 5.0, py = -3.0, vx = 400.0, vy = -120.0;
    motion.advance(px, py, vx, vy, 0.25);
    EXPECT_EQ(motion.age_block(c, 0.25), 0);
    EXPECT_TRUE(same_bits(c.position_x[0], px) && same_bits(c.position_y[0], py));
    EXPECT_TRUE(same_bits(c.velocity_x[0], vx) && same_bits(c.velocity_y[0], vy));
    EXPECT_TRUE(same_bits(c.age[0], 0.1 + 0.25));
    pool.release(block);
}

}  // namespace
}  // namespace engine
