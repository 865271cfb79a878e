/*
 * Checks that records saved as a time and an accuracy joined by four spaces are rewritten as
 * current record text without losing or inventing data. The checks run at three depths: the
 * splitting functions alone, the migration on a config held in memory, and a whole `SaveLoad`
 * start on a temporary folder. The start tests write `saves.ini` first, start, then parse the file
 * again from disk, so they prove what was stored and not merely what is held in memory. Expected
 * records come from the game's own `make_record` and `record_text`, so the encoded format itself
 * is not pinned here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/config_file.hpp"
#include "game/global/legacy_migration.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using engine::Value;
using engine::ValueList;
using testing_support::TempDir;

// The separator under test. Cases are built from it so that the number of spaces, which decides
// where a text is cut, stays readable.
const std::string SP4 = "    ";

// A parse failure is recorded without stopping the test. The empty file returned then lets the
// later comparisons run and report what they miss.
engine::ConfigFile parse(const std::string& text) {
    auto parsed = engine::parse_config(text);
    EXPECT_TRUE(std::holds_alternative<engine::ConfigFile>(parsed)) << text;
    return std::holds_alternative<engine::ConfigFile>(parsed) ? std::get<engine::ConfigFile>(parsed)
                                                              : engine::ConfigFile{};
}

// A stored text value as it appears after "key=" in saves.ini.
std::string quoted(const std::string& text) { return engine::to_text(Value(text)); }

// Legacy text carries only a time and an accuracy, so the two numbers of a converted record are
// expected to be 0.
Value converted(const char* time, const char* accuracy) { return Value(record_text(make_record(time, accuracy, 0, 0))); }

// The file has to be on disk before `start()`. Callers read the folder back afterwards, so they
// own `dir` and keep it alive.
std::unique_ptr<SaveLoad> started_with(const TempDir& dir, const std::string& saves_ini) {
    dir.write("saves.ini", saves_ini);
    auto s = std::make_unique<SaveLoad>(dir.path());
    s->start();
    return s;
}

// The first piece is the time, the second the accuracy, and later pieces are ignored. In the
// fourth case the pieces are "01:00", "90.00%", "extra" and "more", and the last two are dropped.
TEST(LegacyMigration, SplitsAtRunsOfFourSpaces) {
    struct Case {
        std::string text;
        std::string time;
        std::string accuracy;
    };
    const Case cases[] = {
        {"01:23" + SP4 + "95.50%", "01:23", "95.50%"},
        {"02:10" + SP4, "02:10", ""},
        {SP4 + "88.00%", "", "88.00%"},
        {"01:00" + SP4 + "90.00%" + SP4 + "extra" + SP4 + "more", "01:00", "90.00%"},
        {"a     b", "a", " b"},             // five spaces: the run is cut once from the left
        {"a" + SP4 + SP4 + "b", "a", ""},   // eight spaces: an empty accuracy, "b" ignored
        {"no separator", "no separator", ""},
    };
    for (const Case& c : cases) {
        const LegacyParts parts = split_legacy_text(c.text);
        EXPECT_EQ(parts.time, c.time) << '[' << c.text << ']';
        EXPECT_EQ(parts.accuracy, c.accuracy) << '[' << c.text << ']';
    }
    // One run of four spaces is enough, even with nothing after it, while three spaces are
    // ordinary text.
    EXPECT_TRUE(is_legacy_text("x" + SP4));
    EXPECT_FALSE(is_legacy_text("x   y"));
    // A current record whose fields themselves contain the separator must not look legacy, or the
    // next start would convert it a second time.
    EXPECT_FALSE(is_legacy_text(record_text(make_record("a" + SP4, SP4 + SP4, 0, 0))));
}

TEST(LegacyMigration, ConvertsAWholeSurvivalChain) {
    TempDir dir;
    auto s = started_with(dir, "[timer]\nbest=" + quoted("02:10" + SP4 + "91.25%") + "\nprev=" +
                                   quoted("01:05" + SP4 + "88.00%") + "\nhistory=[" + quoted("00:40" + SP4 + "75.00%") +
                                   "]\n");
    const engine::ConfigFile file = parse(dir.read("saves.ini"));
    EXPECT_EQ(file.get_value("timer", "best"), converted("02:10", "91.25%"));
    EXPECT_EQ(file.get_value("timer", "prev"), converted("01:05", "88.00%"));
    EXPECT_EQ(file.get_value("timer", "history"), Value(ValueList{converted("00:40", "75.00%")}));
    // The getter hands out the decoded record, while the file holds its text form.
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(make_record("02:10", "91.25%", 0, 0)));

    // It scores 0, so the next positive run is the best and the converted best moves to prev.
    ASSERT_TRUE(s->set_timer_pb("00:30", "50.00%", 10, 2));
    EXPECT_EQ(s->saves().get_value("timer", "prev"), converted("02:10", "91.25%"));
    // The old prev goes to the end of the history, so the list runs from oldest to newest: 00:40,
    // then 01:05.
    EXPECT_EQ(s->saves().get_value("timer", "history"),
              Value(ValueList{converted("00:40", "75.00%"), converted("01:05", "88.00%")}));

    // The next start finds nothing to convert and leaves the records as they are.
    const engine::ConfigFile before = parse(dir.read("saves.ini"));
    // A second instance on the same folder reads what the first one saved. Parsed contents are
    // compared, not bytes.
    auto again = std::make_unique<SaveLoad>(dir.path());
    again->start();
    EXPECT_EQ(again->saves(), before);
}

// The best decides for its whole section: only a legacy best starts a conversion. A converted
// section always gets a history list, empty if need be, whereas a missing prev stays absent, which
// reads as `Value()`.
TEST(LegacyMigration, SectionCases) {
    struct Case {
        const char* why;
        std::string section_body;  // lines of [timer]
        Value best, prev, history;
    };
    // Its nonzero numbers set it apart from a converted record, so a needless conversion would
    // show.
    const std::string current = record_text(make_record("03:00", "70.00%", 99, 9));
    const Case cases[] = {
        {"legacy default best is the default record",
         "best=" + quoted("00:00" + SP4 + "00.00%") + "\n", converted("00:00", "00.00%"), Value(), Value(ValueList{})},
        {"a best ending in four spaces has an empty accuracy",
         "best=" + quoted("02:10" + SP4) + "\n", converted("02:10", ""), Value(), Value(ValueList{})},
        {"a current best keeps a legacy history untouched",
         "best=" + quoted(current) + "\nhistory=[" + quoted("00:40" + SP4 + "75.00%") + "]\n", Value(current), Value(),
         Value(ValueList{Value("00:40" + SP4 + "75.00%")})},
        {"history entries that are not legacy are dropped",
         "best=" + quoted("01:00" + SP4 + "80.00%") + "\nhistory=[" + quoted(current) + "," +
             quoted("00:20" + SP4 + "60.00%") + ",5]\n",
         converted("01:00", "80.00%"), Value(), Value(ValueList{converted("00:20", "60.00%")})},
        {"a current prev stays as it is",
         "best=" + quoted("01:00" + SP4 + "80.00%") + "\nprev=" + quoted(current) + "\n", converted("01:00", "80.00%"),
         Value(current), Value(ValueList{})},
        {"a history that is no list becomes empty",
         "best=" + quoted("01:00" + SP4 + "80.00%") + "\nhistory=7\n", converted("01:00", "80.00%"), Value(),
         Value(ValueList{})},
        {"a best that is no text leaves the section alone",
         "best=5\nprev=" + quoted("01:05" + SP4 + "88.00%") + "\n", Value(5), Value("01:05" + SP4 + "88.00%"), Value()},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one case's saves from reaching the next.
        TempDir dir;
        auto s = started_with(dir, "[timer]\n" + c.section_body);
        const engine::ConfigFile file = parse(dir.read("saves.ini"));
        EXPECT_EQ(file.get_value("timer", "best"), c.best) << c.why;
        EXPECT_EQ(file.get_value("timer", "prev"), c.prev) << c.why;
        EXPECT_EQ(file.get_value("timer", "history"), c.history) << c.why;
    }
}

TEST(LegacyMigration, TrainingSectionsConvertLikeSurvival) {
    TempDir dir;
    auto s = started_with(dir, "[tutorial]\ntimer_completed=true\n[constant_1200_4]\nbest=" +
                                   quoted("01:10" + SP4 + "99.00%") + "\nprev=" + quoted("00:50" + SP4 + "97.00%") +
                                   "\n[constant_abc]\nbest=" + quoted("00:05" + SP4 + "1.00%") + "\n");
    const engine::ConfigFile file = parse(dir.read("saves.ini"));
    EXPECT_EQ(file.get_value("constant_1200_4", "best"), converted("01:10", "99.00%"));
    EXPECT_EQ(file.get_value("constant_1200_4", "prev"), converted("00:50", "97.00%"));
    EXPECT_EQ(file.get_value("constant_1200_4", "history"), Value(ValueList{}));
    // The part after "constant_" need not be numbers for the section to be converted.
    EXPECT_EQ(file.get_value("constant_abc", "best"), converted("00:05", "1.00%"));
    EXPECT_FALSE(file.has_section("timer"));  // an absent survival section is not created
    // The input has no "patterns" section. The start adds it with its unlocked list, and it lands
    // after the existing sections.
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"tutorial", "constant_1200_4", "constant_abc", "patterns"}));
    EXPECT_EQ(s->get_constant_pbs().get("constant_1200_4").as_map().get("best"),
              Value(make_record("01:10", "99.00%", 0, 0)));
    EXPECT_TRUE(s->get_timer_pbs().empty());
    // The input marks only the timer tutorial as completed, so this answer has to come from the
    // converted training records.
    EXPECT_FALSE(s->needs_tutorial("constant"));  // a converted record scores 0 but is a record
    EXPECT_FALSE(s->has_any_pb("timer"));
}

// A missing section or a value that is not a list becomes an empty list, and text such as "0,1" is
// not read as one. A valid list is kept, and an existing section without the key is left without
// it.
TEST(LegacyMigration, RepairsTheUnlockedList) {
    struct Case {
        const char* file;
        bool has_key;
        Value unlocked;
    };
    const Case cases[] = {
        {"[timer]\nbest=\"\"\n", true, Value(ValueList{})},
        {"[patterns]\nunlocked=5\n", true, Value(ValueList{})},
        {"[patterns]\nunlocked=\"0,1\"\n", true, Value(ValueList{})},
        {"[patterns]\nunlocked=[0,1]\n", true, Value(ValueList{Value(0), Value(1)})},
        {"[patterns]\nother=1\n", false, Value()},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto s = started_with(dir, c.file);
        const engine::ConfigFile file = parse(dir.read("saves.ini"));
        // An absent key also reads as `Value()`, so its presence is checked separately.
        EXPECT_EQ(file.has_section_key("patterns", "unlocked"), c.has_key) << c.file;
        EXPECT_EQ(file.get_value("patterns", "unlocked"), c.unlocked) << c.file;
        EXPECT_FALSE(file.has_section("tutorial")) << c.file;
    }
}

TEST(LegacyMigration, FileWithNothingToConvertIsLeftAsWritten) {
    TempDir dir;
    // The comment line, indentation and spaces around "=" would not survive a rewrite, so
    // comparing the raw text reveals any write.
    const std::string text = "; written by hand\n[tutorial]\n  timer_completed = true\n[patterns]\nunlocked=[2]\n";
    auto s = started_with(dir, text);
    // Unchanged contents are not rewritten, so a .bak keeps holding the version before.
    EXPECT_EQ(dir.read("saves.ini"), text);
    EXPECT_FALSE(dir.exists("saves.ini.bak"));
    EXPECT_FALSE(s->needs_tutorial("timer"));
    // The first real change writes the whole file in normal form: the comment and extra spacing
    // go, and a blank line separates the sections.
    s->set_tutorial_completed("constant");
    EXPECT_EQ(dir.read("saves.ini"),
              "[tutorial]\ntimer_completed=true\nconstant_completed=true\n\n[patterns]\nunlocked=[2]\n");
    EXPECT_EQ(dir.read("saves.ini.bak"), text);  // the previous copy is kept
}

// Runs the migration directly on awkward texts: trailing separators, nothing but separators, and
// eight spaces in a row.
TEST(LegacyMigration, ConvertedSectionsHoldNoLegacyText) {
    engine::ConfigFile saves;
    saves.set_value("timer", "best", Value("a" + SP4 + "b" + SP4 + SP4));
    saves.set_value("timer", "prev", Value(SP4 + SP4 + SP4));
    saves.set_value("timer", "history", Value(ValueList{Value(SP4), Value(true), Value("x" + SP4 + SP4 + "y")}));
    migrate_legacy_records(saves);
    for (const char* key : {"best", "prev"}) EXPECT_FALSE(is_legacy_text(saves.get_value("timer", key).as_text())) << key;
    const ValueList history = saves.get_value("timer", "history").as_list();
    // `true` is dropped from the three entries and the two legacy texts remain. The size is
    // asserted first, since the loop below would pass on an empty list.
    ASSERT_EQ(history.size(), 2u);
    for (const Value& v : history) EXPECT_FALSE(is_legacy_text(v.as_text()));
    EXPECT_EQ(read_record_value(saves.get_value("timer", "best")).record, make_record("a", "b", 0, 0));
}

}  // namespace
}  // namespace game
