// Enemies from the real templates, in the play field of the booted game, stepped in 1/60 s frames.
#include "game/actors/enemies/enemy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/anchor.hpp"
#include "game/actors/enemies/enemy_templates.hpp"
#include "game/art/actor_art.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/shockwave.hpp"
#include "game/ui/score_popup.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/play_field_test.hpp"

namespace game {
namespace {

using testing::Harness;

constexpr double FRAME = 1.0 / 60.0;
constexpr double EPS = 1e-9;
// Its height of 324 is shared by many start points below, so those enemies walk along x alone and
// their direction is exactly (1, 0) or (-1, 0).
const engine::Vec2 AVATAR_AT{576.0, 324.0};

// The fixture adds spawning and look-ups to the play field. The world, the Enemies and bullets
// nodes and the harness h come from the base class.
class EnemyTest : public testing::PlayFieldTest {
protected:
    // As the spawner makes one: fields first, then into Enemies.
    Enemy* spawn(engine::Vec2 at, std::optional<engine::Vec2> target = AVATAR_AT, double speed = 500.0,
                 EnemyKind kind = EnemyKind::Slime) {
        // The kind is used directly as an index into the list of template paths, so the order of
        // EnemyKind and of that list must agree.
        std::unique_ptr<Enemy> enemy =
            world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[static_cast<int>(kind)]);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load is
        // recorded here and the next line returns null before anything is dereferenced.
        EXPECT_NE(enemy, nullptr);
        if (!enemy) return nullptr;
        enemy->set_position(at);
        // The start point is stored apart from the position because turn_back later uses it as the
        // way home.
        enemy->initialPosition = at;
        enemy->targetPosition = target;
        // An enemy starting at a positive x is mirrored. One at x = 0 or below keeps scale 1,
        // which the retreat tests rely on when they compare signs.
        enemy->set_scale({at.x > 0.0 ? -1.0 : 1.0, 1.0});
        enemy->speed = speed;
        enemy->positionKey = "MID_LEFT";
        // Entering the tree fixes the direction and the fade time from the fields above, so
        // setting them afterwards would be too late. The node takes ownership, and the returned
        // pointer dangles once the enemy is freed.
        return enemies->add(std::move(enemy));
    }

    ScoreManager& score() { return *h.services().score; }
    Global& global() { return *h.services().global; }

    // Pop-ups sit among the bullets and are returned in child order, so back() is the one added
    // last.
    std::vector<ScorePopup*> popups() const {
        std::vector<ScorePopup*> out;
        for (const auto& child : bullets->children())
            if (auto* p = dynamic_cast<ScorePopup*>(child.get())) out.push_back(p);
        return out;
    }

};

// --- the templates

TEST_F(EnemyTest, BothTemplatesBuildAnEnemyReadyToBeSpawned) {
    for (const EnemyKind kind : {EnemyKind::Slime, EnemyKind::Mage}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Enemy* e = spawn({-500.0, 324.0}, AVATAR_AT, 500.0, kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind(), kind);
        EXPECT_TRUE(e->is_in_group("targets"));
        EXPECT_TRUE(e->is_in_group("enemies"));
        ASSERT_NE(e->sprite(), nullptr);
        ASSERT_NE(e->sprite()->sprite_frames(), nullptr);
        EXPECT_EQ(e->sprite()->animation(), ENEMY_WALK);
        EXPECT_TRUE(e->sprite()->is_playing());
        ASSERT_NE(e->burst(), nullptr);
        EXPECT_TRUE(e->burst()->one_shot());
        EXPECT_DOUBLE_EQ(e->burst()->explosiveness(), 1.0);
        EXPECT_FALSE(e->burst()->emitting());
        EXPECT_GT(e->burst()->amount(), 0);
        // Something can hit it: a circle that fits inside the drawn frame.
        ASSERT_EQ(e->shapes().size(), 1u);
        // get_if gives null when the shape is of another type, so the next check also proves that
        // it is a circle.
        const auto* circle = std::get_if<engine::CircleShape>(&e->shapes()[0]);
        ASSERT_NE(circle, nullptr);
        EXPECT_GT(circle->radius, 20.0);
        EXPECT_LT(circle->radius, AVATAR_FRAME * ACTOR_SCALE / 2.0);
        EXPECT_TRUE(e->monitorable());
        EXPECT_NE(e->collision_layer() & Enemy::ENEMY_LAYER_BIT, 0u);
    }
    // One pop-up template, loaded once, shared by every enemy.
    const auto* first = dynamic_cast<Enemy*>(enemies->child(0));
    // Children stay in spawn order, so index 0 is the Slime and index 1 the Mage from the loop
    // above.
    const auto* second = dynamic_cast<Enemy*>(enemies->child(1));
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->scorePopupScene(), nullptr);
    EXPECT_EQ(first->scorePopupScene(), spawn({-1.0, 0.0})->scorePopupScene());
    EXPECT_EQ(second->scorePopupScene(), spawn({-1.0, 0.0}, AVATAR_AT, 1.0, EnemyKind::Mage)->scorePopupScene());
}

// --- fade-in

TEST_F(EnemyTest, SurvivalFadesInOverTheSpawnIntervalOfTheMomentOfEntry) {
    struct Case {
        double spawn_speed;
        double fade;
    };
    // The fade equals the interval for usable values. NaN needs a row of its own because every
    // ordered comparison with it is false, so a plain test for a negative number would let it
    // through.
    const Case cases[] = {
        {0.5, 0.5},
        {1.0, 1.0},  // the survival tutorial's first 15 seconds
        {0.1, 0.1},
        // A broken interval must not hold the enemy invisible.
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {-1.0, 0.0},
    };
    // The stored training pace plays no part in survival.
    h.services().config->save_enemy_settings("speed", 2000);
    // The mode has to be set before the first spawn, because it decides which fade rule applies
    // when the enemy enters.
    global().mode = RunMode::Timer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawn_speed);
        global().spawnSpeed = c.spawn_speed;
        Enemy* e = spawn({-500.0, 324.0});
        global().spawnSpeed = 0.77;  // later changes do not reach an enemy already in
        EXPECT_DOUBLE_EQ(e->fadeTime, c.fade);
        EXPECT_DOUBLE_EQ(e->sprite()->opacity(), 0.0);
    }
    // The enemies with a broken interval are fully visible one frame later.
    h.step();
    // Children 3 and 4 are the NaN and -1 rows. They too start at opacity 0, as checked in the
    // loop, and one step has to complete a fade of zero length.
    EXPECT_DOUBLE_EQ(dynamic_cast<Enemy*>(enemies->child(3))->sprite()->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(dynamic_cast<Enemy*>(enemies->child(4))->sprite()->opacity(), 1.0);
}

TEST_F(EnemyTest, TrainingFadeFollowsTheStoredSpeedAndRateWithinItsLimits) {
    struct Case {
        int speed;
        int rate;
        double fade;
    };
    // Speeds from 350 to 2000 scale a base of 0.2 by 1.2 down to 0.4, and rates from 1 to 10 by
    // 1.5 down to 0.5. So 350 and 1 give 0.2 * 1.2 * 1.5 = 0.36, while 2000 and 10 give 0.2 * 0.4
    // * 0.5 = 0.04, which is raised to the lower limit of 0.15.
    const Case cases[] = {
        {350, 1, 0.36},
        {500, 2, 0.2 * (1.2 - 150.0 * 0.8 / 1650.0) * (1.5 - 1.0 / 9.0)},  // the defaults, about 0.3131
        {1200, 4, 0.2 * (1.2 - 850.0 * 0.8 / 1650.0) * (1.5 - 3.0 / 9.0)},  // about 0.1838
        {1600, 6, 0.15},   // computes to about 0.1122
        {2000, 10, 0.15},  // computes to 0.04
    };
    global().mode = RunMode::Constant;
    // No row expects 0.5, so a fade taken from the survival interval by mistake would show.
    global().spawnSpeed = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " / " + std::to_string(c.rate));
        // Both settings are stored before the spawn because the fade time is worked out once, on
        // entry.
        h.services().config->save_enemy_settings("speed", c.speed);
        h.services().config->save_enemy_settings("spawnrate", c.rate);
        // Training tutorial enemies walk at 200, yet fade by the stored settings.
        Enemy* e = spawn({-500.0, 324.0}, AVATAR_AT, 200.0);
        EXPECT_NEAR(e->fadeTime, c.fade, EPS);
    }
    EXPECT_NEAR(Enemy::training_fade_time(500, 2), 0.313131, 1e-6);
    EXPECT_NEAR(Enemy::training_fade_time(1200, 4), 0.183838, 1e-6);
    // The upper limit, and absurd numbers that reach the formula directly.
    EXPECT_DOUBLE_EQ(Enemy::training_fade_time(-5000, -20), 1.0);
    // NaN ends at the upper limit. An infinite speed drives its factor to minus infinity, so that
    // result ends at the lower limit instead.
    EXPECT_DOUBLE_EQ(Enemy::training_fade_time(std::nan(""), 2), 1.0);
    EXPECT_DOUBLE_EQ(Enemy::training_fade_time(std::numeric_limits<double>::infinity(), 2), 0.15);
}

TEST_F(EnemyTest, FadeRaisesTheSpriteLinearlyAndHoldsWhilePaused) {
    global().mode = RunMode::Timer;
    global().spawnSpeed = 0.5;
    Enemy* e = spawn({-500.0, 324.0});
    EXPECT_DOUBLE_EQ(e->sprite()->opacity(), 0.0);
    h.step(15);
    // Fifteen frames are 0.25 s, half of the 0.5 s fade. The tolerance is one frame of progress,
    // (1/60) / 0.5 = 1/30, so it does not matter whether the fade starts on the entry frame or the
    // one after.
    EXPECT_NEAR(e->sprite()->opacity(), 0.5, 1.0 / 30.0 + 1e-9);
    const double halfway = e->sprite()->opacity();

    h.tree().set_paused(true);
    const engine::Vec2 held = e->position();
    // Thirty frames are the length of the whole fade, so any time leaking through the pause would
    // be plain to see.
    h.step(30);
    EXPECT_DOUBLE_EQ(e->sprite()->opacity(), halfway);
    EXPECT_EQ(e->position(), held);
    h.tree().set_paused(false);

    // With the 15 frames before the pause this makes 32, two more than the fade needs, which
    // allows for a late first frame.
    h.step(17);
    EXPECT_DOUBLE_EQ(e->sprite()->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(e->opacity(), 1.0);  // only the body fades
}

// --- movement

TEST_F(EnemyTest, WalksTowardItsTargetBySpeedTimesTheFixedStepWithoutOvershoot) {
    struct Case {
        const char* name;
        engine::Vec2 from;
        std::optional<engine::Vec2> target;
        double speed;
        int steps;
        engine::Vec2 expected;
        engine::Vec2 direction;
    };
    // In the diagonal row the offset is (300, 400) with length 500, so the direction is (0.6,
    // 0.8). At 600 px/s a step is 10 px, and two steps add (12, 16) to the start. In the 3 px row
    // one step would be 8.33 px, so it must be cut short at the target.
    const Case cases[] = {
        {"one step at 500", {0.0, 324.0}, AVATAR_AT, 500.0, 1, {500.0 / 60.0, 324.0}, {1.0, 0.0}},
        {"ten steps at 500", {0.0, 324.0}, AVATAR_AT, 500.0, 10, {5000.0 / 60.0, 324.0}, {1.0, 0.0}},
        {"diagonal", {100.0, 100.0}, engine::Vec2{400.0, 500.0}, 600.0, 2, {112.0, 116.0}, {0.6, 0.8}},
        {"from the right", {1200.0, 324.0}, AVATAR_AT, 300.0, 1, {1195.0, 324.0}, {-1.0, 0.0}},
        {"3 px away arrives and stays", {573.0, 324.0}, AVATAR_AT, 500.0, 10, AVATAR_AT, {1.0, 0.0}},
        {"long run arrives and stays", {0.0, 324.0}, AVATAR_AT, 2000.0, 120, AVATAR_AT, {1.0, 0.0}},
        {"speed 0 stays", {0.0, 324.0}, AVATAR_AT, 0.0, 10, {0.0, 324.0}, {1.0, 0.0}},
        {"negative speed stays", {0.0, 324.0}, AVATAR_AT, -500.0, 10, {0.0, 324.0}, {1.0, 0.0}},
        {"origin counts as no target", {300.0, 400.0}, engine::Vec2{0.0, 0.0}, 500.0, 10, {300.0, 400.0}, {}},
        {"no target", {300.0, 400.0}, std::nullopt, 500.0, 10, {300.0, 400.0}, {}},
        {"already on its target", AVATAR_AT, AVATAR_AT, 500.0, 3, AVATAR_AT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = spawn(c.from, c.target, c.speed);
        // The direction is checked before any step because it is set on entry. Even enemies that
        // cannot move, at speed 0 or below, have one as long as their target is valid and away
        // from them.
        EXPECT_NEAR(e->direction.x, c.direction.x, EPS);
        EXPECT_NEAR(e->direction.y, c.direction.y, EPS);
        h.step(c.steps);
        EXPECT_NEAR(e->position().x, c.expected.x, 1e-6);
        EXPECT_NEAR(e->position().y, c.expected.y, 1e-6);
        e->queue_free();
        // queue_free takes effect during a step, so this one clears the enemy away before the next
        // case.
        h.step();
    }
}

TEST_F(EnemyTest, DirectionIsTakenOnEntryAndKeptWhenTheTargetChanges) {
    Enemy* e = spawn({0.0, 324.0}, AVATAR_AT, 600.0);
    h.step();
    // After one step of 10 px the enemy is at (10, 324), so the new target lies exactly one step
    // straight down. The next step reaches it while direction still says (1, 0).
    e->targetPosition = engine::Vec2{10.0, 334.0};
    h.step();
    EXPECT_EQ(e->direction, (engine::Vec2{1.0, 0.0}));
    // It walks to the new target all the same.
    EXPECT_NEAR(e->position().x, 10.0, 1e-9);
    EXPECT_NEAR(e->position().y, 334.0, 1e-9);
}

// --- death

struct Heard {
    std::string what;
    // Filled in by score events alone; combo events carry no number and leave it at 0.
    int64_t value = 0;
    int64_t combo = 0;
    int64_t score = 0;
    // The number of pop-ups at the moment of the event, which shows whether the pop-up was placed
    // before or after it.
    std::size_t popups = 0;
};

TEST_F(EnemyTest, DieScoresThenBurstsAndIsFreedWhenTheBurstEnds) {
    Enemy* e = spawn({-500.0, 300.0});
    h.step(5);
    const engine::Vec2 at = e->position();
    // The handle turns false when the enemy is freed. The raw pointer e would dangle, so the code
    // after the first step goes through the handle.
    engine::Handle<Enemy> handle(e);

    std::vector<Heard> heard;
    // Both handlers copy the totals while the event is being sent, which is how the order of
    // updates inside die becomes visible afterwards.
    score().update_combo.connect(*world, [&] {
        heard.push_back({"combo", 0, score().combo(), score().score(), popups().size()});
    });
    score().update_score.connect(*world, [&](int64_t v) {
        heard.push_back({"score", v, score().combo(), score().score(), popups().size()});
    });

    e->die(0.5);

    // The speed drops to 0 and both groups are left within the call itself, so nothing later in
    // the same frame can pick this enemy as a target.
    EXPECT_DOUBLE_EQ(e->speed, 0.0);
    EXPECT_FALSE(e->is_in_group("targets"));
    EXPECT_FALSE(e->is_in_group("enemies"));
    EXPECT_TRUE(e->is_dying());
    EXPECT_TRUE(e->burst()->emitting());
    // The argument of die is the tilt of the shot; the burst takes it with its sign turned, so 0.5
    // becomes -0.5.
    EXPECT_DOUBLE_EQ(e->burst()->direction().y, -0.5);
    EXPECT_DOUBLE_EQ(e->burst()->direction().x, -1.0);  // the template's horizontal part stays
    EXPECT_FALSE(e->sprite()->visible());

    // The first kill is valued at combo 1: 100 points, bronze.
    EXPECT_EQ(score().combo(), 1);
    EXPECT_EQ(score().maxCombo(), 1);
    EXPECT_EQ(score().score(), 100);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].what, "combo");
    EXPECT_EQ(heard[0].combo, 1);
    // The score is already 100 during the combo event: both totals are updated before either event
    // goes out, so a listener to one can read the other.
    EXPECT_EQ(heard[0].score, 100);
    EXPECT_EQ(heard[1].what, "score");
    EXPECT_EQ(heard[1].value, 100);  // the increment, not the total
    EXPECT_EQ(heard[1].popups, 0u);  // placed only after both events

    const std::vector<ScorePopup*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->textToUse, "[wave amp=100 freq=4][color=#CD7F32]+100");
    // The pop-up is placed 100 px to the left of where the enemy died, not on the enemy itself.
    EXPECT_EQ(shown[0]->position(), (at + engine::Vec2{-100.0, 0.0}));
    EXPECT_EQ(shown[0]->scale(), (engine::Vec2{5.0, 5.0}));

    // It stays in Enemies, without tags, until the burst has played out.
    h.step();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->parent(), enemies);
    EXPECT_GT(handle->burst()->alive_count(), 0);
    EXPECT_EQ(handle->position(), at);  // stopped
    // The count starts at 1 for the step already made above.
    int frames = 1;
    // The cap of 240 frames, 4 s, makes a burst that never ends fail the check below instead of
    // hanging the test.
    while (handle && frames < 240) {
        h.step();
        ++frames;
    }
    EXPECT_FALSE(handle);
    EXPECT_GE(frames * FRAME, 0.5);  // not before the particles could finish
    EXPECT_EQ(enemies->child_count(), 0u);
}

TEST_F(EnemyTest, KillValueAndColourFollowComboAccuracyAndMultiplier) {
    struct Case {
        int64_t combo_before;
        double acc;
        double multiplier;
        int64_t value;
        const char* color;
    };
    // The kill itself raises the combo first, so a row with 1 before it is valued at combo 2. The
    // colour does not follow from the value alone: 200 points are gold at accuracy 97 and silver
    // at 97.01, where the upper bound is higher.
    const Case cases[] = {
        {0, 100.0, 1.0, 100, "[color=#CD7F32]"},
        {1, 100.0, 1.0, 150, "[color=#C0C0C0]"},
        {62, 100.0, 1.0, 250, "[color=#FFD65C]"},
        {14, 97.0, 1.0, 200, "[color=#FFD65C]"},   // upper bound 200 at exactly 97
        {14, 97.01, 1.0, 200, "[color=#C0C0C0]"},  // 250 just above it
        {9, 100.0, 1.5125, 250, "[color=#C0C0C0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.combo_before) + " / " + std::to_string(c.acc));
        // Without the reset the highest combo of an earlier row would survive: the row starting at
        // 62 reaches 63, and the next one expects a maximum of 15.
        score().reset_all();
        score().load_numbers({.score = 1000, .combo = c.combo_before, .acc = c.acc, .timerMultiplier = c.multiplier});
        spawn({-500.0, 300.0})->die(0.0);
        EXPECT_EQ(score().combo(), c.combo_before + 1);
        EXPECT_EQ(score().maxCombo(), c.combo_before + 1);
        // The starting score of 1000 separates adding the value from overwriting the score.
        EXPECT_EQ(score().score(), 1000 + c.value);
        ASSERT_FALSE(popups().empty());
        // Pop-ups of earlier rows are still there because no frame is stepped, so the newest is
        // read from the back.
        EXPECT_EQ(popups().back()->textToUse,
                  std::string("[wave amp=100 freq=4]") + c.color + "+" + std::to_string(c.value));
    }
}

TEST_F(EnemyTest, AnEnemyDiesAndScoresOnlyOnce) {
    Enemy* e = spawn({-500.0, 300.0});
    int combo_events = 0;
    score().update_combo.connect(*world, [&] { ++combo_events; });
    e->die(0.0);
    // A second hit in the same frame, and the shockwave reaching it while it bursts.
    e->die(1.0);
    // Three frames are short enough for the burst to be still playing, so e is still valid for the
    // third call.
    h.step(3);
    e->die(-1.0);
    EXPECT_EQ(score().combo(), 1);
    EXPECT_EQ(score().score(), 100);
    EXPECT_EQ(combo_events, 1);
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_DOUBLE_EQ(e->burst()->direction().y, 0.0);  // the first shot's tilt stays
}

TEST_F(EnemyTest, TheShockwaveKillsLiveEnemiesAndPassesOverOneAlreadyDying) {
    // Both stand still next to the avatar; the first was shot a moment ago.
    Enemy* dying = spawn({AVATAR_AT.x - 60.0, AVATAR_AT.y}, std::nullopt, 0.0);
    // The tiny speed moves it about 0.00005 px in the 30 frames, so it stays 300 px above the
    // avatar, yet its target gives it a downward direction for the wave to read.
    Enemy* walking_down = spawn({AVATAR_AT.x, AVATAR_AT.y - 300.0}, AVATAR_AT, 0.0001);
    dying->die(0.0);
    ASSERT_EQ(score().score(), 100);
    auto* wave = bullets->add(std::make_unique<Shockwave>());
    wave->set_position(AVATAR_AT);
    h.step(30);  // 0.5 s: the circle has passed both
    EXPECT_TRUE(walking_down->is_dying());
    EXPECT_DOUBLE_EQ(walking_down->burst()->direction().y, 1.0);  // die(-1) for one walking down
    // One kill each: 100 at combo 1, 150 at combo 2.
    EXPECT_EQ(score().combo(), 2);
    // 100 + 150 = 250. If the wave had counted the dying enemy again, the combo would be 3 and the
    // score higher.
    EXPECT_EQ(score().score(), 250);
    EXPECT_EQ(popups().size(), 2u);
}

TEST_F(EnemyTest, AKilledEnemyIsSkippedAsTargetButSpawnOrderKeepsTheRest) {
    Enemy* first = spawn({-500.0, 300.0});
    Enemy* second = spawn({500.0, 300.0});
    first->die(0.0);
    std::vector<engine::Node*> targets;
    // Targets are found by group among the children, in spawn order. The dying enemy is still
    // child 0, so code that took the first child without looking at the group would aim at it.
    for (const auto& child : enemies->children())
        if (child->is_in_group("targets")) targets.push_back(child.get());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], second);
    EXPECT_EQ(enemies->child(0), first);
}

TEST_F(EnemyTest, DyingOutsideAPlayFieldStillScoresAndShowsNothing) {
    // The template is loaded directly because spawn would put the enemy into Enemies. Here it goes
    // under the root, where there is no play field to hold a pop-up.
    std::unique_ptr<Enemy> loose = world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[1]);
    ASSERT_NE(loose, nullptr);
    Enemy* e = h.tree().root().add(std::move(loose));
    e->die(0.0);
    EXPECT_EQ(score().score(), 100);
    EXPECT_TRUE(popups().empty());
}

// --- the retreat at the end of a run

TEST_F(EnemyTest, TurnBackWalksHomeFacingTheOtherWayOnlyOnce) {
    struct Case {
        const char* name;
        engine::Vec2 from;
        double speed;
        bool dies_first;
    };
    const Case cases[] = {
        {"left lane", {-500.0, 100.0}, 500.0, false},
        {"right lane", {1600.0, 500.0}, 2000.0, false},
        {"already dying", {-500.0, 300.0}, 500.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = spawn(c.from, AVATAR_AT, c.speed);
        // Ten steps take it away from its start, about 83 px at speed 500, so coming home later is
        // a real walk.
        h.step(10);
        if (c.dies_first) e->die(0.0);
        const double facing = e->scale().x;
        const engine::Vec2 direction = e->direction;

        // A dying enemy turns too: it returns true and gets the retreat speed although die had set
        // its speed to 0.
        EXPECT_TRUE(e->turn_back());
        EXPECT_DOUBLE_EQ(e->speed, Enemy::RETREAT_SPEED);
        EXPECT_DOUBLE_EQ(e->scale().x, -facing);
        ASSERT_TRUE(e->targetPosition.has_value());
        EXPECT_EQ(*e->targetPosition, c.from);
        // The direction stays as taken on entry even though the enemy now walks the opposite way.
        // The mirrored scale is what turns the picture.
        EXPECT_EQ(e->direction, direction);

        // A second call (the end of the run after the avatar's own) leaves it alone, even if
        // its speed was changed in between.
        e->set_speed(700.0);
        EXPECT_FALSE(e->turn_back());
        EXPECT_DOUBLE_EQ(e->scale().x, -facing);
        EXPECT_DOUBLE_EQ(e->speed, 700.0);
        // The retreat speed is put back so that the walk home below runs at the real pace and not
        // at 700.
        e->set_speed(Enemy::RETREAT_SPEED);
        // The dying enemy leaves the case here. Its burst would free it during the long walk
        // below, and e would then dangle.
        if (c.dies_first) {
            e->queue_free();
            h.step();
            continue;
        }
        // Twenty seconds are more than the walk needs, so the exact comparison also proves that
        // the enemy stops at its start without overshooting.
        h.step(60 * 20);
        EXPECT_EQ(e->position(), c.from);  // home, and it stays there
        e->queue_free();
        h.step();
    }
}

TEST_F(EnemyTest, AnEnemyAlreadyAtTheRetreatPaceIsLeftAsItIs) {
    Enemy* e = spawn({-500.0, 300.0}, AVATAR_AT, Enemy::RETREAT_SPEED);
    // The retreat speed doubles as the sign that an enemy has already turned. One that walks at
    // that pace from the start is therefore refused, and keeps its scale and its target.
    EXPECT_FALSE(e->turn_back());
    EXPECT_DOUBLE_EQ(e->scale().x, 1.0);
    EXPECT_EQ(*e->targetPosition, AVATAR_AT);
}

TEST_F(EnemyTest, TheSurvivalRampReachesEnemiesThroughTheSpeedFollower) {
    Enemy* e = spawn({0.0, 324.0}, AVATAR_AT, 500.0);
    // The call goes through the base type, so the test covers the override that code knowing just
    // a SpeedFollower reaches.
    SpeedFollower* follower = e;
    follower->set_speed(1200.0);
    h.step();
    // The new speed counts from the very next step: 1200 / 60 = 20 px, where the old 500 would
    // have given 8.33.
    EXPECT_NEAR(e->position().x, 20.0, 1e-9);
}

}  // namespace
}  // namespace game
