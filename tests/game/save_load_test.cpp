/*
 * Pins down how best runs, tutorial flags and unlocked patterns reach saves.ini and come back, and
 * how a record turns into text. Where files matter, a test starts a SaveLoad on a temporary
 * directory, changes it through its setters and compares what the object answers with a separate
 * parse of the file. Other tests write the file by hand first, to show what damaged or absurd
 * contents become. The records of a mode form a chain of best, prev and history, and a new best
 * shifts the older ones along it. The backup copy also serves to tell whether a call wrote at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/stored_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using testing_support::TempDir;

// Parses the text on its own, without asking a SaveLoad, so a check on the file can't be satisfied
// by what is only in memory.
engine::ConfigFile parse(const std::string& text) { return testing_support::parse_stored(text); }
// Each call on the same directory stands for a new program start that reads whatever the previous
// one left there.
std::unique_ptr<SaveLoad> started(const TempDir& dir) { return testing_support::started<SaveLoad>(dir); }


// A write copies the current file to saves.ini.bak; with the copy removed, its return shows a write.
void forget_writes(const TempDir& dir) { std::filesystem::remove(dir / "saves.ini.bak"); }
// Meaningful only after forget_writes: a copy left by an earlier write would answer true as well.
bool was_written(const TempDir& dir) { return dir.exists("saves.ini.bak"); }

// Score and combo are both integers, so swapping them would compile; the order is time, accuracy,
// score, combo.
RunRecord rec(const char* time, const char* accuracy, long long score, long long combo) {
    return make_record(time, accuracy, score, combo);
}

std::string text_of(const RunRecord& r) { return record_text(r); }

// A history as the file holds it: a list of record texts. values() below builds the decoded form
// that the chain getters return.
ValueList texts(std::initializer_list<RunRecord> records) {
    ValueList out;
    for (const RunRecord& r : records) out.emplace_back(record_text(r));
    return out;
}

ValueList values(std::initializer_list<RunRecord> records) {
    ValueList out;
    for (const RunRecord& r : records) out.emplace_back(r);
    return out;
}

TEST(SaveLoad, FirstStartWritesTheInitialContents) {
    TempDir dir;
    auto s = started(dir);
    ASSERT_TRUE(dir.exists("saves.ini"));
    EXPECT_EQ(s->SAVES_FILE_PATH(), dir / "saves.ini");
    const engine::ConfigFile file = parse(dir.read("saves.ini"));
    // The file and the store in memory must agree right after the start, so the checks below on
    // the file also speak for the object.
    EXPECT_EQ(file, s->saves());
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"timer", "tutorial", "patterns"}));
    EXPECT_EQ(file.section_keys("timer"), (std::vector<std::string>{"best", "prev", "history"}));
    EXPECT_EQ(file.get_value("timer", "best"), Value(SaveLoad::get_default_data()));
    EXPECT_EQ(file.get_value("timer", "prev"), Value(SaveLoad::get_default_data()));
    EXPECT_EQ(file.get_value("timer", "history"), Value(ValueList{}));
    EXPECT_EQ(file.section_keys("tutorial"), (std::vector<std::string>{"timer_completed", "constant_completed"}));
    EXPECT_EQ(file.get_value("tutorial", "timer_completed"), Value(false));
    EXPECT_EQ(file.get_value("tutorial", "constant_completed"), Value(false));
    EXPECT_EQ(file.get_value("patterns", "unlocked"), Value(ValueList{}));

    EXPECT_TRUE(s->needs_tutorial("timer"));
    EXPECT_TRUE(s->needs_tutorial("constant"));
    EXPECT_TRUE(s->get_constant_pbs().empty());
    EXPECT_TRUE(s->get_unlocked_patterns().empty());
    // The file keeps records as text, but the getter hands them out decoded, which is why the same
    // defaults are compared as records here.
    const ValueMap pbs = s->get_timer_pbs();
    EXPECT_EQ(pbs.get("best"), Value(default_record()));
    EXPECT_EQ(pbs.get("prev"), Value(default_record()));
    EXPECT_EQ(pbs.get("history"), Value(ValueList{}));
}

TEST(RecordText, MeetsTheFourConstraints) {
    // 1 and 2: types survive, field order does not matter, a read record writes the same text.
    RunRecord reversed;
    // The fields are set in the reverse of the usual order; equal texts then show that the writer
    // follows an order of its own and not that of insertion.
    reversed.set("max_combo", Value(7));
    reversed.set("score", Value(1200));
    reversed.set("accuracy", Value("95.50%"));
    reversed.set("time", Value("01:23"));
    const RunRecord ordered = rec("01:23", "95.50%", 1200, 7);
    EXPECT_EQ(record_text(reversed), record_text(ordered));
    const RecordRead back = read_record_text(record_text(ordered));
    ASSERT_TRUE(back.readable);
    EXPECT_EQ(back.record, ordered);
    // Texts and integers must come back as what they were: a score read as text would still look
    // right when printed but would no longer be a number to compare.
    EXPECT_TRUE(back.record.get("time").is_text());
    EXPECT_TRUE(back.record.get("accuracy").is_text());
    EXPECT_TRUE(back.record.get("score").is_int());
    EXPECT_TRUE(back.record.get("max_combo").is_int());
    EXPECT_EQ(record_text(back.record), record_text(ordered));

    // 3: never four spaces, whatever the fields hold, and still exactly reversible.
    const char* awkward[] = {"01:00    x", "    ", "        ", "\\    \\", "a   ", "   b", "\"    \"", "tab\t    end"};
    // Runs of four and eight spaces, three spaces next to a quote, and backslashes or quotes
    // around the gap: an escape that only replaced the exact group, or forgot its own escape
    // character, would fail one of them. Four spaces separate the fields in the text named legacy
    // further down, so they must not occur in the present form.
    for (const char* field : awkward) {
        const RunRecord r = rec(field, field, 1, 2);
        const std::string text = record_text(r);
        EXPECT_EQ(text.find("    "), std::string::npos) << text;
        const RecordRead read = read_record_text(text);
        ASSERT_TRUE(read.readable) << text;
        EXPECT_EQ(read.record, r) << text;
        // Reading and writing again gives the identical text, so a record can be rewritten any
        // number of times without drifting.
        EXPECT_EQ(record_text(read.record), text);
    }

    // 4: the empty text is the default record.
    const RecordRead empty = read_record_text("");
    EXPECT_TRUE(empty.readable);
    EXPECT_EQ(empty.record, default_record());
    EXPECT_EQ(default_record_text(), record_text(rec("00:00", "0.00%", 0, 0)));
}

TEST(SaveLoad, DefaultDataAndDataDict) {
    struct Case {
        RunRecord record;
        bool is_default;
    };
    // Two spellings of zero accuracy count as default, 0.00% and 00.00%, but 0.0% does not, so
    // accuracy isn't judged by its numeric value. A record without fields isn't a default either.
    const Case cases[] = {
        {rec("00:00", "0.00%", 0, 0), true},    {rec("00:00", "00.00%", 0, 0), true},
        {rec("00:01", "0.00%", 0, 0), false},   {rec("00:00", "0.0%", 0, 0), false},
        {rec("00:00", "0.00%", 1, 0), false},   {rec("00:00", "0.00%", 0, 1), false},
        {rec("00:00", "100.00%", 0, 0), false}, {RunRecord{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoad::is_default_data(c.record), c.is_default) << record_text(c.record);

    TempDir dir;
    auto s = started(dir);
    EXPECT_EQ(s->get_data_dict(""), default_record());
    EXPECT_EQ(s->get_data_dict(text_of(rec("02:00", "90.00%", 10, 3))), rec("02:00", "90.00%", 10, 3));
}

// The first field that differs decides, in the order score, accuracy, combo, time. A longer time
// wins, and complete equality is not better, so repeating a run doesn't replace the best.
TEST(SaveLoad, IsBetterRecordTieBreaks) {
    struct Case {
        const char* why;
        RunRecord candidate;
        RunRecord old;
        bool better;
    };
    // The surprising rows are those with 0.00% against 00.00%: the numbers are equal but the texts
    // differ, and the comparison ends there with false instead of going on to the combo, although
    // 9 beats 0. In the row with the unparseable time, 1:02:03 counts as 9999 s and so beats
    // 99:00, which is 5940 s.
    const Case cases[] = {
        {"higher score", rec("00:01", "1.00%", 11, 0), rec("09:00", "99.00%", 10, 50), true},
        {"lower score", rec("09:00", "99.00%", 9, 50), rec("00:01", "1.00%", 10, 0), false},
        {"zero points, accuracy beats the default", rec("00:04", "100.00%", 0, 0), default_record(), true},
        {"negative score against the default", rec("05:00", "100.00%", -50, 9), default_record(), false},
        {"all four equal", rec("01:00", "90.00%", 100, 5), rec("01:00", "90.00%", 100, 5), false},
        {"higher accuracy", rec("00:10", "95.01%", 100, 1), rec("09:00", "95.00%", 100, 40), true},
        {"lower accuracy", rec("09:00", "94.99%", 100, 40), rec("00:10", "95.00%", 100, 1), false},
        {"lower combo, longer time", rec("03:00", "95.00%", 100, 25), rec("01:00", "95.00%", 100, 30), false},
        {"higher combo, shorter time", rec("01:00", "95.00%", 100, 31), rec("03:00", "95.00%", 100, 30), true},
        {"longer time", rec("02:00", "95.00%", 100, 30), rec("01:59", "95.00%", 100, 30), true},
        {"shorter time", rec("01:59", "95.00%", 100, 30), rec("02:00", "95.00%", 100, 30), false},
        {"same value written differently, more combo", rec("09:00", "0.00%", 0, 9), rec("00:00", "00.00%", 0, 0),
         false},
        {"same value written differently, reversed", rec("09:00", "00.00%", 0, 9), rec("00:00", "0.00%", 0, 0),
         false},
        {"unparseable time is 9999 s", rec("1:02:03", "50.00%", 1, 1), rec("99:00", "50.00%", 1, 1), true},
        {"accuracy without a number reads 0", rec("01:00", "abc%", 1, 1), rec("01:00", "0.01%", 1, 1), false},
        {"fields missing", RunRecord{}, RunRecord{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoad::is_better_record(c.candidate, c.old), c.better) << c.why;
}

TEST(SaveLoad, ParseTimeToSeconds) {
    struct Case {
        const char* text;
        long long seconds;
    };
    // Anything but two parts around one colon gives 9999, so 0530 and 1:02:03 do. Parts that
    // aren't numbers count as 0, and seconds above 59 are accepted. The huge minutes are capped at
    // 10^15 before the multiplication: 10^15 * 60 + 99 gives the expected value without overflow.
    const Case cases[] = {
        {"10:05", 605}, {"100:00", 6000}, {"00:00", 0},  {"1:02:03", 9999},           {"", 9999},
        {"0530", 9999}, {":", 0},         {"ab:cd", 0},  {"99999999999999999999:99", 60'000'000'000'000'099},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoad::parse_time_to_seconds(c.text), c.seconds) << c.text;
}

// Four runs, each better than the last, pushed through one chain, with file and memory checked
// after every one.
TEST(SaveLoad, RecordChainFromANewFile) {
    TempDir dir;
    auto s = started(dir);
    const RunRecord runs[] = {rec("00:30", "80.00%", 100, 5), rec("00:40", "81.00%", 200, 6),
                              rec("00:50", "82.00%", 300, 7), rec("01:00", "83.00%", 400, 8)};
    struct Expect {
        RunRecord best, prev;
        ValueList history;
    };
    // The state after each run. At the third, runs[1] moves from best to prev and runs[0] from
    // prev to the history; at the fourth, runs[1] follows it there.
    const Expect after[] = {
        {runs[0], default_record(), {}},
        {runs[1], runs[0], {}},  // the default that was "prev" does not enter the history
        {runs[2], runs[1], texts({runs[0]})},
        {runs[3], runs[2], texts({runs[0], runs[1]})},
    };
    for (int i = 0; i < 4; ++i) {
        const RunRecord& r = runs[i];
        ASSERT_TRUE(s->set_timer_pb(r.get("time").as_text(), r.get("accuracy").as_text(), r.get("score").as_int(),
                                    r.get("max_combo").as_int()));
        // Parsed anew for each run, which shows that every new best is written at once and not at
        // some later save.
        const engine::ConfigFile file = parse(dir.read("saves.ini"));
        EXPECT_EQ(file.get_value("timer", "best"), Value(text_of(after[i].best))) << i;
        EXPECT_EQ(file.get_value("timer", "prev"), Value(text_of(after[i].prev))) << i;
        EXPECT_EQ(file.get_value("timer", "history"), Value(after[i].history)) << i;
        const ValueMap pbs = s->get_timer_pbs();  // answered from memory at once
        EXPECT_EQ(pbs.get("best"), Value(after[i].best)) << i;
        EXPECT_EQ(pbs.get("prev"), Value(after[i].prev)) << i;
    }
    EXPECT_EQ(s->get_timer_pbs().get("history"), Value(values({runs[0], runs[1]})));

    // Not better: returns false, writes nothing.
    forget_writes(dir);
    const std::string before = dir.read("saves.ini");
    // Equal to the best in all four fields, therefore not better. The next call loses by one
    // point, 399 against 400, despite its higher time, accuracy and combo.
    EXPECT_FALSE(s->set_timer_pb("01:00", "83.00%", 400, 8));
    EXPECT_FALSE(s->set_timer_pb("59:00", "99.00%", 399, 90));
    EXPECT_FALSE(was_written(dir));
    EXPECT_EQ(dir.read("saves.ini"), before);

    // The chain survives a restart unchanged.
    auto again = started(dir);
    // Compares whole chains, so a record that changed in writing or reading would show here.
    EXPECT_EQ(again->get_timer_pbs(), s->get_timer_pbs());
}

TEST(SaveLoad, RecordTagIsNotStored) {
    TempDir dir;
    auto s = started(dir);
    // The texts arrive as the labels show them, with a colour tag in front. The best must equal a
    // record made from the bare texts, or it would never compare as equal to an untagged run.
    ASSERT_TRUE(s->set_timer_pb("[color=#FFD65C]01:00", "[color=#FFD65C]90.00%", 10, 2));
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(rec("01:00", "90.00%", 10, 2)));
}

TEST(SaveLoad, FullHistoryDropsTheOldest) {
    TempDir dir;
    ValueList history;
    // The scores 0 to 99 number the entries, so the checks below can tell which one was dropped.
    for (int i = 0; i < 100; ++i) history.emplace_back(text_of(rec("00:10", "50.00%", i, 0)));
    engine::ConfigFile file;
    file.set_value("timer", "best", Value(text_of(rec("00:10", "50.00%", 1001, 0))));
    file.set_value("timer", "prev", Value(text_of(rec("00:10", "50.00%", 1000, 0))));
    file.set_value("timer", "history", Value(history));
    dir.write("saves.ini", file.to_text());

    auto s = started(dir);
    // The old prev, with score 1000, enters a history that is already full. That would make 101
    // entries, so the first one has to go.
    ASSERT_TRUE(s->set_timer_pb("00:10", "50.00%", 1002, 0));
    const ValueList stored = s->saves().get_value("timer", "history").as_list();
    ASSERT_EQ(stored.size(), SaveLoad::MAX_HISTORY_ENTRIES);
    EXPECT_EQ(stored.front(), history[1]);
    // Every survivor has moved up by one place: the last old entry, index 99, now stands at 98,
    // and the old prev takes the freed place at the end.
    EXPECT_EQ(stored[98], history[99]);
    EXPECT_EQ(stored.back(), Value(text_of(rec("00:10", "50.00%", 1000, 0))));
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("timer", "history").as_list().size(), 100u);
}

// Here prev is also the last history entry. The new best pushes it out of prev, and the history
// must still hold it once.
TEST(SaveLoad, PrevAlreadyInTheHistoryIsNotRepeated) {
    TempDir dir;
    const RunRecord old = rec("00:10", "50.00%", 5, 0);
    engine::ConfigFile file;
    file.set_value("timer", "best", Value(text_of(rec("00:10", "50.00%", 6, 0))));
    file.set_value("timer", "prev", Value(text_of(old)));
    file.set_value("timer", "history", Value(texts({old})));
    dir.write("saves.ini", file.to_text());
    auto s = started(dir);
    ASSERT_TRUE(s->set_timer_pb("00:10", "50.00%", 7, 0));
    EXPECT_EQ(s->saves().get_value("timer", "history"), Value(texts({old})));
}

TEST(SaveLoad, TrainingSectionsPerSpeedAndRate) {
    TempDir dir;
    auto s = started(dir);
    // Speed and rate stand between time and accuracy in this call. Together they name the section,
    // constant_800_3, so each pair has its own best.
    ASSERT_TRUE(s->set_constant_pb("01:00", 800, 3, "90.00%", 50, 4));
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("constant_800_3", "best"), Value(text_of(rec("01:00", "90.00%", 50, 4))));
    // The stored record is enough for this; the tutorial flag of the mode was never set.
    EXPECT_FALSE(s->needs_tutorial("constant"));

    // A negative score at a new pair: no best, yet the section exists in the store (not yet in the file).
    forget_writes(dir);
    // -75 loses to the default score of 0, so the call returns false, but asking for the pair has
    // already created its section.
    EXPECT_FALSE(s->set_constant_pb("00:20", 1200, 4, "10.00%", -75, 0));
    EXPECT_FALSE(was_written(dir));
    EXPECT_TRUE(s->saves().has_section("constant_1200_4"));
    EXPECT_FALSE(parse(dir.read("saves.ini")).has_section("constant_1200_4"));
    const ValueMap pbs = s->get_constant_pbs();
    // The keys come in the order in which the sections were created, not sorted.
    EXPECT_EQ(pbs.keys(), (std::vector<std::string>{"constant_800_3", "constant_1200_4"}));
    const Value fresh_chain = pbs.get("constant_1200_4");
    const ValueMap& fresh = fresh_chain.as_map();
    EXPECT_EQ(fresh.get("best"), Value(default_record()));
    EXPECT_EQ(fresh.get("prev"), Value(default_record()));
    EXPECT_EQ(fresh.get("history"), Value(ValueList{}));

    // The next write takes it along; the survival chain stays apart.
    s->set_tutorial_completed("timer");
    // A write saves the whole store, so setting an unrelated flag also carries the new section
    // into the file.
    EXPECT_TRUE(parse(dir.read("saves.ini")).has_section("constant_1200_4"));
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(default_record()));
    EXPECT_EQ(SaveLoad::constant_section_name(-1, 0), "constant_-1_0");
}

TEST(SaveLoad, ReturnedChainsAreCopies) {
    TempDir dir;
    auto s = started(dir);
    s->set_timer_pb("00:10", "10.00%", 1, 0);
    s->set_timer_pb("00:10", "10.00%", 2, 0);
    // After the third record the history holds one entry, the first; without it, emptying the
    // returned copy below would prove nothing.
    s->set_timer_pb("00:10", "10.00%", 3, 0);
    ValueMap pbs = s->get_timer_pbs();
    pbs.set("history", Value(ValueList{}));
    pbs.set("best", Value(default_record()));
    EXPECT_EQ(s->get_timer_pbs().get("history").as_list().size(), 1u);
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(rec("00:10", "10.00%", 3, 0)));
}

TEST(SaveLoad, NeedsTutorialUntilCompletedOrAnyRecord) {
    TempDir dir;
    {
        auto s = started(dir);
        EXPECT_FALSE(s->is_tutorial_completed("timer"));
        EXPECT_FALSE(s->has_any_pb("timer"));
        EXPECT_TRUE(s->needs_tutorial("timer"));  // asked before the change, so it must be asked anew
        // Zero points still make a record, because an accuracy of 100% beats the 0.00% of the
        // default.
        ASSERT_TRUE(s->set_timer_pb("00:04", "100.00%", 0, 0));
        EXPECT_TRUE(s->has_any_pb("timer"));
        EXPECT_FALSE(s->needs_tutorial("timer"));  // a record counts though the flag is false
        EXPECT_FALSE(s->is_tutorial_completed("timer"));
        EXPECT_TRUE(s->needs_tutorial("constant"));

        s->set_tutorial_completed("constant");
        EXPECT_FALSE(s->needs_tutorial("constant"));
        EXPECT_FALSE(s->has_any_pb("constant"));
        // A mode the store doesn't know has no record and needs its tutorial; asking about it is
        // allowed.
        EXPECT_FALSE(s->has_any_pb("other"));
        EXPECT_TRUE(s->needs_tutorial("other"));
    }
    // The first object is gone by now, so these answers come from the file.
    auto s = started(dir);
    EXPECT_TRUE(s->is_tutorial_completed("constant"));
    EXPECT_EQ(s->saves().get_value("tutorial", "constant_completed"), Value(true));
    // Taking the flag back works only because training has no record yet; with one, the tutorial
    // would stay unneeded whatever the flag says.
    s->set_tutorial_completed("constant", false);
    EXPECT_TRUE(s->needs_tutorial("constant"));
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("tutorial", "constant_completed"), Value(false));
}

TEST(SaveLoad, UnlockedPatternsAreStoredOnceInOrder) {
    TempDir dir;
    auto s = started(dir);
    forget_writes(dir);
    s->add_unlocked_pattern(3);
    EXPECT_TRUE(was_written(dir));
    forget_writes(dir);
    // Already in the list, so nothing changes and nothing is written.
    s->add_unlocked_pattern(3);
    EXPECT_FALSE(was_written(dir));
    s->add_unlocked_pattern(0);
    EXPECT_EQ(s->get_unlocked_patterns(), (std::vector<int>{3, 0}));
    // The order is that of unlocking: 3 stays before 0.
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("patterns", "unlocked"), Value(ValueList{Value(3), Value(0)}));

    // Replaces the whole list instead of adding to it; 3 and 0 are gone after the next start.
    s->set_unlocked_patterns({9, 1});
    EXPECT_EQ(started(dir)->get_unlocked_patterns(), (std::vector<int>{9, 1}));
}

TEST(SaveLoad, AbsurdStoredValuesNeverCrashOrSpreadToOtherSections) {
    TempDir dir;
    const std::string good = text_of(rec("02:00", "90.00%", 500, 20));
    // Mixes good and bad in one file: a valid survival best beside a prev that is a map instead of
    // text and a history that is no list, a training section with a text for its score, and next
    // to it a sound one that must stay untouched.
    dir.write("saves.ini",
              "[timer]\nbest=" + engine::to_text(Value(text_of(rec("01:00", "50.00%", 40, 2)))) +
                  "\nprev={\"time\":\"00:10\"}\nhistory=\"not a list\"\n"
                  "[constant_abc]\nbest=\"{\\\"time\\\":\\\"01:00\\\",\\\"accuracy\\\":\\\"1%\\\",\\\"score\\\":\\\"many\\\",\\\"max_combo\\\":0}\"\n"
                  "history=[1,null,\"junk\"]\n"
                  "[constant_500_2]\nbest=" + engine::to_text(Value(good)) + "\n"
                  "[tutorial]\ntimer_completed=1\nconstant_completed=\"yes\"\n"
                  "[patterns]\nunlocked=[3,\"five\",-1,99999999999,2.5,[1],7]\n");
    // Has to exist before the start, since loading may already report faults.
    engine::ConsoleCapture console;
    auto s = started(dir);

    // Entry by entry: 3, -1 and 7 pass, 99999999999 is cut down to INT_MAX, while the text, the
    // 2.5 and the nested list are left out.
    EXPECT_EQ(s->get_unlocked_patterns(), (std::vector<int>{3, -1, INT_MAX, 7}));
    // A non-list history reads empty; a best of the wrong shape reads as the default.
    EXPECT_EQ(s->get_timer_pbs().get("history"), Value(ValueList{}));
    EXPECT_EQ(s->get_timer_pbs().get("prev"), Value(default_record()));
    const ValueMap pbs = s->get_constant_pbs();
    ASSERT_EQ(pbs.keys(), (std::vector<std::string>{"constant_abc", "constant_500_2"}));
    EXPECT_EQ(pbs.get("constant_abc").as_map().get("best"), Value(default_record()));
    // The entries of a broken history are not dropped in reading: 1, null and the junk text still
    // count as three.
    EXPECT_EQ(pbs.get("constant_abc").as_map().get("history").as_list().size(), 3u);
    EXPECT_EQ(pbs.get("constant_500_2").as_map().get("best"), Value(rec("02:00", "90.00%", 500, 20)));
    EXPECT_TRUE(s->has_any_pb("constant"));
    EXPECT_TRUE(s->needs_tutorial("timer") == false);  // a survival record exists
    EXPECT_FALSE(s->is_tutorial_completed("constant"));  // "yes" is no truth value
    EXPECT_FALSE(console.matching("SaveLoad: registro ilegible en timer/prev").empty());

    // Faults are said once however often the readers run.
    const auto said = console.lines().size();
    // The getters run again on the same faulty data; the number of console lines must stay what it
    // was, or a menu that asks often would flood the console.
    for (int i = 0; i < 5; ++i) {
        s->get_timer_pbs();
        s->get_constant_pbs();
        s->get_unlocked_patterns();
        s->needs_tutorial("constant");
    }
    EXPECT_EQ(console.lines().size(), said);

    // A new best repairs its own section and leaves the others as they were.
    ASSERT_TRUE(s->set_timer_pb("03:00", "60.00%", 41, 0));
    const engine::ConfigFile file = parse(dir.read("saves.ini"));
    EXPECT_EQ(file.get_value("timer", "history"), Value(ValueList{}));
    // Only the old best moves into prev. The unreadable prev does not enter the history, which
    // becomes an empty list in place of the text that stood there.
    EXPECT_EQ(file.get_value("timer", "prev"), Value(text_of(rec("01:00", "50.00%", 40, 2))));
    EXPECT_EQ(file.get_value("constant_500_2", "best"), Value(good));
    EXPECT_EQ(file.section("constant_abc"), s->saves().section("constant_abc"));
    // Still the integer 1: reading it as true doesn't rewrite the stored value.
    EXPECT_EQ(file.get_value("tutorial", "timer_completed"), Value(1));

    // Unlocking keeps the entries this version cannot read.
    s->add_unlocked_pattern(4);
    // The seven stored entries, readable or not, plus the new one.
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("patterns", "unlocked").as_list().size(), 8u);
    // -1 is already among the readable entries, so this call adds nothing and 4 remains the last.
    s->add_unlocked_pattern(-1);
    EXPECT_EQ(s->get_unlocked_patterns(), (std::vector<int>{3, -1, INT_MAX, 7, 4}));
}

TEST(SaveLoad, UnreadableRecordTextsReadAsDefaultAndStayUntilReplaced) {
    const std::string legacy = std::string("01:23") + "    " + "95.50%";
    // Each row fails in its own way: another layout, no structure at all, missing fields, a number
    // where the time should be text, a list, and a text without its closing brace.
    const std::string cases[] = {
        legacy,
        "garbage",
        "{\"time\":\"01:00\"}",
        "{\"time\":1,\"accuracy\":\"90.00%\",\"score\":1,\"max_combo\":0}",
        "[1,2]",
        "{\"time\":\"01:00\",\"accuracy\":\"90.00%\",\"score\":1,\"max_combo\":0",
    };
    for (const std::string& text : cases) {
        TempDir dir;
        // The best is current and valid so migration leaves the section alone; prev carries the fault.
        const std::string best = text_of(rec("02:00", "90.00%", 10, 1));
        engine::ConfigFile file;
        file.set_value("timer", "best", Value(best));
        file.set_value("timer", "prev", Value(text));
        file.set_value("timer", "history", Value(ValueList{Value(text)}));
        dir.write("saves.ini", file.to_text());
        engine::ConsoleCapture console;
        auto s = started(dir);
        EXPECT_EQ(s->get_timer_pbs().get("prev"), Value(default_record())) << text;
        // An unreadable history entry becomes a default record in place, so the list keeps its
        // length and positions.
        EXPECT_EQ(s->get_timer_pbs().get("history"), Value(values({default_record()}))) << text;
        EXPECT_EQ(s->get_data_dict(text), default_record()) << text;
        EXPECT_FALSE(console.matching("SaveLoad: registro ilegible en timer/prev").empty()) << text;
        // Starting and reading leave the stored text alone; only a new best replaces it, as the
        // next step shows.
        EXPECT_EQ(parse(dir.read("saves.ini")).get_value("timer", "prev"), Value(text)) << text;

        // A new best moves the old best into prev; the unreadable prev is not copied on in the
        // chain but kept in a file of its own.
        ASSERT_TRUE(s->set_timer_pb("02:00", "90.00%", 11, 1)) << text;
        const engine::ConfigFile after = parse(dir.read("saves.ini"));
        EXPECT_EQ(after.get_value("timer", "prev"), Value(best)) << text;
        // The single entry is the one that was in the history from the start. Had the unreadable
        // prev been moved along the chain, there would be two or a default among them.
        EXPECT_EQ(after.get_value("timer", "history"), Value(ValueList{Value(text)})) << text;
        // The line names its origin, section and key, so the text can be traced back to the place
        // it was taken from.
        EXPECT_NE(dir.read("saves.ini.kept-records").find("timer/prev = " + engine::to_text(Value(text))),
                  std::string::npos)
            << text;
    }
}

TEST(SaveLoad, GarbageFileIsKeptAsideAndStartsFresh) {
    // Three ways to be unparseable: control bytes, a quoted text cut off in the middle, and a
    // section header that is never closed.
    const std::string files[] = {
        "\x01\x02 not a saves file",
        "[timer]\nbest=\"{\\\"time\\\":\\\"01:0",  // truncated mid-write
        "[timer\nbest=1\n",
    };
    for (const std::string& garbage : files) {
        TempDir dir;
        dir.write("saves.ini", garbage);
        engine::ConsoleCapture console;
        auto s = started(dir);
        const auto aside = dir.files_starting_with("saves.ini.unreadable-");
        // An ASSERT because the next line indexes the list. The copy must hold the same bytes, so
        // nothing of the player's file is lost.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(dir.read(aside[0]), garbage);
        EXPECT_EQ(console.matching("SaveLoad: no se pudo leer saves.ini").size(), 1u);
        EXPECT_TRUE(console.contains("SaveLoad: se empieza con registros vacíos"));
        EXPECT_EQ(parse(dir.read("saves.ini")).sections(), (std::vector<std::string>{"timer", "tutorial", "patterns"}));
        EXPECT_TRUE(s->needs_tutorial("timer"));
        // After the fresh start the object must work as usual, including a write to the replaced
        // file.
        EXPECT_TRUE(s->set_timer_pb("00:10", "50.00%", 5, 1));
    }
}

TEST(SaveLoad, GarbageFileFallsBackToTheLastGoodCopy) {
    TempDir dir;
    {
        auto s = started(dir);
        s->set_timer_pb("00:10", "50.00%", 5, 1);
        s->add_unlocked_pattern(2);  // the copy before this write is kept as .bak
    }
    // Damages only the main file; the .bak beside it still holds the state from before the pattern
    // was unlocked.
    dir.write("saves.ini", "[timer]\nbest=");
    engine::ConsoleCapture console;
    auto s = started(dir);
    EXPECT_TRUE(console.contains("SaveLoad: restaurado desde saves.ini.bak"));
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(rec("00:10", "50.00%", 5, 1)));
    // Shows which state came back: the record is there but the later unlock is not, so the price
    // of the fallback is the last write.
    EXPECT_TRUE(s->get_unlocked_patterns().empty());
    EXPECT_EQ(dir.files_starting_with("saves.ini.unreadable-").size(), 1u);
    // The restored contents are written to saves.ini during the start, so the next start doesn't
    // need the backup again.
    EXPECT_EQ(parse(dir.read("saves.ini")).get_value("timer", "best"), Value(text_of(rec("00:10", "50.00%", 5, 1))));
}

TEST(PatternCatalogue, TablesOfLayoutThree) {
    const auto& base = patterns_of_layout(SaveLoad::basePatterns(), 3);
    const auto& extra = patterns_of_layout(SaveLoad::extrapatterns(), 3);
    ASSERT_EQ(base.size(), 2u);
    ASSERT_EQ(extra.size(), 10u);
    // Entries are compared at fixed positions because extra_pattern looks them up by index:
    // inserting or reordering would make a number mean another pattern.
    EXPECT_EQ(base[0], (Pattern{"TOP_LEFT", "MID_RIGHT", "BOT_LEFT"}));
    EXPECT_EQ(extra[4], (Pattern{"MID_LEFT", "TOP_RIGHT", "MID_LEFT", "MID_RIGHT", "MID_LEFT", "BOT_RIGHT"}));
    EXPECT_EQ(extra[9], (Pattern{"TOP_LEFT", "MID_RIGHT", "BOT_RIGHT", "BOT_LEFT", "MID_LEFT", "TOP_RIGHT"}));
    const std::size_t lengths[] = {4, 6, 4, 4, 6, 6, 4, 6, 6, 6};
    for (std::size_t i = 0; i < extra.size(); ++i) EXPECT_EQ(extra[i].size(), lengths[i]) << i;

    // Every pattern starts on the left, uses lane keys only, and no pattern mirrors one of them.
    std::vector<Pattern> all(base.begin(), base.end());
    all.insert(all.end(), extra.begin(), extra.end());
    std::set<Pattern> seen(all.begin(), all.end());
    // A set drops duplicates, so equal sizes mean that no pattern occurs twice, neither within a
    // table nor across both.
    EXPECT_EQ(seen.size(), all.size());
    for (const Pattern& p : all) {
        EXPECT_TRUE(p.front().ends_with("_LEFT"));
        // Built lane by lane: TOP_LEFT, MID_RIGHT, BOT_LEFT turns into TOP_RIGHT, MID_LEFT,
        // BOT_RIGHT. None of the results may be in the catalogue itself.
        Pattern mirrored;
        for (const std::string& lane : p) {
            EXPECT_TRUE(is_lane_key(lane)) << lane;
            mirrored.push_back(mirror_lane(lane));
        }
        EXPECT_EQ(seen.count(mirrored), 0u);
    }
    // A layout without patterns gives an empty list, so callers can ask for any of these without a
    // check beforehand.
    EXPECT_TRUE(patterns_of_layout(SaveLoad::basePatterns(), 1).empty());
    EXPECT_TRUE(patterns_of_layout(SaveLoad::extrapatterns(), 2).empty());
    // The same address, not just an equal pattern: the function points into the table. Indexes
    // past either end, 10 and -1 here, give a null pointer that the caller must check.
    EXPECT_EQ(extra_pattern(3), &extra[3]);
    EXPECT_EQ(extra_pattern(10), nullptr);
    EXPECT_EQ(extra_pattern(-1), nullptr);
}

}  // namespace
}  // namespace game
