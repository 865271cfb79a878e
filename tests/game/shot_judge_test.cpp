// The judgement on its own: a container of enemies standing on lane spawn points, lane keys and a
// scripted input, without a booted game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_state.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/levels/shot_judge.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

// Each lane's action answers its own lane, in lane-table order, as the six-lane layout has them.
LaneKeys lane_table_keys() {
    LaneKeys keys;
    for (const LaneInfo& lane : LANES) keys.emplace_back(std::string(lane.key), std::string(lane.key));
    return keys;
}

struct JudgeFixture {
    testing::Harness h;  // its services, not booted
    LaneKeys keys = lane_table_keys();
    PerLane<engine::Vec2> spawn_points = default_spawn_points();
    engine::Node2D enemies{"Enemies"};
    ShotJudge judge{keys, spawn_points};
    engine::InputState input;
    uint64_t frame = 0;
    std::vector<std::pair<Enemy*, double>> hits;
    std::vector<double> misses;
    std::vector<std::string> missed_lanes;
    engine::Node owner{"listener"};

    JudgeFixture() {
        judge.set_enemies(enemies);
        judge.hit.connect(owner, [this](Enemy& e, double acc) { hits.emplace_back(&e, acc); });
        judge.missed.connect(owner, [this](const std::string& lane, double acc) {
            misses.push_back(acc);
            missed_lanes.push_back(lane);
        });
    }

    // An enemy walking from the spawn point of `lane` (a target until answered).
    Enemy* enemy_on(std::string_view lane) {
        auto made = std::make_unique<Enemy>(h.services(), EnemyKind::Slime, nullptr);
        made->initialPosition = spawn_points[*lane_index(lane)];
        return enemies.add(std::move(made));
    }

    // One frame in which the actions are pressed, then judged.
    void press(std::initializer_list<std::string_view> actions) {
        input.begin_frame(++frame);
        for (std::string_view a : actions) input.action_press(a);
        judge._process_input(input);
        for (std::string_view a : actions) input.action_release(a);
    }
};

TEST(ShotJudge, APressOnTheOldestTargetsLaneHitsAndAnswersIt) {
    JudgeFixture f;
    Enemy* first = f.enemy_on("MID_LEFT");
    Enemy* second = f.enemy_on("TOP_LEFT");
    ASSERT_EQ(f.judge.find_closest_enemy(), first);

    f.press({"TOP_LEFT"});  // the second one's lane: the oldest is what counts
    ASSERT_EQ(f.misses.size(), 1u);
    EXPECT_DOUBLE_EQ(f.misses[0], 0.0);
    EXPECT_EQ(f.missed_lanes, std::vector<std::string>{"TOP_LEFT"}) << "the lane pressed, not the target's";
    EXPECT_TRUE(f.hits.empty());
    EXPECT_EQ(f.judge.find_closest_enemy(), first);

    f.press({"MID_LEFT"});
    ASSERT_EQ(f.hits.size(), 1u);
    EXPECT_EQ(f.hits[0].first, first);
    EXPECT_DOUBLE_EQ(f.hits[0].second, 50.0);
    EXPECT_FALSE(first->is_in_group(Enemy::TARGETS_TAG));
    EXPECT_EQ(f.judge.find_closest_enemy(), second);
    EXPECT_EQ(f.judge.shots(), 2);
    EXPECT_EQ(f.judge.hits(), 1);
}

TEST(ShotJudge, OnlyTheFirstPressInScanOrderIsJudged) {
    struct Case {
        const char* target;
        std::initializer_list<std::string_view> pressed;
        int hits;
    };
    // The lane table's order: TOP_LEFT, then BOT_RIGHT, then TOP_RIGHT.
    const Case cases[] = {
        {"TOP_LEFT", {"TOP_RIGHT", "TOP_LEFT"}, 1},
        {"TOP_RIGHT", {"TOP_RIGHT", "TOP_LEFT"}, 0},
        {"BOT_RIGHT", {"TOP_RIGHT", "BOT_RIGHT"}, 1},
        {"TOP_RIGHT", {"BOT_RIGHT", "TOP_RIGHT"}, 0},
    };
    for (const Case& c : cases) {
        JudgeFixture f;
        f.enemy_on(c.target);
        f.press(c.pressed);
        EXPECT_EQ(f.judge.shots(), 1) << c.target;
        EXPECT_EQ(f.judge.hits(), c.hits) << c.target;
        EXPECT_EQ(f.hits.size() + f.misses.size(), 1u) << c.target;
    }
}

TEST(ShotJudge, NoPressOrAHeldKeyIsNotJudged) {
    JudgeFixture f;
    f.enemy_on("BOT_RIGHT");
    f.press({});
    EXPECT_EQ(f.judge.shots(), 0);
    // Pressed in one frame, still held in the next: judged in neither of them here.
    f.input.begin_frame(++f.frame);
    f.input.action_press("MID_LEFT");
    f.input.begin_frame(++f.frame);
    f.judge._process_input(f.input);
    EXPECT_EQ(f.judge.shots(), 0);
    EXPECT_TRUE(f.hits.empty() && f.misses.empty());
}

TEST(ShotJudge, APressWithNoTargetIsAMissAndTheCountsReset) {
    JudgeFixture f;
    f.press({"TOP_LEFT"});
    ASSERT_EQ(f.misses.size(), 1u);
    EXPECT_DOUBLE_EQ(f.judge.accuracy(), 0.0);
    // An answered enemy is no target any more.
    Enemy* e = f.enemy_on("TOP_LEFT");
    f.press({"TOP_LEFT"});
    EXPECT_EQ(f.hits.size(), 1u);
    f.press({"TOP_LEFT"});
    EXPECT_EQ(f.misses.size(), 2u);
    EXPECT_NEAR(f.misses.back(), 100.0 / 3.0, 1e-9);
    EXPECT_FALSE(e->is_in_group(Enemy::TARGETS_TAG));
    f.judge.reset_counts();
    EXPECT_EQ(f.judge.shots(), 0);
    EXPECT_EQ(f.judge.hits(), 0);
}

TEST(ShotJudge, ThePowerUpKeyCountsOnlyWhileCharged) {
    JudgeFixture f;
    int fired = 0;
    f.judge.power_up.connect(f.owner, [&] { ++fired; });
    struct Case {
        bool pressed, charged;
        int fired;
    };
    for (const Case c : {Case{true, false, 0}, Case{false, true, 0}, Case{true, true, 1}}) {
        fired = 0;
        f.input.begin_frame(++f.frame);
        if (c.pressed) f.input.action_press(POWERUP_ACTION);
        f.judge._process_power_up(f.input, c.charged);
        f.input.action_release(POWERUP_ACTION);
        EXPECT_EQ(fired, c.fired) << c.pressed << c.charged;
    }
    EXPECT_EQ(f.judge.shots(), 0) << "the power-up is no judged press";
}

}  // namespace
}  // namespace game
