/*
 * Checks which of a run's four figures (score, combo, time, accuracy) are shown in gold against
 * the stored best. The rules are plain functions of a `GoldContext` and the shown figure, so the
 * first tests feed them contexts built by hand and texts as the screen has them. The later tests
 * boot the game, write records and settings, and check that `current_gold_context` picks the right
 * best for the mode. The last one changes the same state step by step and compares a long-lived
 * `GoldContextCache` with a freshly built context. In both booted tests the harness must be booted
 * before the store is put in place and the services are used.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/run_clock.hpp"
#include "game/ui/record_gold.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/store_in_place.hpp"

namespace game {
namespace {

// A best of one minute, 90 % accuracy, 1000 points and a combo of 20.
GoldContext with_best(bool survival, bool tutorial_pending) {
    // The context is filled by position: survival or training, the best record, then whether the
    // tutorial is still pending. Two of the three are bools, so swapped arguments would compile
    // without a word.
    return {survival, make_record("01:00", "90.00%", 1000, 20), tutorial_pending};
}

// Time and accuracy are kept as the texts on screen, since the rules take them in that form and
// read the numbers out themselves.
struct Shown {
    int64_t score;
    int64_t combo;
    const char* time;
    const char* accuracy;
};

// The expected answers, in the same order as the figures in `Shown`.
struct Gold {
    bool score, combo, time, accuracy;
};

TEST(RecordGold, TheFourRulesByModeBestAndTutorial) {
    struct Case {
        const char* what;
        GoldContext context;
        Shown shown;
        Gold gold;
    };
    // An empty best is not the same as a best of zeros. Without a section the start of a run is
    // already gold, while against `default_record` a score of 0 does not beat 0 and stays plain.
    const GoldContext no_section_done{false, std::nullopt, false};
    const GoldContext no_section_pending{false, std::nullopt, true};
    const GoldContext survival_default{true, default_record(), false};
    // Score, combo and time need to be greater than the best, accuracy at least equal. A pending
    // survival tutorial overrules all four: 5000 points against 1000 are still not gold.
    const Case cases[] = {
        // Equal to the best: score, combo and time are not gold, accuracy is.
        {"survival, equal", with_best(true, false), {1000, 20, "01:00", "90.00%"}, {false, false, false, true}},
        {"survival, one more", with_best(true, false), {1001, 21, "01:01", "90.01%"}, {true, true, true, true}},
        {"survival, below", with_best(true, false), {999, 19, "00:59", "89.99%"}, {false, false, false, false}},
        {"survival, tutorial pending",
         with_best(true, true),
         {5000, 99, "09:00", "100.00%"},
         {false, false, false, false}},
        // In training with a section the tutorial plays no part.
        {"training, one more", with_best(false, true), {1001, 21, "01:01", "90.00%"}, {true, true, true, true}},
        {"training, equal", with_best(false, false), {1000, 20, "01:00", "89.99%"}, {false, false, false, false}},
        // A pair never played: gold from the start, unless its tutorial is pending.
        {"training, no section", no_section_done, {-50, 0, "00:00", "0.00%"}, {true, true, true, true}},
        {"training, no section, tutorial",
         no_section_pending,
         {500, 5, "01:00", "100.00%"},
         {false, false, false, false}},
        // No stored survival record: gold at the first positive score, combo 1, one second.
        {"survival, no record, start", survival_default, {0, 0, "00:00", "0.00%"}, {false, false, false, true}},
        {"survival, no record, first", survival_default, {50, 1, "00:01", "0.00%"}, {true, true, true, true}},
        // A best score is never below zero, so a negative score is never gold against one.
        {"survival, negative", survival_default, {-250, 0, "00:00", "100.00%"}, {false, false, false, true}},
        {"training, negative", with_best(false, false), {-250, 0, "00:00", "100.00%"}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        // The four rules are asked separately, because one figure can be gold while the others are
        // not, as with 0.00% accuracy at the start of a survival run.
        EXPECT_EQ(score_is_gold(c.context, c.shown.score), c.gold.score) << c.what;
        EXPECT_EQ(combo_is_gold(c.context, c.shown.combo), c.gold.combo) << c.what;
        EXPECT_EQ(time_is_gold(c.context, c.shown.time), c.gold.time) << c.what;
        EXPECT_EQ(accuracy_is_gold(c.context, c.shown.accuracy), c.gold.accuracy) << c.what;
    }
}

TEST(RecordGold, ClockTextsCompareAsWholeSeconds) {
    struct Case {
        const char* best;
        const char* current;
        bool greater;
    };
    // "100:00" against "99:59" shows that numbers are compared: 6000 seconds are more than 5999,
    // although as text "99:59" would sort higher. An unreadable best acts like zero seconds: "" is
    // beaten by "00:01", and "garbage" is not beaten by "00:00".
    const Case cases[] = {{"00:59", "01:00", true},   {"01:00", "01:00", false},  {"01:01", "01:00", false},
                          {"00:00", "00:01", true},   {"100:00", "99:59", false}, {"", "00:01", true},
                          {"garbage", "00:00", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RunClock::is_current_time_greater(c.best, c.current), c.greater) << c.best << " " << c.current;
    // The percent sign may be missing, and a text without a number counts as 0.
    EXPECT_DOUBLE_EQ(accuracy_value("97.25%"), 97.25);
    EXPECT_DOUBLE_EQ(accuracy_value("97.25"), 97.25);
    EXPECT_DOUBLE_EQ(accuracy_value("n/a"), 0.0);
}

TEST(RecordGold, TheContextIsTheStoredBestOfTheModeInEffect) {
    testing::Harness h;
    h.boot();
    testing::StoreInPlace saves{h.services()};
    Global& global = *h.services().global;
    ConfigFileManager& config = *h.services().config;
    saves.store().set_tutorial_completed("timer");
    saves.store().set_timer_pb("02:00", "95.00%", 4000, 40);
    // The arguments are time, speed, rate, accuracy, score and combo. The figures differ from
    // those of the survival best, so a context that took the wrong record would show.
    saves.store().set_constant_pb("00:30", 800, 3, "80.00%", 900, 9);

    global.mode = RunMode::Timer;
    GoldContext context = current_gold_context(h.services());
    EXPECT_TRUE(context.survival);
    EXPECT_FALSE(context.tutorial_pending);
    ASSERT_TRUE(context.best);
    // 4000 belongs to the survival record; the training section, stored just above, has 900.
    EXPECT_EQ(context.best->get("score").as_int(), 4000);

    // Training reads the section of the stored speed and rate; a stored record means its
    // tutorial is done.
    global.mode = RunMode::Constant;
    config.save_enemy_settings("speed", engine::Value(800));
    config.save_enemy_settings("spawnrate", engine::Value(3));
    // The section's name is built from speed and rate, so each pair has a best of its own.
    EXPECT_EQ(constant_section(800, 3), "constant_800_3");
    context = current_gold_context(h.services());
    EXPECT_FALSE(context.survival);
    EXPECT_FALSE(context.tutorial_pending);
    ASSERT_TRUE(context.best);
    EXPECT_EQ(context.best->get("max_combo").as_int(), 9);

    // Another pair has no section: no best.
    config.save_enemy_settings("spawnrate", engine::Value(4));
    // With a rate of 4 the section would be constant_800_4, which was not stored, and the best of
    // the neighbouring pair must not take its place.
    EXPECT_FALSE(current_gold_context(h.services()).best);
}


// The cached context follows every change a run can meet: a new best, a tutorial done, the mode,
// the training pair.
TEST(RecordGold, TheCachedContextFollowsTheRecordsSettingsAndMode) {
    testing::Harness h;
    h.boot();
    testing::StoreInPlace saves{h.services()};
    Global& global = *h.services().global;
    ConfigFileManager& config = *h.services().config;
    // The same cache is kept through all the changes below. A new one for each check would have
    // nothing old to hold on to and would prove nothing.
    GoldContextCache cache;
    // -1 stands for no best. A stored best is not below zero, so a missing record stays distinct
    // from one with 0 points.
    const auto best_score = [](const GoldContext& c) { return c.best ? c.best->get("score").as_int() : -1; };
    // Compares the cache with a context built anew from the same services. A change that fails to
    // refresh the cache shows up as a difference, and `after` names that change.
    const auto agrees = [&](const char* after) {
        const GoldContext fresh = current_gold_context(h.services());
        const GoldContext& cached = cache.get(h.services());
        EXPECT_EQ(cached.survival, fresh.survival) << after;
        EXPECT_EQ(cached.tutorial_pending, fresh.tutorial_pending) << after;
        EXPECT_EQ(best_score(cached), best_score(fresh)) << after;
    };
    global.mode = RunMode::Timer;
    // This first call fills the cache, so from here on there is an old context that could wrongly
    // be handed out.
    agrees("start");
    saves.store().set_tutorial_completed("timer");
    agrees("the tutorial done");
    saves.store().set_timer_pb("02:00", "95.00%", 4000, 40);
    agrees("a new best");
    // Agreement alone would also hold if both contexts missed the record, so the number itself is
    // checked too.
    EXPECT_EQ(best_score(cache.get(h.services())), 4000);
    global.mode = RunMode::Constant;
    agrees("training");
    saves.store().set_constant_pb("00:30", 800, 3, "80.00%", 900, 9);
    config.save_enemy_settings("speed", engine::Value(800));
    config.save_enemy_settings("spawnrate", engine::Value(3));
    agrees("the pair played");
    EXPECT_EQ(best_score(cache.get(h.services())), 900);
    // Changing the rate takes the best away again, so the cache must also drop a record it already
    // holds.
    config.save_enemy_settings("spawnrate", engine::Value(4));
    agrees("another pair");
}

}  // namespace
}  // namespace game
