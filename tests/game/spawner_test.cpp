/*
 * Checks when enemies appear, which kind and lane they take and what they are given on creation.
 * Most tests build a SpawnField and drive its spawner in one of two ways: _spawn_stage gathers
 * frame times until the interval has passed, while spawn_next_enemy skips the timing and works
 * through the current pattern. Speeds and intervals reach the spawner through the global state or
 * a settings file, which has to be written before the services boot. The last test runs a booted
 * game through its countdown instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/actors/enemies/enemy.hpp"
#include "game/global/global.hpp"
#include "game/levels/resource_cache.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/spawner.hpp"
#include "game/levels/tutorial_slot.hpp"
#include "game/levels/world.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// The spawner on its own: the game's services and templates (not booted), a field with its enemy
// container and an avatar standing in it, the lanes' points and a counting clock.
struct SpawnField {
    explicit SpawnField(std::string_view mode, std::string settings = {}) : booted(boot(h, settings)) {
        h.services().global->mode = mode_of(mode).value();
        avatar->set_position({576.0, 324.0});
        spawner.set_field(field, *enemies_node, clock, avatar_handle);
        spawner.set_all_patterns();
        // Enemies are added only while this clock is processing; with it stopped, spawn_next_enemy
        // gets no further than choosing a pattern.
        clock.set_process(true);
    }
    std::size_t enemies() const { return enemies_node->child_count(); }
    Enemy* enemy(std::size_t i) const { return dynamic_cast<Enemy*>(enemies_node->child(i)); }
    // Frames of `delta` until the first spawn; 0 if none within `limit` frames.
    int frames_to_spawn(double delta, int limit = 1000) {
        // Compares with the count at entry, not with zero, so a second call measures the next
        // interval.
        const std::size_t before = enemies();
        for (int f = 1; f <= limit; ++f) {
            spawner._spawn_stage(delta);
            if (enemies() > before) return f;
        }
        return 0;
    }
    // The spawner is made with the booted game state, as the play field makes it.
    static bool boot(Harness& h, const std::string& settings) {
        // The files go in before the boot so that the services start with them. Empty settings
        // write no file and leave the defaults.
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        if (!settings.empty()) h.data().write("settings.ini", settings);
        h.boot_services();
        // The result carries no news; it lets the call serve as the initialiser of booted.
        return true;
    }
    Harness h;
    // Members are initialised in declaration order, whatever the constructor lists. Standing right
    // after h, this one boots the services before templates and spawner take references from them;
    // moved below those, they would be built on services not yet booted.
    bool booted;
    ResourceCache templates{h.services().resources};
    PerLane<engine::Vec2> points = default_spawn_points();
    TutorialSlot tutorials;
    engine::Node2D field{"Field"};
    engine::Node2D* enemies_node = field.emplace_child<engine::Node2D>("Enemies");
    engine::Node2D* avatar = field.emplace_child<engine::Node2D>("Avatar");
    engine::Handle<engine::Node2D> avatar_handle{avatar};
    RunClock clock;
    Spawner spawner{h.services(), *h.services().global, templates, points, tutorials};
};

TEST(Spawner, IntervalOfEachModeInWholeFrames) {
    struct Case {
        const char* mode;
        const char* settings;
        double delta;
        int frames;
    };
    // Deltas are binary fractions, so the sums are exact.
    const Case cases[] = {
        {"constant", "[enemy]\nspeed=700\nspawnrate=4\n", 1.0 / 16.0, 4},    // 0.25 s
        {"constant", "[enemy]\nspeed=700\nspawnrate=10\n", 1.0 / 64.0, 7},   // 0.1 s: first frame past it
        {"constant", "[enemy]\nspeed=700\nspawnrate=1\n", 1.0 / 64.0, 64},   // 1 s
        {"timer", "", 1.0 / 64.0, 32},                                       // 0.5 s
    };
    // At a rate of 10 the interval is 0.1 s: six frames of 1/64 make 0.09375 and seven make
    // 0.109375, so the seventh spawns. At a rate of 4, four frames of 1/16 make exactly 0.25,
    // which already counts as reached.
    for (const Case& c : cases) {
        SpawnField f(c.mode, c.settings);
        EXPECT_EQ(f.frames_to_spawn(c.delta), c.frames) << c.mode << " " << c.settings;
        // The accumulator went back to zero: the next one takes as long again.
        EXPECT_EQ(f.frames_to_spawn(c.delta), c.frames) << c.mode << " " << c.settings;
    }
}

TEST(Spawner, LongFramesSpawnOneEnemyEachAndDropTheOvershoot) {
    SpawnField f("timer");
    // Four intervals of 0.5 s in one frame still give one enemy. Had the remaining 1.5 s been
    // kept, the 0.3 s frame below would spawn another; instead it takes 0.3 + 0.2 to get there.
    f.spawner._spawn_stage(2.0);
    EXPECT_EQ(f.enemies(), 1u);
    EXPECT_EQ(f.spawner.spawn_timer(), 0.0);
    f.spawner._spawn_stage(0.3);
    EXPECT_EQ(f.enemies(), 1u);
    f.spawner._spawn_stage(0.2);
    EXPECT_EQ(f.enemies(), 2u);
}

TEST(Spawner, IntervalChangeAppliesToTheAccumulationUnderWay) {
    SpawnField f("timer");
    f.spawner._spawn_stage(0.25);
    EXPECT_EQ(f.enemies(), 0u);
    f.h.services().global->spawnSpeed = 0.2;
    // A frame of no length suffices: the 0.25 s already gathered exceeds the new 0.2 s, as the
    // interval is looked up on each call and not fixed when the accumulation starts.
    f.spawner._spawn_stage(0.0);
    EXPECT_EQ(f.enemies(), 1u);
}

TEST(Spawner, FirstPatternIsOfMagesAndKindsAlternateByPattern) {
    SpawnField f("timer");
    EXPECT_EQ(f.spawner.current_enemy_type(), 0);
    std::vector<EnemyKind> expected;
    EnemyKind kind = EnemyKind::Mage;
    for (int pattern = 0; pattern < 4; ++pattern) {
        // This call picks the pattern and spawns its first enemy, so the length is known only
        // afterwards and the inner loop starts at 1.
        f.spawner.spawn_next_enemy();
        const std::size_t length = f.spawner.current_pattern().size();
        ASSERT_GT(length, 0u);
        expected.push_back(kind);
        for (std::size_t i = 1; i < length; ++i) {
            f.spawner.spawn_next_enemy();
            expected.push_back(kind);
        }
        kind = kind == EnemyKind::Mage ? EnemyKind::Slime : EnemyKind::Mage;
    }
    ASSERT_EQ(f.enemies(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(f.enemy(i)->kind(), expected[i]) << i;
}

TEST(Spawner, EnemiesTakeTheirLaneInPatternOrderWithTheFieldsSet) {
    SpawnField f("timer");
    f.h.services().global->enemySpeed = 842.9;
    f.spawner.spawn_next_enemy();
    // Read after the first spawn, which chooses the pattern, and copied so that later changes in
    // the spawner cannot affect the comparison.
    const Pattern pattern = f.spawner.current_pattern();
    for (std::size_t i = 1; i < pattern.size(); ++i) f.spawner.spawn_next_enemy();
    ASSERT_EQ(f.enemies(), pattern.size());
    const engine::Vec2 avatar = f.avatar->position();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const Enemy* e = f.enemy(i);
        const engine::Vec2 point = f.points[*lane_index(pattern[i])];
        EXPECT_EQ(e->positionKey, pattern[i]);
        EXPECT_EQ(e->initialPosition, point);
        ASSERT_TRUE(e->targetPosition.has_value());
        EXPECT_EQ(*e->targetPosition, avatar);
        // Enemies from the right half are mirrored to face left.
        EXPECT_EQ(e->scale().x, point.x > 0.0 ? -1.0 : 1.0);
        // The fraction of 842.9 is dropped, not rounded.
        EXPECT_EQ(e->speed, 842.0);
        EXPECT_TRUE(e->is_in_group("targets"));
    }
    // A finished pattern leaves the index one past its end; the next one is chosen at the
    // following spawn.
    EXPECT_EQ(f.spawner.pattern_index(), static_cast<int>(pattern.size()));
}

TEST(Spawner, TrainingEnemiesTakeTheStoredSpeedAndXZeroFacesRight) {
    SpawnField f("constant", "[enemy]\nspeed=1300\nspawnrate=3\n");
    // Set to differ from the stored 1300, so the speed below shows which of the two is used in
    // this mode.
    f.h.services().global->enemySpeed = 900;
    // All lanes go to x = 0, so the boundary case is met whichever lane the pattern starts with.
    for (engine::Vec2& point : f.points) point = {0.0, 10.0};
    f.spawner.spawn_next_enemy();
    ASSERT_EQ(f.enemies(), 1u);
    EXPECT_EQ(f.enemy(0)->speed, 1300.0);
    EXPECT_EQ(f.enemy(0)->scale().x, 1.0);
}

TEST(Spawner, StoppedClockChoosesOnePatternAndSwitchesTheKindOnce) {
    SpawnField f("timer");
    f.clock.set_process(false);
    f.spawner.clear_current_pattern();
    // The first call finds no pattern, chooses one and switches the kind from 0 to 1. The other
    // four find that pattern still unspawned and keep it, hence one history entry and index 0.
    for (int i = 0; i < 5; ++i) f.spawner.spawn_next_enemy();
    EXPECT_EQ(f.enemies(), 0u);
    EXPECT_EQ(f.spawner.current_enemy_type(), 1);
    EXPECT_EQ(f.spawner.pattern_index(), 0);
    EXPECT_EQ(f.spawner.patternHistory().size(), 1u);

    // A pattern spawned in part is kept.
    f.clock.set_process(true);
    // Spawns the first enemy of the pattern chosen while the clock stood still: the index moves to
    // 1 and the kind does not switch again.
    f.spawner.spawn_next_enemy();
    const Pattern partly = f.spawner.current_pattern();
    f.clock.set_process(false);
    f.spawner.spawn_next_enemy();
    EXPECT_EQ(f.spawner.current_pattern(), partly);
    EXPECT_EQ(f.spawner.pattern_index(), 1);
    EXPECT_EQ(f.spawner.current_enemy_type(), 1);
}

TEST(Spawner, CountdownSpawnsNothingAndTheFirstEnemyFollowsWithinOneInterval) {
    Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    World* world = h.boot();
    ASSERT_TRUE(h.start_run("timer"));
    h.step(170);
    EXPECT_EQ(world->find_child("Enemies")->child_count(), 0u);
    EXPECT_FALSE(world->timer()->is_processing());
    // Capped at 30 frames, so a clock that does not start fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 30 && !world->timer()->is_processing(); ++i) h.step();
    ASSERT_TRUE(world->timer()->is_processing());
    EXPECT_EQ(world->find_child("Enemies")->child_count(), 0u);
    h.step(32);
    const std::size_t spawned = world->find_child("Enemies")->child_count();
    EXPECT_GE(spawned, 1u);
    EXPECT_LE(spawned, 2u);
}

}  // namespace
}  // namespace game
