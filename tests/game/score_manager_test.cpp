/*
 * Pins down the arithmetic of a run's score and the signals that announce it. The first tests call
 * the static functions directly with tables of inputs: points from combo, accuracy and multiplier,
 * the bounds that clamp them, and the colour tag a value earns inside those bounds. The later
 * tests put a manager into a known state with load_numbers, apply kills, hits and wrong presses,
 * and read back both its numbers and the events it emitted. Listener turns those signals into
 * strings, so one vector comparison checks their content and their order together.
 */
#include "game/global/score_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace game {
namespace {

TEST(ScoreManager, WorkedValues) {
    struct Case {
        int combo;
        double accuracy;
        double multiplier;
        int64_t points;
    };
    // Combos 0 and 1 are both worth 100 at full accuracy, so the first rise comes at combo 2. At
    // combo 63 the result is 250, the upper bound for accuracy above 97 at multiplier 1.
    const Case cases[] = {
        {0, 100, 1, 100},      {1, 100, 1, 100},   {2, 100, 1, 150},       {7, 100, 1, 150},
        {15, 100, 1, 200},     {63, 100, 1, 250},  {30, 95, 1, 200},       {0, 0, 1, 100},
        {0, 90, 1.5625, 150},  {10, 100, 1.5125, 250},
    };
    for (const Case& c : cases) {
        const int64_t points = ScoreManager::calculate_score_popup(c.combo, c.accuracy, c.multiplier);
        EXPECT_EQ(points, c.points) << "combo " << c.combo << " acc " << c.accuracy << " mult " << c.multiplier;
        // Comparing against a literal 5 pins the constant as well as the product: 150 points must
        // make 750.
        EXPECT_EQ(points * ScoreManager::PENALTY_FACTOR, c.points * 5);
    }
}

// Where the points step up along the combo, at multiplier 1.
TEST(ScoreManager, ComboStepsPerAccuracy) {
    struct Case {
        double accuracy;
        std::vector<int> steps;  // combos at which the points rise by 50, from 100
    };
    // Lower accuracy delays the steps and also removes one: at 100 the points climb to 250 through
    // three steps, while at 95 and 80 they stop at 200 after two.
    const Case cases[] = {{100, {2, 9, 32}}, {95, {2, 10}}, {80, {3, 11}}};
    for (const Case& c : cases) {
        for (int combo = 0; combo <= 600; ++combo) {
            int64_t expected = 100;
            // At combo 10 and accuracy 100 the steps 2 and 9 are passed and 32 is not, so the
            // expected value is 100 + 50 + 50 = 200.
            for (int step : c.steps) expected += combo >= step ? 50 : 0;
            ASSERT_EQ(ScoreManager::calculate_score_popup(combo, c.accuracy, 1.0), expected)
                << "combo " << combo << " acc " << c.accuracy;
        }
    }
}

TEST(ScoreManager, HalvesRoundAwayFromZeroAndAccuracyThresholdsAreStrict) {
    struct Case {
        const char* what;
        int combo;
        double accuracy;
        double multiplier;
        int64_t points;
    };
    // The labelled raw values at combo 0 are 80 times the multiplier: 80 × 1.5625 = 125 is 2.5
    // fifties, which rounds to 3 and gives 150, while 1.5624875 gives 124.999 and falls to 100.
    // The multipliers 1.5625, 2.1875 and 0.9375 are exact in binary, so the inputs themselves
    // bring no rounding error to the halves.
    const Case cases[] = {
        {"125 exactly rounds up", 0, 90, 1.5625, 150},
        {"175 exactly rounds up", 0, 0, 2.1875, 200},
        {"75 exactly rounds up", 0, 0, 0.9375, 100},
        {"just under 125 at 90: no bonus", 0, 90, 1.5624875, 100},
        {"just under 125 at 90.01: the bonus lifts it", 0, 90.01, 1.5624875, 150},
        {"97 keeps the upper bound at 200", 63, 97, 1, 200},
        {"97.01 lifts it to 250", 63, 97.01, 1, 250},
        {"lower bound holds a tiny multiplier up, then the floor of 50", 0, 0, 0.1, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreManager::calculate_score_popup(c.combo, c.accuracy, c.multiplier), c.points) << c.what;
}

TEST(ScoreManager, PointsAreWholeFiftiesInsideTheirBounds) {
    for (double accuracy : {0.0, 50.0, 90.0, 90.01, 95.0, 97.0, 97.01, 100.0}) {
        for (int combo = 0; combo <= 2000; combo += 7) {
            const int64_t points = ScoreManager::calculate_score_popup(combo, accuracy, 1.0);
            ASSERT_EQ(points % 50, 0) << combo << " " << accuracy;
            ASSERT_GE(points, 50);
            // Accuracy 97.0 must stay within 200, because only a value strictly above 97 opens the
            // higher bound.
            ASSERT_LE(points, accuracy > 97.0 ? 250 : 200) << combo << " " << accuracy;
        }
    }
}

TEST(ScoreManager, BoundsFollowAccuracyAndMultiplier) {
    // Both bounds scale with the multiplier: 40 × 1.5125 = 60.5 and 250 × 1.5125 = 378.125. At
    // exactly 97 the upper factor is 200, so 200 × 1.5625 = 312.5.
    const ScoreBounds high = ScoreManager::score_bounds(97.01, 1.5125);
    EXPECT_DOUBLE_EQ(high.lower, 60.5);
    EXPECT_DOUBLE_EQ(high.upper, 378.125);
    const ScoreBounds low = ScoreManager::score_bounds(97.0, 1.5625);
    EXPECT_DOUBLE_EQ(low.lower, 62.5);
    EXPECT_DOUBLE_EQ(low.upper, 312.5);
}

TEST(ScoreManager, UnusableInputsGiveTheRunStartValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN, infinite or negative multiplier, a negative combo and a NaN accuracy each give 100,
    // the same value as combo 0 at accuracy 100 and multiplier 1.
    EXPECT_EQ(ScoreManager::calculate_score_popup(0, 100, nan), 100);
    EXPECT_EQ(ScoreManager::calculate_score_popup(0, 100, inf), 100);
    EXPECT_EQ(ScoreManager::calculate_score_popup(0, 100, -2.0), 100);
    EXPECT_EQ(ScoreManager::calculate_score_popup(-5, 100, 1.0), 100);
    EXPECT_EQ(ScoreManager::calculate_score_popup(0, nan, 1.0), 100);
    // A long run's multiplier is far beyond 32-bit points.
    EXPECT_EQ(ScoreManager::calculate_score_popup(63, 100, 1e8), int64_t{25'000'000'000});
}

TEST(ScoreManager, ColourTiers) {
    struct Case {
        int64_t points;
        double lower, upper;
        std::string_view tag;
    };
    // The tier follows the share (points - lower) / (upper - lower): gold from 0.8, silver from
    // 0.5, bronze below. 200 in 40 to 250 is 160 / 210, about 0.76, so silver, while 200 in 40 to
    // 200 fills the range and is gold. An empty or reversed range has no usable share and gives
    // bronze.
    const Case cases[] = {
        // The kill's bounds above 97 % accuracy.
        {250, 40, 250, ScoreManager::GOLD},
        {200, 40, 250, ScoreManager::SILVER},
        {150, 40, 250, ScoreManager::SILVER},
        {100, 40, 250, ScoreManager::BRONZE},
        {50, 40, 250, ScoreManager::BRONZE},
        // At 97 % or less.
        {200, 40, 200, ScoreManager::GOLD},
        {150, 40, 200, ScoreManager::SILVER},
        {100, 40, 200, ScoreManager::BRONZE},
        // The thresholds themselves.
        {80, 0, 100, ScoreManager::GOLD},
        {79, 0, 100, ScoreManager::SILVER},
        {50, 0, 100, ScoreManager::SILVER},
        {49, 0, 100, ScoreManager::BRONZE},
        // No range to share.
        {100, 100, 100, ScoreManager::BRONZE},
        {300, 200, 100, ScoreManager::BRONZE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreManager::get_score_color(c.points, c.lower, c.upper), c.tag)
            << c.points << " in " << c.lower << ".." << c.upper;
}

// Records what the manager told its listeners.
struct Listener : engine::Node {
    std::vector<std::string> events;
    void connect(ScoreManager& score) {
        score.update_score.connect(*this, [this](int64_t n) { events.push_back("score " + std::to_string(n)); });
        score.update_combo.connect(*this, [this] { events.push_back("combo"); });
        score.reset_data.connect(*this, [this] { events.push_back("reset"); });
    }
};

TEST(ScoreManager, KillAndWrongPressInTheirOrder) {
    ScoreManager score;
    Listener hud;
    hud.connect(score);
    std::vector<int64_t> penalties;
    // The callback reads the score while the signal is still being delivered, which proves that
    // the penalty is announced before it is taken off.
    score.penalized.connect(hud, [&](int64_t p) {
        penalties.push_back(p);
        hud.events.push_back("penalized, score still " + std::to_string(score.score()));
    });
    score.update_accuracy.connect(hud, [&](double acc) { hud.events.push_back("accuracy " + std::to_string(acc)); });

    // A wrong press as the first press of a run: combo 0, accuracy 100 until the press is counted.
    EXPECT_EQ(score.apply_miss(0.0), 500);
    // The press is valued at the state before it, combo 0 and accuracy 100, so 100 × 5 = 500 is
    // taken off and the score goes below zero.
    EXPECT_EQ(score.get_score(), -500);
    EXPECT_EQ(penalties, std::vector<int64_t>{500});
    EXPECT_DOUBLE_EQ(score.acc(), 0.0);

    // The first kill at full accuracy: combo 1, worth 100 in bronze.
    score.load_numbers({});
    const KillScore kill = score.apply_kill();
    EXPECT_EQ(kill.points, 100);
    EXPECT_EQ(kill.color, ScoreManager::BRONZE);
    EXPECT_EQ(score.score(), 100);
    EXPECT_EQ(score.combo(), 1);
    EXPECT_EQ(score.get_max_combo(), 1);
    // Four events belong to the wrong press and two to the kill. load_numbers adds none in
    // between, and a kill announces its combo before its score and sends no accuracy.
    EXPECT_EQ(hud.events, (std::vector<std::string>{"penalized, score still 0", "score -500", "combo",
                                                    "accuracy " + std::to_string(0.0), "combo", "score 100"}));
}

TEST(ScoreManager, AKillIsValuedAtTheRaisedComboAndTheColourOfItsBounds) {
    struct Case {
        int64_t combo_before;
        double acc;
        double multiplier;
        int64_t points;
        std::string_view color;
    };
    // The colour depends on the multiplier through the bounds: 250 is gold at multiplier 1, but in
    // 60.5 to 378.125 its share is about 0.6, so it is silver.
    const Case cases[] = {
        {0, 100.0, 1.0, 100, ScoreManager::BRONZE},     // the first kill is valued at combo 1
        {1, 100.0, 1.0, 150, ScoreManager::SILVER},     // 150 of 40 to 250
        {62, 100.0, 1.0, 250, ScoreManager::GOLD},      // the top of the range
        {30, 95.0, 1.0, 200, ScoreManager::GOLD},       // the top at 97 % or less
        {9, 100.0, 1.5125, 250, ScoreManager::SILVER},  // bounds 60.5 to 378.125
    };
    for (const Case& c : cases) {
        ScoreManager score;
        score.load_numbers({.score = 1000, .combo = c.combo_before, .acc = c.acc, .timerMultiplier = c.multiplier});
        const KillScore kill = score.apply_kill();
        EXPECT_EQ(kill.points, c.points) << c.combo_before;
        EXPECT_EQ(kill.color, c.color) << c.combo_before;
        EXPECT_EQ(score.score(), 1000 + c.points) << c.combo_before;
        EXPECT_EQ(score.combo(), c.combo_before + 1) << c.combo_before;
    }
}

TEST(ScoreManager, AHitOnlySetsTheAccuracy) {
    ScoreManager score;
    score.load_numbers({.score = 300, .combo = 4, .maxCombo = 4});
    std::vector<double> shown;
    // Collecting into a vector shows that the accuracy is announced exactly once, not merely that
    // it ends at 75.
    score.update_accuracy.connect([&](double acc) { shown.push_back(acc); });
    score.apply_hit(75.0);
    EXPECT_EQ(score.score(), 300);
    EXPECT_EQ(score.combo(), 4);
    EXPECT_DOUBLE_EQ(score.acc(), 75.0);
    EXPECT_EQ(shown, std::vector<double>{75.0});
}

TEST(ScoreManager, MaxComboKeepsTheHighest) {
    ScoreManager score;
    score.load_numbers({.combo = 11});
    score.apply_kill();  // 12
    score.apply_miss(50.0);
    // The miss sets the combo back to 0, so five kills end at 5, and the maximum must not follow
    // it down from 12.
    for (int i = 0; i < 5; ++i) score.apply_kill();
    EXPECT_EQ(score.combo(), 5);
    EXPECT_EQ(score.get_max_combo(), 12);
    // The combo that a wrong press breaks counts too.
    score.load_numbers({.combo = 20, .maxCombo = 3});
    score.apply_miss(50.0);
    EXPECT_EQ(score.get_max_combo(), 20);
}

TEST(ScoreManager, ResetAllRestoresRunStartAndEmitsOnce) {
    ScoreManager score;
    EXPECT_EQ(score.name(), "ScoreManager");
    // Start runs before the listener is connected, so anything it might emit stays out of the
    // recorded events.
    score.start();
    Listener hud;
    hud.connect(score);
    // All five numbers are moved off their run-start values, so one that the reset left alone
    // would show up below.
    score.load_numbers({.score = -1250, .combo = 7, .maxCombo = 40, .acc = 63.5, .timerMultiplier = 5.45});

    score.reset_all();

    EXPECT_EQ(score.score(), 0);
    EXPECT_EQ(score.combo(), 0);
    EXPECT_EQ(score.maxCombo(), 0);
    EXPECT_DOUBLE_EQ(score.acc(), 100.0);
    EXPECT_DOUBLE_EQ(score.timerMultiplier(), 1.0);
    EXPECT_EQ(hud.events, std::vector<std::string>{"reset"});
}

}  // namespace
}  // namespace game
