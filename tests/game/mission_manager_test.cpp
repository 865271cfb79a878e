/*
 * Checks the ladder of ten missions: which one is current, what a finished run must show to
 * complete it, and what is stored and announced when it does. A MissionManager reads the unlocked
 * patterns from an UnlockStore and takes the first missing index as the current mission. A run end
 * then goes to check_mission_completion, which either compares the run with the mission's
 * conditions or accepts a flag set earlier by update_in_run_flag. The in-memory store shares its
 * log with the signal listener, so the order of writes and events can be compared; the last tests
 * use SaveLoadUnlocks.
 */
#include "game/global/mission_manager.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "game/global/save_load.hpp"
#include "game/global/save_load_unlocks.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

// The unlocked list in memory; every write and event goes into one shared log, in order.
struct FakeUnlocks : UnlockStore {
    std::vector<int> list;
    std::vector<std::string>* log = nullptr;
    int writes = 0;

    std::vector<int> unlocked_patterns() const override { return list; }
    // An index already listed returns early without a write or a log line, so writes counts new
    // unlocks only.
    void unlock_pattern(int index) override {
        for (int i : list)
            if (i == index) return;
        list.push_back(index);
        ++writes;
        if (log) log->push_back("unlock " + std::to_string(index));
    }
};

// A node of its own because connect takes the receiving node as well as the callback. Each signal
// becomes one line of text, such as change mission_01 or completed.
struct Listener : engine::Node {
    std::vector<std::string> log;
    void connect(MissionManager& m) {
        m.change_mission.connect(*this, [this](const std::string& key) { log.push_back("change " + key); });
        m.mission_completed.connect(*this, [this] { log.push_back("completed"); });
    }
};

class Missions : public ::testing::Test {
protected:
    // A player who has completed the first `done` missions, with the service started.
    MissionManager& started(int done) {
        // Fills the list directly instead of through unlock_pattern, so this preparation shows up
        // neither in writes nor in the log.
        for (int i = 0; i < done; ++i) store.list.push_back(i);
        store.log = &events.log;
        manager = std::make_unique<MissionManager>(store);
        // Must come before start(), which already announces the current mission; connected later,
        // the listener would miss that event.
        events.connect(*manager);
        manager->start();
        return *manager;
    }

    FakeUnlocks store;
    Listener events;
    // Declared last and so destroyed first: the manager goes while the store it was built on and
    // the connected listener still exist.
    std::unique_ptr<MissionManager> manager;
};

RunResult survival(double time, double accuracy = 100.0, int64_t score = 0, int64_t combo = 0) {
    return {"timer", time, accuracy, score, combo, 0, 0};
}
RunResult training(double time, int speed, int rate, double accuracy = 100.0, int64_t score = 0, int64_t combo = 0) {
    return {"constant", time, accuracy, score, combo, speed, rate};
}

TEST_F(Missions, NewPlayerStartsAtTheFirstMission) {
    engine::ConsoleCapture console;
    MissionManager& m = started(0);
    EXPECT_EQ(m.name(), "MissionManager");
    EXPECT_EQ(m.current_mission_index, 0);
    ASSERT_NE(m.get_current_mission(), nullptr);
    EXPECT_EQ(m.get_current_mission()->description, "mission_01");
    EXPECT_EQ(events.log, std::vector<std::string>{"change mission_01"});
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Misión actual: 0 - mission_01"});
    EXPECT_EQ(m.get_completed_missions_count(), 0);
    EXPECT_EQ(m.get_total_missions_count(), 10);
    EXPECT_FALSE(m.mission_done);
}

TEST_F(Missions, CurrentIsTheFirstRowNotUnlocked) {
    engine::ConsoleCapture console;
    MissionManager& m = started(3);
    EXPECT_EQ(m.current_mission_index, 3);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Misión actual: 3 - mission_2"});
    EXPECT_EQ(m.get_completed_missions_count(), 3);

    // Unlocks need not come in ladder order; unknown indices count for nothing.
    store.list = {1, 0, 5, 42, -3, 5};
    m.load_progress();
    // Rows 0 and 1 are there and 2 is the first gap. The count is 3 for rows 0, 1 and 5: the
    // second 5 adds nothing, and 42 and -3 lie outside the ladder.
    EXPECT_EQ(m.current_mission_index, 2);
    EXPECT_EQ(m.get_completed_missions_count(), 3);
}

TEST_F(Missions, AllCompletedLeavesNothingCurrent) {
    engine::ConsoleCapture console;
    MissionManager& m = started(10);
    // One past the last row, 0 to 9, stands for a finished ladder; get_current_mission gives null
    // there, so callers must test it.
    EXPECT_EQ(m.current_mission_index, 10);
    EXPECT_EQ(m.get_current_mission(), nullptr);
    EXPECT_EQ(events.log, std::vector<std::string>{"change all_mission_completed"});
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(m.get_completed_missions_count(), 10);
    EXPECT_FALSE(m.current_mission_needs_time_and_acc());

    EXPECT_FALSE(m.check_mission_completion(survival(600, 100, 1'000'000, 1000)));
    // A flag left set by mistake completes nothing and is cleared.
    m.mission_done = true;
    EXPECT_FALSE(m.check_mission_completion(survival(600)));
    EXPECT_FALSE(m.mission_done);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(Missions, EachRowPassesAndFails) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int row;
        RunResult run;
        bool completes;
        const char* what;
    };
    // Limits are inclusive: 30 s passes and 29.99 s fails. Speed and rate must match exactly, as a
    // faster 900 fails where 800 is asked. Ordered comparisons with NaN are false, so a check that
    // only rejected time < 30 would let the NaN row pass.
    const Case cases[] = {
        {0, training(30.0, 500, 2), true, "30 s of training"},
        {0, training(29.99, 500, 2), false, "just short"},
        {0, survival(1000), false, "survival of any length"},
        {0, training(nan, 500, 2), false, "a time that is not a number"},
        {1, survival(30, 100), true, "30 s at 100 %"},
        {1, survival(30, 99.99), false, "one miss"},
        {1, survival(29.9, 100), false, "too short"},
        {1, training(30, 500, 2, 100), false, "training, without the in-run flag"},
        {2, training(50, 800, 3), true, "speed 800, rate 3"},
        {2, training(50, 900, 3), false, "speed 900"},
        {2, training(50, 800, 4), false, "rate 4"},
        {2, training(44.9, 800, 3), false, "too short"},
        {2, survival(50), false, "survival"},
        {3, survival(90, 90), true, "90 s at 90 %"},
        {3, survival(89.9, 95), false, "too short"},
        {3, survival(120, 89.99), false, "too inaccurate"},
        {4, training(60, 1200, 4), true, "speed 1200, rate 4"},
        {4, training(60, 1200, 3), false, "rate 3"},
        {5, survival(120), true, "two minutes"},
        {5, survival(119.99), false, "too short"},
        {5, training(200, 500, 2), false, "training"},
        {6, survival(10, 50, 0, 200), true, "combo 200 in survival"},
        {6, training(10, 500, 2, 50, 0, 200), true, "combo 200 in training"},
        {6, survival(10, 50, 0, 199), false, "combo 199"},
        {7, survival(10, 50, 250000), true, "250000 points"},
        {7, survival(10, 50, 249999), false, "249999 points"},
        {7, training(10, 500, 2, 50, 250000), false, "training"},
        {8, training(60, 1600, 6), true, "speed 1600, rate 6"},
        {8, survival(60), false, "survival"},
        {9, survival(0, 100, 0, 500), true, "combo 500, no time at all"},
        {9, training(5, 2000, 10, 100, 0, 501), true, "combo 501 in training"},
        {9, survival(600, 100, 0, 499), false, "combo 499"},
    };
    // Every case gets its own store and manager, because a completed row would move the next case
    // one mission on. Listing rows 0 to row - 1 makes row the current one.
    for (const Case& c : cases) {
        FakeUnlocks unlocks;
        for (int i = 0; i < c.row; ++i) unlocks.list.push_back(i);
        MissionManager m(unlocks);
        m.start();
        ASSERT_EQ(m.current_mission_index, c.row);
        EXPECT_EQ(m.check_mission_completion(c.run), c.completes) << "row " << c.row << ": " << c.what;
        EXPECT_EQ(unlocks.writes, c.completes ? 1 : 0) << "row " << c.row << ": " << c.what;
        EXPECT_EQ(m.current_mission_index, c.completes ? c.row + 1 : c.row) << "row " << c.row << ": " << c.what;
        // The banner names the mission just completed, not the one that follows.
        EXPECT_EQ(m.last_completed, c.completes ? m.mission_list[c.row].description : "") << "row " << c.row;
    }
}

TEST_F(Missions, PositionalArgumentsDefaultToZero) {
    MissionManager& m = started(2);
    EXPECT_FALSE(m.check_mission_completion("constant", 50.0, 100.0));  // speed and rate 0
    // The zeros are score and combo, then come speed 800 and rate 3, which row 2 demands. The same
    // call without them failed above and left the mission current.
    EXPECT_TRUE(m.check_mission_completion("constant", 50.0, 100.0, 0, 0, 800, 3));
}

TEST_F(Missions, OnlyTimeAndAccuracyRowsAreWatchedDuringTheRun) {
    // Rows 1 and 3 are the ones whose conditions are time and accuracy, so the manager can tell
    // during the run that they are met.
    const bool watched[] = {false, true, false, true, false, false, false, false, false, false};
    for (int row = 0; row < 10; ++row) {
        FakeUnlocks unlocks;
        for (int i = 0; i < row; ++i) unlocks.list.push_back(i);
        MissionManager m(unlocks);
        m.start();
        EXPECT_EQ(m.current_mission_needs_time_and_acc().has_value(), watched[row]) << row;
        m.update_in_run_flag(10'000, 100);
        EXPECT_EQ(m.mission_done, watched[row]) << row;
    }
    MissionManager m(store);
    store.list = {0};
    m.start();
    const auto needed = m.current_mission_needs_time_and_acc();
    ASSERT_TRUE(needed);
    EXPECT_DOUBLE_EQ(needed->time, 30.0);
    EXPECT_DOUBLE_EQ(needed->accuracy, 100.0);
}

TEST_F(Missions, InRunFlagSurvivesALaterAccuracyDrop) {
    struct Frame {
        double time;
        double accuracy;
    };
    struct Case {
        const char* what;
        int row;
        std::vector<Frame> frames;
        RunResult end;
        bool completes;
    };
    // The flag is set by the first frame that meets both limits and stays set. In the first row
    // 29.99 s is too early, 30.01 s at 100 % sets it, and the miss that brings the end down to 96
    // % no longer counts. In the third the accuracy is already 95 % at 30.01 s, so the flag stays
    // clear and the end fails on its own numbers.
    const Case cases[] = {
        {"row 1: perfect until 30 s, then a miss", 1, {{10, 100}, {29.99, 100}, {30.01, 100}, {45, 96}},
         survival(45, 96), true},
        {"row 1 in training, through the flag", 1, {{30.0, 100}, {40, 90}}, training(40, 500, 2, 90), true},
        {"row 1: a miss before 30 s", 1, {{10, 100}, {20, 95}, {30.01, 95}, {60, 96}}, survival(60, 96), false},
        {"row 3: 92 % at 90 s, 85 % at 100 s", 3, {{60, 95}, {90.0, 92}, {100, 85}}, survival(100, 85), true},
        {"row 3: 89 % at 90 s", 3, {{60, 95}, {90.0, 89}, {100, 85}}, survival(100, 85), false},
        {"row 3: an accuracy that is not a number", 3, {{95, std::numeric_limits<double>::quiet_NaN()}},
         survival(95, 10), false},
    };
    for (const Case& c : cases) {
        FakeUnlocks unlocks;
        for (int i = 0; i < c.row; ++i) unlocks.list.push_back(i);
        MissionManager m(unlocks);
        m.start();
        for (const Frame& f : c.frames) m.update_in_run_flag(f.time, f.accuracy);
        EXPECT_EQ(m.check_mission_completion(c.end), c.completes) << c.what;
        // Cleared by each run end, completed or not, so that a flag earned in one run cannot
        // complete the next.
        EXPECT_FALSE(m.mission_done) << c.what;
        EXPECT_EQ(unlocks.list.size(), static_cast<std::size_t>(c.row + (c.completes ? 1 : 0))) << c.what;
    }
}

TEST_F(Missions, CompletionUnlocksThenAnnouncesWithItsConsoleBlock) {
    MissionManager& m = started(0);
    events.log.clear();
    engine::ConsoleCapture console;

    // Also meets row 1's numbers: one mission per run end all the same.
    ASSERT_TRUE(m.check_mission_completion(training(30, 500, 2)));

    const std::string rule(37, '=');
    // The block between the two rules names the finished mission_01, although the line above it
    // already announces mission_0 as current: the description has to be kept before the index
    // moves on.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"¡Misión completada! Patrón 0 desbloqueado",
                                                         "Misión actual: 1 - mission_0", rule,
                                                         "¡MISIÓN COMPLETADA!", "mission_01",
                                                         "Nuevo patrón desbloqueado", rule}));
    // The write comes first, so a listener that reads the store on either signal finds the new
    // pattern there.
    EXPECT_EQ(events.log, (std::vector<std::string>{"unlock 0", "change mission_0", "completed"}));
    EXPECT_EQ(store.list, std::vector<int>{0});
    EXPECT_EQ(m.current_mission_index, 1);
    EXPECT_EQ(m.get_completed_missions_count(), 1);
}

TEST_F(Missions, FlagShortcutSkipsTypeAndConditionsAndIsCleared) {
    MissionManager& m = started(1);
    m.update_in_run_flag(30, 100);
    ASSERT_TRUE(m.mission_done);
    // A training run of 1 s at 20 %: the flag alone completes the survival mission.
    EXPECT_TRUE(m.check_mission_completion(training(1, 500, 2, 20)));
    EXPECT_FALSE(m.mission_done);
    EXPECT_EQ(m.current_mission_index, 2);
    // The next run end needs its own numbers again.
    EXPECT_FALSE(m.check_mission_completion(training(1, 800, 3)));
}

TEST_F(Missions, LastMissionAnnouncesAllCompleted) {
    MissionManager& m = started(9);
    events.log.clear();
    engine::ConsoleCapture console;
    ASSERT_TRUE(m.check_mission_completion(survival(1, 100, 0, 500)));
    EXPECT_EQ(events.log, (std::vector<std::string>{"unlock 9", "change all_mission_completed", "completed"}));
    EXPECT_EQ(console.lines().at(0), "¡Misión completada! Patrón 9 desbloqueado");
    // Index 3, not 4: with no next mission the current-mission line is missing, so after the
    // unlock line come the rule, the heading and then the name.
    EXPECT_EQ(console.lines().at(3), "mission_8");
    EXPECT_EQ(m.get_current_mission(), nullptr);
}

TEST_F(Missions, UnknownConditionKeyWarnsAndFails) {
    // A ladder of one mission, given in place of the built-in one. The key lives has no
    // counterpart in a RunResult, and the conditions are tried in the order listed.
    std::vector<MissionEntry> ladder = {
        {0, "custom_0", "any", {{"mode", 1}, {"time", 10}, {"lives", 3}, {"score", 0}}, 0},
    };
    MissionManager m(store, ladder);
    m.start();
    engine::ConsoleCapture console;
    EXPECT_FALSE(m.check_mission_completion(survival(20, 100, 10)));
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Advertencia: condición 'lives' no tiene valor correspondiente"});
    // A condition that fails before the unknown key stops the check first, without a warning.
    console.clear();
    EXPECT_FALSE(m.check_mission_completion(survival(5)));
    EXPECT_TRUE(console.lines().empty());
}

// The record store seen through the adapter: only its two calls are used.
struct RecordStoreLike {
    std::vector<int> unlocked{4};
    std::vector<int> get_unlocked_patterns() const { return unlocked; }
    void add_unlocked_pattern(int index) { unlocked.push_back(index); }
};

TEST(SaveLoadUnlocks, PassesThroughToTheRecordStore) {
    RecordStoreLike records;
    SaveLoadUnlocks<RecordStoreLike> unlocks(records);
    EXPECT_EQ(unlocks.unlocked_patterns(), std::vector<int>{4});
    MissionManager m(unlocks);
    m.start();
    EXPECT_EQ(m.current_mission_index, 0);
    ASSERT_TRUE(m.check_mission_completion(training(30, 500, 2)));
    EXPECT_EQ(records.unlocked, (std::vector<int>{4, 0}));
    EXPECT_EQ(m.current_mission_index, 1);
}

// The unlock reaches saves.ini before anyone hears of the next mission, and survives a restart.
TEST(SaveLoadUnlocks, CompletionIsStoredBeforeItIsAnnounced) {
    // Lives outside the inner block, so the files remain for the second half, which plays the
    // restart with new objects.
    testing_support::TempDir dir;
    {
        SaveLoad records(dir.path());
        records.start();
        SaveLoadUnlocks<SaveLoad> unlocks(records);
        MissionManager m(unlocks);
        m.start();
        std::vector<std::vector<int>> stored_when_announced;
        // Opens the same directory with a second SaveLoad at the moment of the signal, so it sees
        // what is on disk and not what the first object holds in memory.
        const auto stored = [&] {
            SaveLoad reread(dir.path());
            reread.start();
            stored_when_announced.push_back(reread.get_unlocked_patterns());
        };
        m.change_mission.connect(m, [&](const std::string&) { stored(); });
        m.mission_completed.connect(m, stored);
        ASSERT_TRUE(m.check_mission_completion(training(30, 500, 2)));
        // One entry for each signal, and pattern 0 is in both, so the write was finished before
        // change_mission and not just before mission_completed.
        EXPECT_EQ(stored_when_announced, (std::vector<std::vector<int>>{{0}, {0}}));
    }
    SaveLoad records(dir.path());
    records.start();
    SaveLoadUnlocks<SaveLoad> unlocks(records);
    MissionManager m(unlocks);
    m.start();
    EXPECT_EQ(m.current_mission_index, 1);
    EXPECT_EQ(m.get_current_mission()->description, "mission_0");
}

}  // namespace
}  // namespace game
