/*
 * Plays short "timer" runs in the test harness and reads back how presses are judged and how a run
 * ends. A Field boots the game, starts the run and gets past the countdown; enemies are then
 * placed at lane spawn points, and a key press stepped through the frame loop reaches the shot
 * judge. Its hit and shot counts, the score manager, the nodes under "Bullets" and the HUD text
 * are what the tests compare. The later tests let the avatar die, start again, or play on past 30
 * seconds to see the mission flag. The order matters: saves are written before the boot, and
 * enemies are placed only once the run is going.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/markup.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lane_flash.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/score_popup.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// A survival run past its countdown, with the spawner held off and enemies placed by hand,
// standing still where they are put.
struct Field {
    // The saves go in before the boot so that the booted services find them; a test that needs
    // other progress passes its own text. If the run does not start or the clock does not tick,
    // the expectations here say so before a test's own checks fail.
    explicit Field(std::string saves = std::string(testing::TUTORIALS_DONE)) {
        h.data().write("saves.ini", saves);
        world = h.boot();
        EXPECT_TRUE(h.start_run("timer"));
        // An interval this long keeps new enemies away while a test steps a few frames. It does
        // not hold for long runs, so a test that plays past the ramp has to clear the enemies
        // itself.
        h.services().global->spawnSpeed = 1e9;
        h.skip_countdown();
        EXPECT_TRUE(world->timer()->is_processing());
    }
    // The lane must be a known lane name, because the result of lane_index is dereferenced
    // unchecked. The enemy is handed over to the "Enemies" node, so the returned pointer is only
    // borrowed and dangles once that enemy has been freed.
    Enemy* place(std::string_view lane) {
        auto enemy = world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[0]);
        const engine::Vec2 point = world->spawnPositions()[*lane_index(lane)];
        enemy->set_position(point);
        // Start and current position are the same point and the speed is zero, so the enemy stays
        // exactly on the spawn point that presses are judged against, however many frames pass.
        enemy->initialPosition = point;
        enemy->targetPosition = world->player()->position();
        enemy->speed = 0.0;
        enemy->positionKey = std::string(lane);
        return world->find_child("Enemies")->add(std::move(enemy));
    }
    // Keys down in one frame, up in the next.
    void press(std::initializer_list<engine::Key> keys) {
        // With several keys, all go down before the one step, so a single frame sees them
        // together. The second step lets the release be seen; without it a repeat of the same key
        // would not count as a new press.
        for (engine::Key k : keys) h.key(k, true);
        h.step();
        for (engine::Key k : keys) h.key(k, false);
        h.step();
    }
    // Walks the children from the last to the first, so the pop-up added latest wins; other kinds
    // of node under "Bullets" are passed over. The index is unsigned, and testing it before the
    // decrement lets the loop end at zero without wrapping. Gives null when there is no pop-up.
    ScorePopup* last_popup() const {
        engine::Node* bullets = world->find_child("Bullets");
        for (std::size_t i = bullets->child_count(); i-- > 0;)
            if (auto* p = dynamic_cast<ScorePopup*>(bullets->child(i))) return p;
        return nullptr;
    }
    // Holds the booted game. The world pointer below comes from its boot and is good only as long
    // as this member lives.
    Harness h;
    World* world = nullptr;
};

// A hit takes the enemy out of "targets" but leaves it in "enemies": the node is still there, yet
// the judge moves on to the next one. Here the first D hits MID_LEFT, and the second D meets the
// enemy in TOP_RIGHT.
TEST(FrameLoop, AHitUntagsTheTargetAndTheNextPressMeetsTheNextEnemy) {
    Field f;
    Enemy* first = f.place("MID_LEFT");
    Enemy* second = f.place("TOP_RIGHT");
    EXPECT_EQ(f.world->shot_judge().find_closest_enemy(), first);
    const int64_t score = f.h.services().score->score();
    f.press({engine::Key::D});
    EXPECT_EQ(f.world->shot_judge().hits(), 1);
    EXPECT_FALSE(first->is_in_group("targets"));
    EXPECT_TRUE(first->is_in_group("enemies"));
    EXPECT_EQ(f.world->shot_judge().find_closest_enemy(), second);
    // The hit alone changes neither score nor combo.
    EXPECT_EQ(f.h.services().score->score(), score);
    // The same lane again is judged against the next enemy: a miss.
    f.press({engine::Key::D});
    // Two judged presses and one hit: the second press counted as a shot although it missed.
    EXPECT_EQ(f.world->shot_judge().shots(), 2);
    EXPECT_EQ(f.world->shot_judge().hits(), 1);
}

// D belongs to MID_LEFT and S to TOP_LEFT, while both enemies carry the name TOP_LEFT. Both
// presses hit, because with the two lanes on one point it is the spawn point that decides, not the
// lane's name.
TEST(FrameLoop, LanesSharingASpawnPointBothHit) {
    Field f;
    Arena markers("Markers");
    markers.add_marker("MID_LEFT", f.world->spawnPositions()[*lane_index("TOP_LEFT")]);
    // Has to come before the enemies are placed and the keys pressed, since both work from the
    // current spawn positions.
    f.world->update_spawn_positions(markers);
    f.place("TOP_LEFT");
    f.place("TOP_LEFT");
    f.press({engine::Key::D});
    f.press({engine::Key::S});
    EXPECT_EQ(f.world->shot_judge().shots(), 2);
    EXPECT_EQ(f.world->shot_judge().hits(), 2);
}

// The penalty is five kills at the value the combo gives: 5 x 100 = 500 at combo 0 and 5 x 200 =
// 1000 at combo 10. The longer number is placed 50 units further left of the avatar.
TEST(FrameLoop, MissCostsFiveKillsWithAPopUpBesideTheAvatar) {
    struct Case {
        int64_t combo;
        int64_t penalty;
        double offset_x;
    };
    const Case cases[] = {{0, 500, -100.0}, {10, 1000, -150.0}};
    for (const Case& c : cases) {
        Field f;
        ScoreManager& score = *f.h.services().score;
        // Sets the combo directly instead of earning it with hits. The fields not named keep their
        // defaults, so the score after the miss is exactly the penalty below zero.
        score.load_numbers({.combo = c.combo});
        f.place("TOP_RIGHT");
        f.press({engine::Key::S});
        EXPECT_EQ(score.score(), -c.penalty);
        // The miss breaks the combo but leaves the highest one reached, so maxCombo is still at
        // least the combo loaded above.
        EXPECT_EQ(score.combo(), 0);
        EXPECT_GE(score.maxCombo(), c.combo);
        ScorePopup* popup = f.last_popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->textToUse, "[wave amp=100 freq=4][color=#FF0000]-" + std::to_string(c.penalty));
        const engine::Vec2 avatar = f.world->player()->position();
        EXPECT_EQ(popup->position(), (avatar + engine::Vec2{c.offset_x, 100.0}));
        // Gold or not is the HUD's; the judgement writes the number.
        EXPECT_EQ(engine::strip_markup(f.world->timer()->accuracy->text()), "0.00%");
        EXPECT_EQ(score.acc(), 0.0);
    }
}

// A wrong press lights the lane that was pressed (not the target's) for a moment and tints the
// avatar red; a hit does neither.
TEST(FrameLoop, AMissFlashesThePressedLaneAndTintsTheAvatarBriefly) {
    struct Case {
        const char* target;
        engine::Key key;
        const char* pressed;  // null: a hit
    };
    // S is the key of TOP_LEFT and J that of BOT_RIGHT, so the first two rows miss their target. D
    // is the key of MID_LEFT, the target's own lane.
    const Case cases[] = {{"TOP_RIGHT", engine::Key::S, "TOP_LEFT"},
                          {"TOP_LEFT", engine::Key::J, "BOT_RIGHT"},
                          {"MID_LEFT", engine::Key::D, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Field f;
        f.place(c.target);
        f.press({c.key});
        engine::Node* bullets = f.world->find_child("Bullets");
        // Searches anew at each call instead of keeping a pointer, because the flash leaves the
        // tree when its time is over and a kept pointer would dangle.
        const auto flash = [bullets]() -> LaneFlash* {
            for (const auto& child : bullets->children())
                if (auto* found = dynamic_cast<LaneFlash*>(child.get())) return found;
            return nullptr;
        };
        const engine::Color body = f.world->avatar()->full_body()->self_modulate();
        if (!c.pressed) {
            EXPECT_EQ(flash(), nullptr);
            EXPECT_EQ(body, (engine::Color{1.0, 1.0, 1.0, 1.0}));
            continue;
        }
        ASSERT_NE(flash(), nullptr);
        const engine::Vec2 avatar = f.world->player()->position();
        // The vector from the avatar to the spawn point of the pressed lane. The flash starts at
        // the avatar, turned by this vector's angle and as long as the vector.
        const engine::Vec2 lane = f.world->spawnPositions()[*lane_index(c.pressed)] - avatar;
        EXPECT_EQ(flash()->position(), avatar);
        EXPECT_NEAR(flash()->rotation(), lane.angle(), 1e-9);
        EXPECT_NEAR(flash()->length(), lane.length(), 1e-9);
        // The press has already run two frames, so opacity and tint may have moved from their
        // first values; they are held to bounds, not to exact numbers.
        EXPECT_GT(flash()->opacity(), 0.3);
        EXPECT_LT(body.g, 0.6) << "tinted red";
        EXPECT_LT(body.b, 0.6);
        f.h.step(30);  // half a second: both are over
        EXPECT_EQ(flash(), nullptr);
        EXPECT_EQ(f.world->avatar()->full_body()->self_modulate(), (engine::Color{1.0, 1.0, 1.0, 1.0}));
    }
}

// The percentage is hits over judged presses: 1/1, 2/2, then L misses for 2/3 = 66.67, and a last
// hit gives 3/4 = 75.
TEST(FrameLoop, AccuracyFollowsEveryJudgedPress) {
    Field f;
    // The HUD hears of every judged press, after the text is set.
    std::vector<std::string> shown;
    // Declared after the field and the list its lambda refers to, so it is destroyed before them.
    // If the signal came before the text was set, each entry would show the value of the press
    // before.
    engine::ScopedConnection heard = f.h.services().score->update_accuracy.connect(
        [&](double) { shown.push_back(engine::strip_markup(f.world->timer()->accuracy->text())); });
    // Three enemies are enough for four presses, since a missed enemy stays the target and is hit
    // by the next S.
    for (int i = 0; i < 3; ++i) f.place("TOP_LEFT");
    f.press({engine::Key::S});
    f.press({engine::Key::S});
    f.press({engine::Key::L});
    EXPECT_EQ(engine::strip_markup(f.world->timer()->accuracy->text()), "66.67%");
    f.press({engine::Key::S});
    EXPECT_EQ(engine::strip_markup(f.world->timer()->accuracy->text()), "75.00%");
    EXPECT_DOUBLE_EQ(f.h.services().score->acc(), 75.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"100.00%", "100.00%", "66.67%", "75.00%"}));
}

// Two ways for a press to go unjudged: no enemy to judge it against, and an enemy present while
// the run clock is stopped. Neither counts as a shot or costs points.
TEST(FrameLoop, PressesWithoutTargetOrClockAreNotJudged) {
    Field f;
    f.press({engine::Key::S});
    EXPECT_EQ(f.world->shot_judge().shots(), 0);
    f.place("TOP_LEFT");
    f.world->timer()->set_process(false);
    f.press({engine::Key::S});
    EXPECT_EQ(f.world->shot_judge().shots(), 0);
    EXPECT_EQ(f.h.services().score->score(), 0);
}

// No key is pressed: one frame is enough for the avatar to turn towards the target. The expected
// value is the unit vector to the spawn point, where the enemy stands still.
TEST(FrameLoop, AimsAtTheCurrentTarget) {
    Field f;
    f.place("TOP_RIGHT");
    f.h.step();
    const engine::Vec2 avatar = f.world->player()->position();
    const engine::Vec2 expected = avatar.direction_to(f.world->spawnPositions()[*lane_index("TOP_RIGHT")]);
    EXPECT_NEAR(f.world->avatar()->shootDirection.x, expected.x, 1e-9);
    EXPECT_NEAR(f.world->avatar()->shootDirection.y, expected.y, 1e-9);
}

TEST(RunEnd, DeathStoresTheRecordAndTurnsTheEnemiesBackOnce) {
    Field f;
    // 240 frames at 60 a second put the clock at 4 s, which is the "00:04" looked for below in the
    // last run and in the saves.
    f.h.step(60 * 4);
    Enemy* waiting = f.place("MID_RIGHT");
    f.world->avatar()->immortal = false;
    f.world->avatar()->die();
    EXPECT_TRUE(f.h.services().global->playerDying());
    EXPECT_TRUE(f.h.services().global->playerFromOptions());
    EXPECT_EQ(waiting->speed, Enemy::RETREAT_SPEED);
    // Read after the death has already turned the enemy. A second call must leave the scale as it
    // is, or the enemy would face the avatar again while retreating.
    const double turned = waiting->scale().x;
    f.world->run_lifecycle().mirror_enemies();
    EXPECT_EQ(waiting->scale().x, turned);
    EXPECT_FALSE(f.world->timer()->is_processing());
    EXPECT_TRUE(f.world->run_lifecycle().last_run().is_record);
    EXPECT_EQ(f.world->run_lifecycle().last_run().time, "00:04");
    EXPECT_TRUE(f.h.data().read("saves.ini").find("00:04") != std::string::npos);
    // The frame loop stops; after the zoom-in the avatar is back in the menu layer.
    f.h.step(200);
    EXPECT_EQ(f.world->player()->parent(), static_cast<engine::Node*>(f.world->menu()));
}

TEST(RunEnd, RestartAfterDeathStartsAFreshRun) {
    Field f;
    f.place("TOP_LEFT");
    // L is the wrong lane, so the first run ends with one shot and a score below zero; the zeros
    // after the restart therefore show a reset.
    f.press({engine::Key::L});
    f.world->avatar()->die();
    // Lets the closing zoom of the dead run finish, so that the next start is made from the menu.
    f.h.step(200);
    ASSERT_TRUE(f.h.start_run("timer"));
    EXPECT_FALSE(f.h.services().global->playerDying());
    EXPECT_EQ(f.world->shot_judge().shots(), 0);
    EXPECT_EQ(f.h.services().score->score(), 0);
    EXPECT_EQ(f.world->player()->parent(), f.world);
    // The enemy left from the first run is gone only after a frame has run, so the count is taken
    // after this step.
    f.h.step();
    EXPECT_EQ(f.world->find_child("Enemies")->child_count(), 0u);
    f.h.skip_countdown();
    EXPECT_TRUE(f.world->timer()->is_processing());
}

// The in-run mission flag reads the run's accuracy as scoring holds it: 100 until the first press.
TEST(RunMissionFlag, WatchesTheAccuracyOfTheRunFromItsStart) {
    struct Case {
        const char* what;
        std::vector<engine::Key> presses;  // each against a fresh target in TOP_LEFT
        bool flag;
    };
    const Case cases[] = {
        {"no press in the first 30 s", {}, true},
        {"every press a hit", {engine::Key::S, engine::Key::S}, true},
        {"a miss in the first 30 s", {engine::Key::S, engine::Key::D}, false},
    };
    for (const Case& c : cases) {
        // The first mission done: the current one asks for 30 s at 100 % accuracy.
        Field f(std::string(testing::TUTORIALS_DONE).append("\n[patterns]\nunlocked=[0]\n"));
        MissionManager& missions = *f.h.services().missions;
        ASSERT_EQ(missions.get_current_mission()->id, 1) << c.what;
        for (engine::Key key : c.presses) {
            Enemy* target = f.place("TOP_LEFT");
            f.press({key});
            // A target still tagged after the press was missed. It is removed so that the next
            // press is judged against its own fresh enemy.
            if (target->is_in_group(Enemy::TARGETS_TAG)) target->queue_free();
        }
        // The ramp brings the spawner back at 15 s: its enemies go before they are answered.
        const auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                // queue_free only marks the enemy; the removal waits for the step below. Removing
                // children at once would upset the list being walked.
                for (const auto& enemy : f.world->find_child("Enemies")->children()) enemy->queue_free();
                f.h.step();
            }
        };
        // 25 s plus the few frames of the presses is still short of the 30 s asked for, so the
        // flag must be down in each case. Six more seconds take the clock past the mark, and there
        // the accuracy decides: one hit and one miss make 50 %, which fails.
        play(25 * 60);
        EXPECT_FALSE(missions.mission_done) << c.what;
        play(6 * 60);
        EXPECT_GE(f.world->timer()->elapsedTime, 30.0);
        EXPECT_EQ(missions.mission_done, c.flag) << c.what;
    }
}

}  // namespace
}  // namespace game
