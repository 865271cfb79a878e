/*
 * Runs a Particles2D emitter through 60 Hz frames and checks when particles are born, where they
 * start, how they move and when they die. The fixture puts one emitter in a fresh tree; a test
 * sets it up, steps the tree, then reads the particle pool, the live count or the number of
 * finished signals. Expected values come from frame counts, so 60 steps make one second, and the
 * number of steps taken before a check matters as much as the settings. The last test also calls
 * process() directly to pass time steps the frame helper does not produce.
 */
#include "engine/scene2d/particles2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using test::near;

// Each test gets its own fixture object, so the tree, the emitter and the finished count start
// anew. The fixed seed makes random choices repeatable, and zero gravity means that a test which
// cares about falling has to ask for it.
class ParticlesTest : public ::testing::Test {
protected:
    SceneTree tree;
    Particles2D* emitter = nullptr;
    int finished = 0;

    void SetUp() override {
        emitter = tree.root().emplace_child<Particles2D>();
        emitter->set_seed(42);
        emitter->set_gravity({0, 0});
        emitter->finished.connect([this] { ++finished; });
    }
    void step(int frames = 1) { test::step_frames(tree, frames); }

    // Copies the live particles out of the pool. Dead slots are skipped, so an index here is not a
    // slot index; tests that follow one particle over time read emitter->particles() instead.
    // Counting these copies also checks alive_count() against the alive flags themselves.
    std::vector<Particle> alive() const {
        std::vector<Particle> out;
        for (const Particle& p : emitter->particles())
            if (p.alive) out.push_back(p);
        return out;
    }
};

TEST_F(ParticlesTest, OneShotBurstEmitsEverythingAtOnceAndFinishesOnce) {
    emitter->set_amount(16);
    emitter->set_one_shot(true);
    emitter->set_explosiveness(1.0);
    emitter->set_lifetime(0.5);
    step();
    EXPECT_EQ(emitter->alive_count(), 16);
    EXPECT_EQ(alive().size(), 16u);
    step(28);  // 29 frames: just short of the lifetime
    EXPECT_EQ(emitter->alive_count(), 16);
    EXPECT_EQ(finished, 0);
    step();  // frame 30 = 0.5 s
    EXPECT_EQ(emitter->alive_count(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(emitter->emitting());
    // Two more seconds, four lifetimes, show that a spent one-shot emitter neither fires again nor
    // repeats its signal.
    step(120);
    EXPECT_EQ(emitter->alive_count(), 0);
    EXPECT_EQ(finished, 1);

    // A restart fires another burst and another finished.
    emitter->restart();
    step();
    EXPECT_EQ(emitter->alive_count(), 16);
    // With the step above this makes 31 frames since the restart, one past the 30 that a 0.5 s
    // lifetime takes.
    step(30);
    EXPECT_EQ(finished, 2);
}

TEST_F(ParticlesTest, EmittingOffEmitsNothing) {
    emitter->set_emitting(false);
    emitter->set_amount(32);
    step(120);
    EXPECT_EQ(emitter->alive_count(), 0);
    EXPECT_EQ(alive().size(), 0u);
    EXPECT_EQ(finished, 0);
}

// Turning emission off does not kill what is already in flight. The signal comes once the last
// live particle is gone, even though this emitter is not a one-shot.
TEST_F(ParticlesTest, StoppingLetsTheLiveParticlesFinish) {
    emitter->set_amount(10);
    emitter->set_lifetime(1.0);
    step(30);
    const int before = emitter->alive_count();
    EXPECT_GT(before, 0);
    emitter->set_emitting(false);
    step();
    EXPECT_LE(emitter->alive_count(), before);
    // 61 frames have now passed since emission stopped. A lifetime is 60 frames, so even a
    // particle born just before the stop must be dead.
    step(60);
    EXPECT_EQ(emitter->alive_count(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(ParticlesTest, ContinuousEmissionIsSpreadOverTheLifetime) {
    emitter->set_amount(10);
    emitter->set_lifetime(1.0);
    // One every 0.1 s (every 6 frames), the first at once.
    step(25);
    // 25 frames are 0.417 s, which takes in the births at 0, 0.1, 0.2, 0.3 and 0.4 s. The next
    // check, at 45 frames or 0.75 s, adds those at 0.5, 0.6 and 0.7 s and so finds 8.
    EXPECT_EQ(emitter->alive_count(), 5);
    step(20);
    EXPECT_EQ(emitter->alive_count(), 8);
    step(15);
    // Each dying particle is replaced in the frame it dies: the pool stays full.
    for (int i = 0; i < 120; ++i) {
        step();
        ASSERT_EQ(emitter->alive_count(), 10) << "frame " << 61 + i;
    }
    EXPECT_EQ(emitter->particles().size(), 10u);
    EXPECT_EQ(finished, 0);
}

TEST_F(ParticlesTest, EachSlotIsEmittedOncePerCycle) {
    emitter->set_amount(10);
    emitter->set_lifetime(1.0);
    // Motionless particles at random spots: an emission shows as a particle appearing or jumping.
    emitter->set_emission_shape(EmissionShape::Sphere);
    emitter->set_emission_sphere_radius(10);
    // Every emission time here falls on a frame boundary, where an off-by-one would emit twice.
    std::vector<Particle> last(10);
    int births = 0;
    // Ends at frame 119, or 1.983 s, because the emission due at 2.0 s would open a third cycle
    // and spoil the count of 20.
    for (int frame = 1; frame < 120; ++frame) {
        step();
        for (std::size_t i = 0; i < 10; ++i) {
            const Particle& p = emitter->particles()[i];
            // A slot counts as reborn if it was dead a frame ago or its position changed at all.
            // The exact comparison works because nothing moves these particles between births.
            if (p.alive && (!last[i].alive || !(p.position == last[i].position))) ++births;
            last[i] = p;
        }
    }
    EXPECT_EQ(births, 20);  // two cycles
}

TEST_F(ParticlesTest, RingEmissionPlacesParticlesBetweenItsRadii) {
    struct Case {
        double outer, inner;
    };
    // The cases cover a ring of no width, an ordinary ring, radii given in the wrong order and a
    // negative radius. The limits are taken from the magnitudes: {20, 50} must fill 20 to 50, and
    // {-30, 0} must fill 0 to 30.
    for (const Case c : {Case{50, 50}, Case{50, 20}, Case{20, 50}, Case{-30, 0}}) {
        SCOPED_TRACE(c.outer);
        emitter->set_emission_shape(EmissionShape::Ring);
        emitter->set_emission_ring_radius(c.outer);
        emitter->set_emission_ring_inner_radius(c.inner);
        emitter->set_amount(64);
        emitter->set_explosiveness(1.0);
        emitter->restart();
        step();
        const double lo = std::min(std::abs(c.outer), std::abs(c.inner));
        const double hi = std::max(std::abs(c.outer), std::abs(c.inner));
        ASSERT_EQ(alive().size(), 64u);
        for (const Particle& p : alive()) {
            const double r = p.position.length();
            EXPECT_GE(r, lo - 1e-9);
            EXPECT_LE(r, hi + 1e-9);
        }
        // Leaves the emitter asking for no particles until the next case has set its shape and
        // radii.
        emitter->set_amount(0);
    }
}

TEST_F(ParticlesTest, AnimatedRingRadiusShapesNewParticles) {
    emitter->set_emission_shape(EmissionShape::Ring);
    emitter->set_amount(60);
    emitter->set_lifetime(1.0);  // one particle per frame
    // One entry per pool slot; -1 marks a slot not yet seen alive. Only 30 of the 60 frames in a
    // lifetime are run, so no slot is used twice and one entry is enough.
    std::vector<double> radius_at_birth(60, -1.0);
    for (int frame = 0; frame < 30; ++frame) {
        const double radius = 10.0 + frame;
        // The radii are set before the step, so the particle born in that step must use them.
        // Equal inner and outer radii leave only one distance it can have.
        emitter->set_emission_ring_radius(radius);
        emitter->set_emission_ring_inner_radius(radius);
        step();
        for (std::size_t i = 0; i < emitter->particles().size(); ++i) {
            const Particle& p = emitter->particles()[i];
            if (p.alive && radius_at_birth[i] < 0) {
                radius_at_birth[i] = radius;
                EXPECT_NEAR(p.position.length(), radius, 1e-9) << "particle " << i;
            }
        }
    }
    // Earlier particles kept the radius they were born with.
    EXPECT_NEAR(emitter->particles()[0].position.length(), 10.0, 1e-9);
}

TEST_F(ParticlesTest, MotionFollowsVelocityGravityAndTheEmitter) {
    emitter->set_amount(1);
    emitter->set_one_shot(true);
    emitter->set_explosiveness(1.0);
    emitter->set_direction({0, -1});
    emitter->set_spread(0);
    emitter->set_initial_velocity_min(100);
    emitter->set_initial_velocity_max(100);
    emitter->set_gravity({0, 60});
    emitter->set_position({500, 500});
    emitter->set_rotation_degrees(90);  // turns the direction from up to right
    step(59);
    ASSERT_EQ(alive().size(), 1u);
    step();
    ASSERT_EQ(alive().size(), 0u);  // lifetime 1 s: gone after 60 frames

    emitter->set_lifetime(2.0);
    emitter->restart();
    step(30);
    const Particle& p = emitter->particles()[0];
    ASSERT_TRUE(p.alive);
    // Up, (0, -1), turned by 90 degrees becomes (1, 0), giving 100 along x. Gravity is not turned
    // with the node: 60 * 0.5 s adds 30 along y.
    EXPECT_TRUE(near(p.velocity, {100, 30}, 1e-9));  // 0.5 s of gravity 60
    EXPECT_GT(p.position.x, 500 + 49);
    EXPECT_GT(p.position.y, 500);

    // Global coordinates: moving the emitter leaves live particles where they are.
    const Vec2 before = p.position;
    emitter->set_position({0, 0});
    EXPECT_TRUE(near(emitter->particles()[0].position, before));

    // Local coordinates: particles start at the emitter's origin in its own space.
    emitter->set_local_coords(true);
    emitter->restart();
    step();
    // Velocity is updated before position: after one frame it is -100 + 60/60 = -99, and the
    // particle has moved -99/60 = -1.65. The node's 90 degree turn plays no part in local
    // coordinates, so x stays 0.
    EXPECT_NEAR(emitter->particles()[0].position.y, -100.0 / 60 + 60.0 / 3600, 1e-9);
    EXPECT_NEAR(emitter->particles()[0].position.x, 0.0, 1e-9);
}

TEST_F(ParticlesTest, DampingSlowsParticlesToAStop) {
    emitter->set_amount(1);
    emitter->set_explosiveness(1.0);
    emitter->set_spread(0);
    emitter->set_initial_velocity_min(60);
    emitter->set_initial_velocity_max(60);
    emitter->set_damping(120);
    step(15);
    // 15 frames are 0.25 s, so damping of 120 takes 30 off the speed of 60.
    EXPECT_NEAR(emitter->particles()[0].velocity.x, 60 - 120 * 15.0 / 60, 1e-9);
    step(30);
    // The speed would run out at 0.5 s, frame 30. By frame 45 it must be exactly zero, as damping
    // may stop a particle but not push it backwards.
    EXPECT_EQ(emitter->particles()[0].velocity.x, 0.0);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
    auto configure = [](Particles2D& e, uint64_t seed) {
        e.set_seed(seed);
        e.set_gravity({0, 0});
        e.set_amount(20);
        e.set_emission_shape(EmissionShape::Sphere);
        e.set_emission_sphere_radius(40);
        e.set_spread(180);
        e.set_initial_velocity_min(10);
        e.set_initial_velocity_max(90);
        e.set_scale_min(0.5);
        e.set_scale_max(2.0);
    };
    auto* twin = tree.root().emplace_child<Particles2D>();
    auto* other = tree.root().emplace_child<Particles2D>();
    configure(*emitter, 7);
    configure(*twin, 7);
    configure(*other, 8);
    step(45);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < 20; ++i) {
        const Particle& a = emitter->particles()[i];
        const Particle& b = twin->particles()[i];
        EXPECT_EQ(a.alive, b.alive);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.velocity, b.velocity);
        EXPECT_EQ(a.scale, b.scale);
        if (a.alive) {
            // The farthest a particle can get is the spawn radius of 40 plus the top speed of 90
            // for its whole 1 s life.
            EXPECT_LE(a.position.distance_to(emitter->global_position()), 40 + 90 * 1.0);
            EXPECT_GE(a.scale, 0.5);
            EXPECT_LE(a.scale, 2.0);
        }
        differences += a.position == other->particles()[i].position ? 0 : 1;
    }
    // The bar is well below 20 because at 0.75 s, with a birth every 0.05 s, some slots have not
    // been emitted yet and may match whatever the seed.
    EXPECT_GT(differences, 10u);

    // A fixed seed replays after a restart.
    const Vec2 first = emitter->particles()[0].position;
    emitter->restart();
    step(45);
    EXPECT_EQ(emitter->particles()[0].position, first);
}

TEST_F(ParticlesTest, ColourRampRunsOverTheLifetime) {
    emitter->set_amount(1);
    emitter->set_explosiveness(1.0);
    emitter->set_color({1, 1, 1, 0.5});
    emitter->set_color_ramp({1, 0, 0, 1}, {0, 0, 1, 1});
    step(30);
    // Halfway through a 1 s life the ramp from red to blue stands at (0.5, 0, 0.5, 1). Multiplying
    // by the base colour, whose alpha is 0.5, gives the three values below.
    const Color c = emitter->color_of(emitter->particles()[0]);
    EXPECT_NEAR(c.r, 0.5, 1e-9);
    EXPECT_NEAR(c.b, 0.5, 1e-9);
    EXPECT_NEAR(c.a, 0.5, 1e-9);
}

TEST_F(ParticlesTest, PausedTreeFreezesTheSimulation) {
    emitter->set_amount(10);
    step(10);
    // Copied out, since particles() gives the pool as it is now and would otherwise be compared
    // with itself.
    const std::vector<Particle> before(emitter->particles().begin(), emitter->particles().end());
    tree.set_paused(true);
    step(100);
    ASSERT_EQ(emitter->particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(emitter->particles()[i].position, before[i].position);
}

TEST_F(ParticlesTest, BadSettingsAreIgnoredOrClamped) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    emitter->set_lifetime(0);
    emitter->set_lifetime(-1);
    emitter->set_lifetime(NaN);
    EXPECT_EQ(emitter->lifetime(), 1.0);
    emitter->set_amount(-5);
    EXPECT_EQ(emitter->amount(), 0);
    emitter->set_amount(1 << 30);
    EXPECT_EQ(emitter->amount(), Particles2D::MAX_AMOUNT);
    emitter->set_amount(4);
    emitter->set_explosiveness(7);
    EXPECT_EQ(emitter->explosiveness(), 1.0);
    // Not checked at once, but the count of 4 below depends on it: with explosiveness at 0 only
    // one particle would have been born by frame 5.
    emitter->set_explosiveness(NaN);
    emitter->set_spread(-10);
    EXPECT_EQ(emitter->spread(), 0.0);
    emitter->set_direction({0, 0});  // no direction: emits along +x
    emitter->set_gravity({NaN, 0});
    emitter->set_speed_scale(-1);
    emitter->set_position({NaN, NaN});
    step(5);
    for (const Particle& p : alive()) {
        EXPECT_TRUE(std::isfinite(p.position.x));
        EXPECT_TRUE(std::isfinite(p.position.y));
    }
    EXPECT_EQ(emitter->alive_count(), 4);

    // One frame of many seconds does not loop forever or leave the count wrong.
    emitter->process(1e9);
    EXPECT_EQ(emitter->alive_count(), static_cast<int>(alive().size()));
    // No expectation follows; the call only has to return.
    emitter->process(NaN);
}

}  // namespace
}  // namespace engine
