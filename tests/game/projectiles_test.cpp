// Bullets, the shockwave and the camera shake, from their real templates in the play field of the
// booted game, against real enemies, stepped in 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/anchor.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/actors/player/player_camera.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/projectiles/shockwave.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/play_field_test.hpp"

namespace game {
namespace {

using testing::Harness;

// One frame as the harness steps it, in seconds. The growth and fade sums below are worked out
// with it, so a test that counts frames divides by 60.
constexpr double FRAME = 1.0 / 60.0;
const engine::Vec2 CENTRE{576.0, 324.0};

// The three helpers hand their object to the field's `enemies` or `bullets`, which then own it,
// and return a plain pointer. An object that may free itself during a test therefore has to be
// held through an `engine::Handle`, which tests false once the object is gone.
class ProjectilesTest : public testing::PlayFieldTest {
protected:

    // A still enemy at `at` whose walking direction points at `target`.
    Enemy* spawn(engine::Vec2 at, engine::Vec2 target = CENTRE) {
        std::unique_ptr<Enemy> enemy = world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[0]);
        EXPECT_NE(enemy, nullptr);
        // ASSERT macros work only in functions that return void, so the helpers record the failure
        // with EXPECT and return null. A caller has to check the result before using it.
        if (!enemy) return nullptr;
        enemy->set_position(at);
        enemy->initialPosition = at;
        enemy->targetPosition = target;
        // With no speed the enemy stays where the test put it, so distances hold over many frames,
        // while its start and target still give it a walking direction.
        enemy->speed = 0.0;
        return enemies->add(std::move(enemy));
    }

    // Direction and position are set before the bullet enters the field, since its rotation is
    // expected to match the heading before any step has run.
    Bullet* fire(engine::Vec2 from, engine::Vec2 direction) {
        std::unique_ptr<Bullet> bullet = world->resource_cache().load_resource_as<Bullet>(Bullet::SCENE);
        EXPECT_NE(bullet, nullptr);
        if (!bullet) return nullptr;
        bullet->direction = direction;
        bullet->set_position(from);
        return bullets->add(std::move(bullet));
    }

    Shockwave* release(engine::Vec2 at = CENTRE) {
        std::unique_ptr<Shockwave> wave = world->resource_cache().load_resource_as<Shockwave>(Shockwave::SCENE);
        EXPECT_NE(wave, nullptr);
        if (!wave) return nullptr;
        wave->set_position(at);
        return bullets->add(std::move(wave));
    }

    // The enemy's burst leans against the shot: its vertical direction is minus what die got.
    static double die_argument(const Enemy& e) { return -e.burst()->direction().y; }

};

// --- bullet

TEST_F(ProjectilesTest, BulletHandsTheEnemyItsVerticalLean) {
    struct Case {
        engine::Vec2 direction;
        double expected;
    };
    // The table brackets a threshold on the vertical part. A y of 0.28 or 0.3 gives 0, while -0.31
    // gives -0.5, and past the threshold only the sign counts: 0.8 and 1.0 both give 0.5.
    const Case cases[] = {
        {{0.6, 0.8}, 0.5},   {{-0.6, -0.8}, -0.5}, {{0.96, 0.28}, 0.0}, {{0.9539392, 0.3}, 0.0},
        {{0.0, 1.0}, 0.5},   {{0.0, -1.0}, -0.5},  {{1.0, 0.0}, 0.0},   {{-0.95, -0.31}, -0.5},
    };
    for (const Case& c : cases) {
        // The rule is checked twice, here as a plain function and below through a real hit, so a
        // failure tells whether the rule or its use in the collision went wrong.
        EXPECT_DOUBLE_EQ(bullet_shot_direction(c.direction), c.expected) << c.direction.x << "," << c.direction.y;
        Enemy* enemy = spawn({200.0, 200.0});
        ASSERT_NE(enemy, nullptr);
        // The bullet starts 20 units short of the enemy on its own line of flight. One frame
        // carries it about 50 units, so the single step below has to bring the hit.
        engine::Handle<Bullet> bullet(fire(enemy->position() - c.direction * 20.0, c.direction));
        int kills = 0;
        bullet->kill.connect(*world, [&kills] { ++kills; });
        h.step();
        EXPECT_TRUE(enemy->is_dying()) << c.direction.x << "," << c.direction.y;
        // For {0.6, 0.8} the enemy gets 0.5 and its burst points to y = -0.5; `die_argument` turns
        // the sign back, so the value compares directly with the table.
        EXPECT_DOUBLE_EQ(die_argument(*enemy), c.expected) << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(bullet) << "a bullet frees itself on its hit";
        // The next case spawns at the same spot. The dying enemy is taken out first, and the extra
        // step lets the deferred free happen before another bullet flies there.
        enemy->queue_free();
        h.step();
    }
}

TEST_F(ProjectilesTest, BulletFacesItsHeadingAndSlowsAsItFlies) {
    // The vector (3, -4) has length 5, so the heading is exactly (0.6, -0.8).
    const engine::Vec2 heading = engine::Vec2{3.0, -4.0}.normalized();
    Bullet* bullet = fire({0.0, 0.0}, heading);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(bullet->rotation(), heading.angle(), 1e-12);
    h.step();
    // The bullet loses 10 units of speed per second, a sixth of a unit in one frame.
    EXPECT_NEAR(bullet->speed, 3000.0 - 10.0 / 60.0, 1e-9);
    const double moved = bullet->position().length();
    // The frame's slowdown comes before its movement: the distance is 2999.83 / 60, about 49.997,
    // and not a full 50. Moving first would fail the 1e-9 tolerance.
    EXPECT_NEAR(moved, (3000.0 - 10.0 / 60.0) / 60.0, 1e-9);
    EXPECT_NEAR(bullet->position().x / moved, heading.x, 1e-9);
    // Together with the first step this makes 60 frames, one whole second, hence 3000 - 10.
    h.step(59);
    EXPECT_NEAR(bullet->speed, 2990.0, 1e-9);
}

TEST_F(ProjectilesTest, BulletGoesAwayAfterItsLifetime) {
    engine::Handle<Bullet> bullet(fire({0.0, 5000.0}, {1.0, 0.0}));
    // One frame before the lifetime is up the bullet must still exist, and two steps later it must
    // be gone. The exact frame of its end is left open, so rounding in the summed frame times does
    // not matter.
    h.step(static_cast<int>(Bullet::LIFETIME * 60) - 1);
    EXPECT_TRUE(bullet);
    h.step(2);
    EXPECT_FALSE(bullet);
}

TEST_F(ProjectilesTest, BulletPassesThroughAKilledEnemyAndKillsOnlyTheFirstLiveOne) {
    Enemy* dead = spawn({300.0, 300.0});
    ASSERT_NE(dead, nullptr);
    dead->die(0.0);
    // The direct call to `die` has already scored. Reading the score after it means that any
    // further change could come only from the bullet.
    const int64_t score_after_kill = h.services().score->score();
    engine::Handle<Bullet> bullet(fire({290.0, 300.0}, {1.0, 0.0}));
    h.step();
    EXPECT_TRUE(bullet) << "a killed enemy still showing its burst lets the bullet through";
    EXPECT_EQ(h.services().score->score(), score_after_kill);

    // Two live enemies reached in the same step: one dies, the other walks on.
    Enemy* a = spawn({900.0, 600.0});
    // The two stand 5 units apart, well within one frame's flight, so both are in reach of the
    // same step.
    Enemy* b = spawn({905.0, 600.0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    h.step();
    engine::Handle<Bullet> second(fire({895.0, 600.0}, {1.0, 0.0}));
    h.step();
    EXPECT_FALSE(second);
    // Either of them may be the one hit; the test requires just that their states differ, since
    // the order of overlaps is no part of the rule.
    EXPECT_NE(a->is_dying(), b->is_dying());
    // The direct kill at the start counts as one and this hit as the second. Had the bullet taken
    // both enemies, the combo would be 3.
    EXPECT_EQ(h.services().score->combo(), 2);
}

TEST_F(ProjectilesTest, BulletIgnoresAreasThatAreNoEnemy) {
    auto* other = world->emplace_child<engine::Area2D>("Other");
    // The area carries the enemies' own layer bit, so the layer cannot tell it from an enemy; the
    // bullet has to look at what the area is.
    other->set_collision_layer(Enemy::ENEMY_LAYER_BIT);
    other->add_shape(engine::CircleShape{60.0, {}});
    other->set_position({100.0, 100.0});
    engine::Handle<Bullet> bullet(fire({100.0, 100.0}, {1.0, 0.0}));
    // After the first step the bullet is about 50 units from the centre, still inside the circle
    // of radius 60, and after the second it has left. A wrong hit would have had its chance.
    h.step(2);
    EXPECT_TRUE(bullet);
}

// --- shockwave

TEST_F(ProjectilesTest, ShockwaveKillsAgainstEachEnemysWalk) {
    struct Case {
        engine::Vec2 at;
        double expected;
    };
    // Each enemy walks toward the centre from where it stands.
    const Case cases[] = {
        {CENTRE + engine::Vec2{0.0, -400.0}, -1.0},   // walking down
        {CENTRE + engine::Vec2{0.0, 400.0}, 1.0},     // walking up
        {CENTRE + engine::Vec2{-600.0, 0.0}, 0.0},    // walking along a horizontal line
        {CENTRE + engine::Vec2{700.0, -10.0}, -1.0},  // barely down still counts: no threshold
    };
    // The frames below outlast some of these enemies, so they are held by handle and tested before
    // each use.
    std::vector<engine::Handle<Enemy>> spawned;
    for (const Case& c : cases) spawned.emplace_back(spawn(c.at));
    h.step();
    engine::Handle<Shockwave> wave(release());
    // Read each lean in the frame of its kill: a killed enemy frees itself once its burst is over.
    std::vector<std::optional<double>> leans(spawned.size());
    // Sixty frames bring the radius to 10 + 1250 = 1260. The farthest enemy, about 700 away, is
    // reached after roughly 0.55 s, and the wave's own 1.5 s are not yet over.
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        for (std::size_t i = 0; i < spawned.size(); ++i)
            if (!leans[i] && spawned[i] && spawned[i]->is_dying()) leans[i] = die_argument(*spawned[i]);
    }
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        // An enemy that was not killed leaves its slot empty, and the fatal check stops the test
        // before the empty optional is read.
        ASSERT_TRUE(leans[i].has_value()) << i;
        EXPECT_DOUBLE_EQ(*leans[i], cases[i].expected) << i;
    }
    EXPECT_TRUE(wave) << "the shockwave does not stop at a hit";
}

TEST_F(ProjectilesTest, ShockwaveGrowsForOneAndAHalfSecondsThenGoes) {
    engine::Handle<Shockwave> wave(release());
    ASSERT_TRUE(wave);
    EXPECT_DOUBLE_EQ(wave->radius(), 10.0);
    h.step(30);
    // The radius starts at 10 and grows by 1250 a second, so half a second gives 635.
    EXPECT_NEAR(wave->radius(), 10.0 + 1250.0 * 0.5, 1e-6);
    // `lifetime` counts the time passed, not the time left: it reads 0.5 after 30 frames of a
    // 90-frame life.
    EXPECT_NEAR(wave->lifetime, 0.5, 1e-9);
    h.step(59);
    ASSERT_TRUE(wave);
    EXPECT_LT(wave->radius(), 1885.0);
    // After 89 frames the radius is about 1864.17, and one more frame's growth of 20.83 makes
    // 1885. The sum is taken now because the wave is gone after the next step and can no longer be
    // read.
    const double last_radius = wave->radius() + 1250.0 * FRAME;
    h.step();
    EXPECT_FALSE(wave);
    EXPECT_GE(last_radius, 1885.0 - 1e-6);
}

TEST_F(ProjectilesTest, ShockwaveStandsStillWhileThePlayFieldIsPaused) {
    engine::Handle<Shockwave> wave(release());
    h.step(10);
    const double r = wave->radius();
    h.tree().set_paused(true);
    // 120 frames are longer than the wave's whole life of 90, so its survival shows that the pause
    // holds its clock as well as its growth.
    h.step(120);
    ASSERT_TRUE(wave);
    EXPECT_DOUBLE_EQ(wave->radius(), r);
    h.tree().set_paused(false);
    h.step();
    EXPECT_GT(wave->radius(), r);
}

TEST_F(ProjectilesTest, ShockwaveSparesEnemiesAlreadyDyingSoTheyScoreOnce) {
    engine::Handle<Enemy> shot(spawn(CENTRE + engine::Vec2{-300.0, 0.0}));
    engine::Handle<Enemy> live(spawn(CENTRE + engine::Vec2{300.0, 0.0}));
    ASSERT_TRUE(shot && live);
    h.step();
    shot->die(0.5);
    ScoreManager& score = *h.services().score;
    const int64_t after_first = score.score();
    EXPECT_EQ(score.combo(), 1);
    release();
    // The circle passes over both within 0.3 s, the dying one still showing its burst.
    for (int frame = 0; frame < 20 && live && !live->is_dying(); ++frame) h.step();
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->is_dying());
    EXPECT_TRUE(shot) << "the earlier kill was still in the field when the circle reached it";
    // More frames let the circle run well past both places. A second kill of the dying enemy would
    // show here as a combo of 3.
    h.step(20);
    EXPECT_EQ(score.combo(), 2);
    // The expected gain is worked out for a combo of 2 from the accuracy and time multiplier as
    // they stand now, so nothing between the kill and this line may change either.
    const int64_t per_kill_at_two = ScoreManager::calculate_score_popup(2, score.acc(), score.timerMultiplier());
    EXPECT_EQ(score.score(), after_first + per_kill_at_two);
}

TEST_F(ProjectilesTest, ShockwaveNeverReportsTheAvatarOrBullets) {
    std::unique_ptr<Player> avatar = world->resource_cache().load_resource_as<Player>(Player::SCENE);
    ASSERT_NE(avatar, nullptr);
    avatar->set_position(CENTRE);
    world->add(std::move(avatar));
    engine::Handle<Bullet> bullet(fire(CENTRE + engine::Vec2{50.0, 0.0}, {1.0, 0.0}));
    Shockwave* wave = release();
    h.step(3);
    // The avatar stands at the wave's very centre, so the circle covers it from the start; the
    // empty list means that it is filtered out, not that it is out of reach.
    EXPECT_TRUE(wave->get_overlapping_areas().empty());
    EXPECT_TRUE(bullet);
}

// --- camera shake

class ShakeTest : public ProjectilesTest {
protected:
    void SetUp() override {
        ProjectilesTest::SetUp();
        // A fatal failure in the base SetUp ends only that function. Without this check the lines
        // below would go on to use a world that may not be there.
        if (HasFatalFailure()) return;
        std::unique_ptr<Player> made = world->resource_cache().load_resource_as<Player>(Player::SCENE);
        ASSERT_NE(made, nullptr);
        made->set_position(CENTRE);
        player = world->add(std::move(made));
        camera = player->camera.get();
        ASSERT_NE(camera, nullptr);
        // Whether a shake starts depends on the run phase, so each test begins with a living
        // player in the field.
        global().run_phase().revive();
        global().run_phase().enter_field();
    }
    Global& global() { return *h.services().global; }
    void screen_shake(bool on) { h.services().config->save_video_settings("screenShake", engine::Value(on)); }

    // Both are borrowed: the world owns the player, and the camera is reached through the player.
    // They stay null until SetUp has run.
    Player* player = nullptr;
    PlayerCamera* camera = nullptr;
};

TEST_F(ShakeTest, StrengthHalvesAtTheRateOfItsFade) {
    struct Case {
        double fade;
        double delta;
        int frames_to_halve;
    };
    // Frames until the strength is at or below half, for frames of `delta` seconds.
    const Case cases[] = {{5.0, FRAME, 8}, {1.0, FRAME, 42}, {20.0, FRAME, 2}, {20.0, FRAME * 0.1, 21}};
    // The counts fit a strength that loses the share fade * delta in a frame. With fade 5 at 1/60
    // s a twelfth goes each time: 20 * (11/12)^7 is about 10.9 and the eighth frame gives about
    // 9.97. The last case uses a tenth of the frame time and so needs about ten times the frames.
    for (const Case& c : cases) {
        camera->set_shake_values(20.0, c.fade);
        camera->trigger_shake();
        int frames = 0;
        // The cap of 1000 ends the loop if the strength should stop falling, and the count check
        // then fails instead of the test hanging.
        while (camera->shakeStrength > 10.0 && frames < 1000) {
            // The camera is driven directly because `h.step` has a fixed frame time, and the last
            // case needs a shorter one.
            camera->process(c.delta);
            ++frames;
            const engine::Vec2 off = camera->offset() - camera->initial_offset;
            EXPECT_LE(std::abs(off.x), camera->shakeStrength);
            EXPECT_LE(std::abs(off.y), camera->shakeStrength);
        }
        EXPECT_EQ(frames, c.frames_to_halve) << "fade " << c.fade << " delta " << c.delta;
    }
}

TEST_F(ShakeTest, OffsetJittersAroundItsRestAndSettlesThere) {
    camera->set_shake_values(30.0, 5.0);
    camera->trigger_shake();
    bool moved_x = false;
    bool moved_y = false;
    for (int i = 0; i < 10; ++i) {
        h.step();
        const engine::Vec2 off = camera->offset() - camera->initial_offset;
        EXPECT_LE(std::abs(off.x), camera->shakeStrength);
        EXPECT_LE(std::abs(off.y), camera->shakeStrength);
        // The jitter is gathered over ten frames for each axis, so a single draw of zero does no
        // harm.
        moved_x |= off.x != 0.0;
        moved_y |= off.y != 0.0;
    }
    EXPECT_TRUE(moved_x && moved_y);
    // A frame long enough to take the strength past zero ends the shake at the rest position.
    camera->process(0.5);
    // Ten frames leave about 12.6 of the 30. Half a second at fade 5 takes 2.5 times the strength
    // at once, which puts it below zero, so the end must be tested as zero or less.
    EXPECT_LE(camera->shakeStrength, 0.0);
    EXPECT_EQ(camera->offset(), camera->initial_offset);
    // Another ordinary frame shows that an ended shake does not start to jitter again.
    h.step();
    EXPECT_EQ(camera->offset(), camera->initial_offset);
}

TEST_F(ShakeTest, TriggerRestartsAtFullStrengthAndSetValuesStartsNothing) {
    camera->set_shake_values(12.0, 5.0);
    EXPECT_DOUBLE_EQ(camera->shakeStrength, 0.0);
    camera->trigger_shake();
    // Five frames at fade 5 bring 12 down to about 7.8, far enough for the restart to show.
    h.step(5);
    EXPECT_LT(camera->shakeStrength, 12.0);
    camera->trigger_shake();
    EXPECT_DOUBLE_EQ(camera->shakeStrength, 12.0);
}

TEST_F(ShakeTest, ScreenShakeSettingGatesShotsAndPowerUpButNotDeath) {
    struct Case {
        bool setting;
        bool dying;
        bool shakes;
    };
    // The strength rises when the setting is on or the run has ended, so just one of the four
    // pairs stays still.
    const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        screen_shake(c.setting);
        c.dying ? global().run_phase().end_run() : global().run_phase().revive();
        // A refused trigger leaves the strength as it was, so a rest from the case before would
        // look like a new shake.
        camera->shakeStrength = 0.0;
        camera->trigger_shake();
        EXPECT_EQ(camera->shakeStrength > 0.0, c.shakes) << c.setting << c.dying;
    }

    // With the setting off, neither a shot nor the power-up moves the camera.
    screen_shake(false);
    // The last case left the run ended, and in that phase shakes pass in spite of the setting.
    global().run_phase().revive();
    camera->shakeStrength = 0.0;
    player->shootDirection = {1.0, 0.0};
    player->shoot();
    player->shoot_power_up();
    for (int i = 0; i < 60; ++i) {
        h.step();
        EXPECT_EQ(camera->offset(), camera->initial_offset) << i;
    }
    // Death shakes anyway.
    player->die();
    // The setting is still off here, so the strength of 20 comes through the ended run alone.
    EXPECT_DOUBLE_EQ(camera->shakeStrength, 20.0);
}

TEST_F(ShakeTest, ShotsUseTheTemplateDefaultsUntilThePowerUpSetsItsOwn) {
    // With the setting off the trigger would be refused and the strength would stay at 0.
    screen_shake(true);
    player->shootDirection = {1.0, 0.0};
    player->shoot();
    EXPECT_DOUBLE_EQ(camera->shakeStrength, PlayerCamera::DEFAULT_MAX_SHAKE);
    player->shoot_power_up();
    // After 70 frames at fade 5 a strength of 8 has sunk to about 0.02, so the exact 8 read below
    // must come from the new shot.
    h.step(70);
    player->shoot();
    // The power-up's values stay in the camera and an ordinary shot triggers with whatever was set
    // last.
    EXPECT_DOUBLE_EQ(camera->shakeStrength, 8.0);
    EXPECT_DOUBLE_EQ(camera->shakeFade, 5.0);
}

}  // namespace
}  // namespace game
