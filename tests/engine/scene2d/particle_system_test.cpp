/*
 * Runs particle emitters inside a scene tree next to twins that step themselves, and requires both
 * to hold the same particles after every frame. Twins share a seed and settings and get the same
 * restarts, toggles and resizes, so a difference can only come from how they are stepped. Two
 * smaller tests cover the bookkeeping underneath: which tree's system lists an emitter, and
 * whether the pool's blocks stay apart as they are handed out and returned.
 */
#include "engine/scene2d/particle_system.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene2d/particle_pool.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "particle_reference.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

// Position and velocity are compared as bytes, so 0.0 and -0.0 differ there. Scale, age and
// lifetime are compared by value.
bool same_bits(const Particle& a, const Particle& b) {
    return a.alive == b.alive && std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.velocity, &b.velocity, sizeof a.velocity) == 0 && a.scale == b.scale && a.age == b.age &&
           a.lifetime == b.lifetime;
}

// An emitter in the tree, stepped by the tree (the system ages, the walk emits), beside a twin
// outside any tree stepped by calling process() itself whenever the tree would run the first.
struct Pair {
    Particles2D* pooled = nullptr;           // in the tree, or held in `detached`
    std::unique_ptr<Node> detached;          // the pooled emitter while out of the tree
    std::unique_ptr<Particles2D> reference;  // never in a tree
    // Raised by the finished handlers, which hold the address of this Pair. The Pair therefore
    // must not move in memory and must outlive the pooled emitter.
    int pooled_finished = 0;
    int reference_finished = 0;
};

// Some settings take a second draw only when the first one asks for it. Twins come out equal
// because each call gets its own generator started from the same seed, so both make the same draws
// in the same order.
void configure(Particles2D& e, Random& pick, uint64_t seed) {
    e.set_seed(seed);
    e.set_amount(static_cast<int>(pick.randi_range(0, 40)));
    e.set_lifetime(pick.randf_range(0.05, 1.5));
    e.set_explosiveness(pick.randf() < 0.5 ? 1.0 : pick.randf());
    e.set_randomness(pick.randf());
    e.set_one_shot(pick.randf() < 0.4);
    e.set_emitting(pick.randf() < 0.7);
    e.set_initial_velocity_min(pick.randf_range(0.0, 50.0));
    e.set_initial_velocity_max(pick.randf_range(50.0, 200.0));
    e.set_damping(pick.randf() < 0.5 ? 0.0 : pick.randf_range(0.0, 300.0));
    e.set_gravity({0.0, pick.randf_range(-100.0, 500.0)});
    e.set_speed_scale(pick.randf() < 0.8 ? 1.0 : pick.randf_range(0.0, 2.0));
    e.set_emission_shape(static_cast<EmissionShape>(pick.randi_range(0, 4)));
    e.set_emission_ring_radius(pick.randf_range(0.0, 100.0));
    e.set_local_coords(pick.randf() < 0.5);
    e.set_position({pick.randf_range(-50.0, 50.0), pick.randf_range(-50.0, 50.0)});
}

// Random spawns, frees, re-parents (to other containers and out of the tree), pauses, process
// mode changes, restarts and resizes; after every frame both twins hold the same particles, bit
// for bit, and have reported finishing as often, and every particle that was not emitted again
// that frame is where the plain step per particle puts it.
TEST(ParticleSystemTest, PooledEmittersMatchEmittersSteppingThemselves) {
    for (uint64_t run = 1; run <= 12; ++run) {
        SCOPED_TRACE(run);
        // Seeded from the run number, so a failing run can be repeated alone with the same events.
        Random pick(run * 7919);
        SceneTree tree;
        // Plain containers: their children's transforms start from the identity, as the twins' do.
        std::vector<Node*> containers;
        for (int i = 0; i < 3; ++i) containers.push_back(tree.root().emplace_child<Node>("Box"));
        // Held by pointer so that growing or erasing the vector never moves a Pair the handlers
        // point to.
        std::vector<std::unique_ptr<Pair>> pairs;
        // Leaves about a million seeds for each run. A run spawns at most 4 + 400 pairs, so no
        // seed comes up in two runs.
        uint64_t next_seed = run << 20;

        auto spawn = [&] {
            auto pair = std::make_unique<Pair>();
            const uint64_t seed = ++next_seed;
            pair->reference = std::make_unique<Particles2D>();
            // Separate from `pick`, so the number of settings drawn does not shift the random
            // events that follow.
            Random settings_a(seed), settings_b(seed);
            configure(*pair->reference, settings_a, seed);
            auto pooled = std::make_unique<Particles2D>();
            configure(*pooled, settings_b, seed);
            Pair* raw = pair.get();
            pooled->finished.connect([raw] { ++raw->pooled_finished; });
            pair->reference->finished.connect([raw] { ++raw->reference_finished; });
            pair->pooled = containers[pick.randi_range(0, 2)]->add(std::move(pooled));
            pairs.push_back(std::move(pair));
        };
        for (int i = 0; i < 4; ++i) spawn();

        for (int frame = 0; frame < 400; ++frame) {
            const double roll = pick.randf();
            if (roll < 0.06) {
                spawn();
            } else if (roll < 0.10 && !pairs.empty()) {
                // The branch needs its check for an empty list: size() - 1 is unsigned and would
                // wrap round to a huge upper bound.
                const std::size_t i = static_cast<std::size_t>(pick.randi_range(0, pairs.size() - 1));
                Pair& p = *pairs[i];
                // The returned owner is dropped at once, which destroys the emitter while the Pair
                // its handler points to still exists. A detached emitter goes with the Pair
                // instead.
                if (!p.detached) p.pooled->parent()->remove_child(p.pooled);
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (roll < 0.16 && !pairs.empty()) {
                Pair& p = *pairs[static_cast<std::size_t>(pick.randi_range(0, pairs.size() - 1))];
                if (p.detached) {
                    containers[pick.randi_range(0, 2)]->add_child(std::move(p.detached));
                } else if (pick.randf() < 0.3) {
                    p.detached = p.pooled->parent()->remove_child(p.pooled);
                } else {
                    // Passing false keeps the local transform untouched. Working out a new one
                    // could round it away from the twin's, which never moves.
                    p.pooled->reparent(containers[pick.randi_range(0, 2)], false);
                }
            } else if (roll < 0.19) {
                tree.set_paused(!tree.paused());
            } else if (roll < 0.24) {
                containers[pick.randi_range(0, 2)]->set_process_mode(static_cast<ProcessMode>(pick.randi_range(0, 3)));
            } else if (roll < 0.30 && !pairs.empty()) {
                Pair& p = *pairs[static_cast<std::size_t>(pick.randi_range(0, pairs.size() - 1))];
                const double what = pick.randf();
                if (what < 0.4) {
                    // Changes go to both twins even when the pair is detached or paused, since
                    // they must also agree while standing still.
                    p.pooled->restart();
                    p.reference->restart();
                } else if (what < 0.7) {
                    const bool on = !p.pooled->emitting();
                    p.pooled->set_emitting(on);
                    p.reference->set_emitting(on);
                } else {
                    const int amount = static_cast<int>(pick.randi_range(0, 40));
                    p.pooled->set_amount(amount);
                    p.reference->set_amount(amount);
                }
            }

            std::vector<bool> runs;
            std::vector<std::vector<Particle>> before;
            for (const auto& p : pairs) {
                // Asked after this frame's random change and before the step, so the twin runs
                // exactly when the tree is about to run its emitter. Pausing, process modes and
                // detaching all come in here.
                runs.push_back(!p->detached && p->pooled->can_process());
                // Copies the particles, because the step is about to change them and the plain
                // step below needs their old state.
                before.emplace_back(p->pooled->particles().begin(), p->pooled->particles().end());
            }
            tree.step(test::FRAME);
            for (std::size_t i = 0; i < pairs.size(); ++i)
                if (runs[i]) pairs[i]->reference->process(test::FRAME);

            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const Particles2D& e = *pairs[i]->pooled;
                const double dt = test::FRAME * e.speed_scale();
                // Emitters that did not run, or ran with a speed scale of 0, have no step to
                // check. The comparison of twins below still covers them.
                if (!runs[i] || dt == 0.0) continue;
                for (std::size_t k = 0; k < before[i].size(); ++k) {
                    // Slots that were dead have no old particle to follow; one filled this frame
                    // is checked against the twin only.
                    if (!before[i][k].alive) continue;
                    Particle plain = before[i][k];
                    test::plain_step(plain, e.gravity(), e.damping(), dt);
                    // A particle that dies and is not replaced must match too, with its age raised
                    // and its position unchanged, as the plain step leaves it. A living one whose
                    // age differs from the plain result can only be a new emission, so it must be
                    // younger.
                    const Particle now = e.particles()[k];
                    // A slot emitted again this frame starts over: it lives, younger.
                    if (now.alive && now.age != plain.age)
                        ASSERT_LT(now.age, plain.age) << "frame " << frame << " slot " << k;
                    else
                        ASSERT_TRUE(same_bits(now, plain)) << "frame " << frame << " slot " << k;
                }
            }
            for (const auto& p : pairs) {
                ASSERT_EQ(p->pooled->alive_count(), p->reference->alive_count()) << "frame " << frame;
                ASSERT_EQ(p->pooled_finished, p->reference_finished) << "frame " << frame;
                const auto a = p->pooled->particles();
                const auto b = p->reference->particles();
                // Fatal on purpose: the loop below indexes both by a's size.
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t k = 0; k < a.size(); ++k)
                    ASSERT_TRUE(same_bits(a[k], b[k])) << "frame " << frame << " slot " << k;
            }
        }
        // The pairs are destroyed before the tree, as they were declared after it. Taking the
        // emitters out first means none is left in the tree with a handler pointing to a dead
        // Pair.
        for (auto& p : pairs)
            if (!p->detached) p->pooled->parent()->remove_child(p->pooled);
    }
}

// Only emitters with live particles are on a system's list: on with the first, off with the
// last, and with the emitter as it moves between trees.
TEST(ParticleSystemTest, EmittersWithLiveParticlesAreListedByTheirTreesSystem) {
    SceneTree a, b;
    auto* e = a.root().emplace_child<Particles2D>();
    e->set_seed(1);
    e->set_amount(4);
    e->set_one_shot(true);
    e->set_explosiveness(1.0);
    e->set_lifetime(0.5);
    EXPECT_EQ(a.system<ParticleSystem>().live_emitter_count(), 0u);
    // With explosiveness at 1 the first frame already emits, which is what puts the emitter on the
    // list.
    test::step_frames(a, 1);
    EXPECT_EQ(a.system<ParticleSystem>().live_emitter_count(), 1u);
    e->reparent(&b.root());
    EXPECT_EQ(a.system<ParticleSystem>().live_emitter_count(), 0u);
    EXPECT_EQ(b.system<ParticleSystem>().live_emitter_count(), 1u);
    // With the frame spent in the first tree this makes 30, enough for the 0.5 second lifetime to
    // run out. One shot keeps a new cycle from starting.
    test::step_frames(b, 29);
    EXPECT_EQ(e->alive_count(), 0);
    EXPECT_EQ(b.system<ParticleSystem>().live_emitter_count(), 0u);
    e->restart();
    test::step_frames(b, 1);
    EXPECT_EQ(b.system<ParticleSystem>().live_emitter_count(), 1u);
    // Removed while its particles are still alive, so it is leaving the tree and not the last
    // death that must take it off the list.
    b.root().remove_child(e);
    EXPECT_EQ(b.system<ParticleSystem>().live_emitter_count(), 0u);
}

// Blocks are reused, never shared: every emitter's particles stay its own while others come
// and go and change size.
TEST(ParticlePoolTest, BlocksAreReusedAndNeverOverlap) {
    ParticlePool pool;
    Random pick(5);
    std::vector<ParticlePool::Block> held;
    // The value written to each held block, at the same index as in `held`; both lists are erased
    // together to keep them in step.
    std::vector<double> marks;
    for (int round = 0; round < 2000; ++round) {
        if (!held.empty() && pick.randf() < 0.45) {
            const std::size_t i = static_cast<std::size_t>(pick.randi_range(0, held.size() - 1));
            const ParticlePool::Columns c = pool.columns(held[i]);
            // Each block carries the number of the round that acquired it, so no two share a mark.
            // Had a later block overlapped this one, its number would show up here.
            for (std::size_t k = 0; k < c.size; ++k) ASSERT_EQ(c.age[k], marks[i]);
            pool.release(held[i]);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
            marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            const ParticlePool::Block b = pool.acquire(static_cast<uint32_t>(pick.randi_range(0, 30)));
            const ParticlePool::Columns c = pool.columns(b);
            for (std::size_t k = 0; k < c.size; ++k) {
                // A reused block must come back with every slot dead, whatever its last holder
                // left in it.
                ASSERT_FALSE(c[k].alive);
                c.age[k] = round;
            }
            held.push_back(b);
            marks.push_back(round);
        }
    }
    std::size_t in_use = 0;
    for (const auto& b : held) in_use += b.size;
    // Counts exactly the sizes asked for, so a block that was rounded up, lost or released twice
    // would break the sum.
    EXPECT_EQ(pool.capacity() - pool.free_slots(), in_use);
    for (const auto& b : held) pool.release(b);
    // Once the last block is back, the pool keeps no slots at all, not merely free ones.
    EXPECT_EQ(pool.capacity(), 0u);
}

}  // namespace
}  // namespace engine
