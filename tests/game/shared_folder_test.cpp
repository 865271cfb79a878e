// Two stores of each kind on one folder, as two games that share it: each commit folds its own
// changes into what the other left, says so, and keeps the record chain's rules.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/io/commit_gate.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using engine::Value;
using testing_support::TempDir;

// Each test starts one or two stores on the same temporary folder and calls their setters in turn,
// so a store often commits while its memory is behind the file. The results are then checked in
// two places: the file, parsed afresh from disk, and the getters of a store, which show what a
// merge brought into memory. Console output is captured where the number of merge messages
// matters. Some tests also hold commits back through the gate or announce an outside change by
// path, to fix the moment at which a merge happens.
constexpr std::string_view MERGED = "SaveLoad: saves.ini cambió en otra sesión";

// Parses the file anew on each call, so a check never sees a store's memory. std::get throws if
// the parse gave its other alternative, which fails the test.
engine::ConfigFile on_disk(const TempDir& dir, const std::string& name) {
    return std::get<engine::ConfigFile>(engine::parse_config(dir.read(name)));
}

// A record that was never set reads as score 0, which the held-commit test relies on.
long long score_at(const engine::ConfigFile& file, const std::string& section, const std::string& key) {
    return read_record_value(file.get_value(section, key)).record.get("score").as_int();
}

TEST(SharedFolder, RecordChainTakesBothGamesBestsInOrder) {
    TempDir dir;
    engine::ConsoleCapture console;
    SaveLoad a(dir.path()), b(dir.path());
    a.start();
    b.start();
    EXPECT_TRUE(a.set_timer_pb("01:00", "90.00%", 10, 3));
    EXPECT_TRUE(console.matching(MERGED).empty()) << "one game alone says nothing";

    // b has not seen a's 10: its 5 is no best once both are looked at.
    EXPECT_FALSE(b.set_timer_pb("00:30", "90.00%", 5, 1));
    // The refused 5 still made b look at the file, so the merge is reported although b set no
    // record.
    EXPECT_EQ(console.matching(MERGED).size(), 1u);
    EXPECT_EQ(b.get_timer_pbs().get("best").as_map().get("score").as_int(), 10) << "b now shows a's best";

    // Traced through the chain: 20 beats the 10 b took over, giving best 20 and prev 10. Then a,
    // which last saw 10, merges 20 before storing 30, so best is 30, prev 20 and 10 moves into
    // history.
    EXPECT_TRUE(b.set_timer_pb("02:00", "90.00%", 20, 5));
    EXPECT_TRUE(a.set_timer_pb("03:00", "90.00%", 30, 7));
    const engine::ConfigFile saves = on_disk(dir, "saves.ini");
    EXPECT_EQ(score_at(saves, "timer", "best"), 30);
    EXPECT_EQ(score_at(saves, "timer", "prev"), 20);
    const engine::ValueList history = saves.get_value("timer", "history").as_list();
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(read_record_value(history[0]).record.get("score").as_int(), 10);
}

TEST(SharedFolder, SectionsFlagsAndUnlocksOfBothGamesAreKept) {
    TempDir dir;
    engine::console::set_stdout_enabled(false);
    SaveLoad a(dir.path()), b(dir.path());
    a.start();
    b.start();
    a.set_constant_pb("00:10", 800, 3, "50.00%", -5, 0);  // no best, yet its section is kept
    a.set_tutorial_completed("timer");
    a.add_unlocked_pattern(2);
    b.set_tutorial_completed("constant");
    b.add_unlocked_pattern(7);
    // The section name is built from the second and third arguments, so 400 and 2 give
    // constant_400_2, apart from a's constant_800_3.
    EXPECT_TRUE(b.set_constant_pb("00:10", 400, 2, "50.00%", 9, 1));
    const engine::ConfigFile saves = on_disk(dir, "saves.ini");
    EXPECT_TRUE(saves.has_section("constant_800_3"));
    EXPECT_EQ(score_at(saves, "constant_400_2", "best"), 9);
    EXPECT_EQ(saves.get_value("tutorial", "timer_completed"), Value(true));
    EXPECT_EQ(saves.get_value("tutorial", "constant_completed"), Value(true));
    // The unlocked patterns are a union: 2 from a, then 7 from b, with neither list replacing the
    // other.
    EXPECT_EQ(saves.get_value("patterns", "unlocked"), Value(engine::ValueList{Value(2), Value(7)}));
}

TEST(SharedFolder, WhatAnotherProgramLeftUnreadableIsKeptAsideBeforeTheCommit) {
    TempDir dir;
    engine::ConsoleCapture console;
    SaveLoad a(dir.path());
    a.start();
    EXPECT_TRUE(a.set_timer_pb("01:00", "90.00%", 10, 3));
    const std::string garbage = "\x01\x02 no store of ours\n";
    dir.write("saves.ini", garbage);
    EXPECT_TRUE(a.set_timer_pb("02:00", "90.00%", 20, 3));
    // Looked up by prefix, as the rest of the name is chosen when the file is set aside.
    const auto aside = dir.files_starting_with("saves.ini.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(dir.read(aside[0]), garbage);
    EXPECT_EQ(score_at(on_disk(dir, "saves.ini"), "timer", "best"), 20);
    // The file held only garbage at that commit, so this 10 can only come from a's memory.
    EXPECT_EQ(score_at(on_disk(dir, "saves.ini"), "timer", "prev"), 10);
}

TEST(SharedFolder, SettingsTakeOnlyTheKeysThisGameChanged) {
    TempDir dir;
    engine::ConsoleCapture console;
    ConfigFileManager a(dir.path()), b(dir.path());
    a.start();
    b.start();
    a.save_audio_settings("music", Value(0.25));
    a.save_enemy_settings("speed", Value(900));
    b.save_audio_settings("sfx", Value(0.75));
    b.save_enemy_settings("speed", Value(1200));  // both changed it: the later one holds
    const engine::ConfigFile settings = on_disk(dir, "settings.ini");
    EXPECT_EQ(settings.get_value("audio", "music"), Value(0.25));
    EXPECT_EQ(settings.get_value("audio", "sfx"), Value(0.75));
    EXPECT_EQ(settings.get_value("enemy", "speed"), Value(1200));
    EXPECT_EQ(b.load_audio_settings().get("music"), Value(0.25)) << "b now shows a's volume";
    // One message for two saves by b: the first takes in both of a's changes, and the second finds
    // nothing new.
    EXPECT_EQ(console.matching("ConfigFileManager: settings.ini cambió en otra sesión").size(), 1u);
}

// A gate that holds commits until the test lets them run, as the browser does until what the
// other tabs stored is in the folder.
struct HeldCommits {
    std::vector<engine::Commit> held;
    HeldCommits() {
        // The gate captures this, so the object must stay where it is and outlive the gate's use.
        engine::set_commit_gate([this](engine::Commit c) { held.push_back(std::move(c)); });
    }
    // An empty function removes the gate. Commits still held at this point are dropped without
    // running.
    ~HeldCommits() { engine::set_commit_gate({}); }
    void run() {
        // The list is moved out before the loop, so a commit that reaches the gate while running
        // is added to a fresh list and not to the one being walked.
        auto now = std::move(held);
        held.clear();
        for (auto& c : now) c();
    }
};

TEST(SharedFolder, HeldCommitsMergeWhatWasStoredMeanwhileAndWriteOnce) {
    TempDir dir;
    engine::ConsoleCapture console;
    SaveLoad a(dir.path()), b(dir.path());
    a.start();
    b.start();
    {
        // Installed after both start calls, so only the changes below are held, and removed at the
        // end of the block.
        HeldCommits gate;
        EXPECT_TRUE(a.set_timer_pb("01:00", "90.00%", 10, 3));
        a.set_tutorial_completed("timer");
        // Judged against the 10 in a's memory, as the file has no record yet.
        EXPECT_TRUE(a.set_timer_pb("02:00", "90.00%", 20, 4));
        EXPECT_EQ(gate.held.size(), 1u) << "changes made while a commit is held go out with it";
        EXPECT_EQ(score_at(on_disk(dir, "saves.ini"), "timer", "best"), 0) << "nothing written before it runs";
        // Another game stores a better best and a training best before the held commit runs.
        engine::set_commit_gate({});
        // With the gate removed, b's commits go straight to disk, while a's earlier one still
        // waits in the list.
        EXPECT_TRUE(b.set_timer_pb("03:00", "90.00%", 30, 5));
        EXPECT_TRUE(b.set_constant_pb("00:10", 400, 2, "50.00%", 9, 1));
        // The held commit meets 30 on disk with 20 in memory: 30 stays best, and a's tutorial flag
        // is added to what b stored.
        gate.run();
    }
    const engine::ConfigFile saves = on_disk(dir, "saves.ini");
    EXPECT_EQ(score_at(saves, "timer", "best"), 30) << "a better best never gives way to an older one";
    EXPECT_EQ(score_at(saves, "constant_400_2", "best"), 9);
    EXPECT_EQ(saves.get_value("tutorial", "timer_completed"), Value(true));
    EXPECT_EQ(a.get_timer_pbs().get("best").as_map().get("score").as_int(), 30);
    EXPECT_EQ(console.matching(MERGED).size(), 1u);
}

TEST(SharedFolder, AnOutsideChangeIsMergedAtOnceWithoutLosingThisGamesChanges) {
    TempDir dir;
    engine::ConsoleCapture console;
    SaveLoad a(dir.path()), b(dir.path());
    a.start();
    b.start();
    a.add_unlocked_pattern(2);
    EXPECT_TRUE(b.set_timer_pb("01:00", "90.00%", 10, 3));
    engine::notify_outside_change(dir.path() / "settings.ini");
    EXPECT_EQ(a.get_timer_pbs().get("best").as_map().get("score").as_int(), 0) << "another file is no news";
    // This time the path is the store's own file, so a merges without any setter being called.
    engine::notify_outside_change(dir.path() / "saves.ini");
    EXPECT_EQ(a.get_timer_pbs().get("best").as_map().get("score").as_int(), 10);
    EXPECT_EQ(console.matching(MERGED).size(), 2u) << "b took a's pattern, then a took b's best";
    const engine::ConfigFile saves = on_disk(dir, "saves.ini");
    EXPECT_EQ(score_at(saves, "timer", "best"), 10);
    EXPECT_EQ(saves.get_value("patterns", "unlocked"), Value(engine::ValueList{Value(2)}));
}

TEST(SharedFolder, AnOutsideChangeIsNotWrittenBackSoTwoGamesNeverTakeTurnsRewritingIt) {
    TempDir dir;
    engine::ConsoleCapture console;
    ConfigFileManager a(dir.path()), b(dir.path());
    a.start();
    b.start();
    a.save_enemy_settings("speed", Value(900));
    a.save_audio_settings("music", Value(0.25));
    b.save_enemy_settings("speed", Value(1200));
    // Taken after b's save, when the file has speed 1200 while a still remembers setting 900.
    const std::string stored = dir.read("settings.ini");
    engine::notify_outside_change(dir.path() / "settings.ini");
    EXPECT_EQ(dir.read("settings.ini"), stored);
    EXPECT_EQ(a.load_enemy_settings().get("speed"), Value(900)) << "a keeps the key it changed";
    // The next commit of a writes it, with what b stored.
    a.save_audio_settings("sfx", Value(0.5));
    const engine::ConfigFile settings = on_disk(dir, "settings.ini");
    // a's own changed key wins when a commits, even though b wrote 1200 later than a set 900.
    EXPECT_EQ(settings.get_value("enemy", "speed"), Value(900));
    EXPECT_EQ(settings.get_value("audio", "music"), Value(0.25));
}

}  // namespace
}  // namespace game
