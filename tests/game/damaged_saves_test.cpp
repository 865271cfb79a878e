// Hand-made saves.ini files of the kinds players and other programs leave behind: each keeps the
// records that could be read at the next start, and the original is kept.
#include <gtest/gtest.h>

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
using testing_support::TempDir;

// Each call loads whatever the directory holds at that moment, so two calls on one TempDir stand
// for two starts of the game.
std::unique_ptr<SaveLoad> started(const TempDir& dir) {
    return testing_support::started<SaveLoad>(dir);
}

RunRecord rec(const char* time, const char* accuracy, long long score, long long combo) {
    return make_record(time, accuracy, score, combo);
}

// The record is encoded twice: record_text makes it text, and to_text then writes that text as a
// quoted string, so the store gets a string under the key and not a map.
std::string line_of(const char* key, const RunRecord& r) {
    return std::string(key) + "=" + engine::to_text(Value(record_text(r))) + "\n";
}

// The survival best every case carries, beside the odd line.
const RunRecord BEST = rec("03:00", "91.00%", 3000, 40);

// The odd line comes after best and history but before two more sections. A value that never
// closes could therefore swallow [tutorial], and the tutorial checks would show it.
std::string with_best(const std::string& odd) {
    return "[timer]\n" + line_of("best", BEST) + "history=[]\n" + odd +
           "\n[tutorial]\ntimer_completed=true\n[patterns]\nunlocked=[]\n";
}

// The file as it was: unchanged in place, as the previous version (the store added what it always
// adds, the unlocked list), or a copy aside.
bool original_kept(const TempDir& dir, const std::string& text) {
    // The comparison is byte for byte. Copies set aside carry a varying suffix, so they are looked
    // up by prefix and any one of them may match.
    if (dir.read("saves.ini") == text || dir.read("saves.ini.bak") == text) return true;
    for (const std::string& name : dir.files_starting_with("saves.ini.unreadable-"))
        if (dir.read(name) == text) return true;
    return false;
}

TEST(DamagedSaves, EverySpellingOfAnotherWriterKeepsTheRecords) {
    struct Case {
        const char* why;
        std::string odd;  // lines in [timer] after the best
        Value read_as;    // timer/odd as the store holds it; nil: the line costs its key
    };
    // Most rows are spellings that still yield a value. For instance 99999999999999999999 is above
    // the 64-bit limit of about 9.2e18 and is expected as the real 1e20. The two nil rows lose
    // their own key and nothing else.
    const Case cases[] = {
        {"whole number beyond 64 bits", "odd=99999999999999999999", Value(1e20)},
        {"real beyond range", "odd=1e400", Value(std::numeric_limits<double>::infinity())},
        {"escaped slash", "odd=\"a\\/b\"", Value("a/b")},
        {"escaped backspace", "odd=\"\\b\"", Value("\b")},
        {"surrogate pair", "odd=\"\\ud83d\\ude00\"", Value("\xF0\x9F\x98\x80")},
        {"list over lines", "odd=[1,\n  2,\n  3]", Value(ValueList{Value(1), Value(2), Value(3)})},
        {"map over lines", "odd={\"a\": 1,\n \"b\": \"x\"}", Value(engine::ValueMap{})},
        {"comment after a value", "odd=5 ; five", Value(5)},
        {"hash comment after a value", "odd=\"S\"   # the S key", Value("S")},
        {"capital truth value", "odd=True", Value(true)},
        {"single quotes", "odd='S'", Value("S")},
        {"bare word", "odd=S", Value("S")},
        {"raw tab inside quotes", "odd=\"a\tb\"", Value("a\tb")},
        {"plus sign", "odd=+800", Value(800)},
        {"leading zero", "odd=0800", Value(800)},
        {"no whole part", "odd=.5", Value(0.5)},
        {"no fraction", "odd=1.", Value(1.0)},
        {"spaces around =", "odd   =   7", Value(7)},
        {"no value", "odd=", Value()},
        {"unterminated list", "odd=[1, 2", Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const std::string text = with_best(c.odd);
        dir.write("saves.ini", text);
        // The capture has to exist before the store starts, because the messages checked below are
        // written while it loads.
        engine::ConsoleCapture console;
        {
            // The inner block destroys this store before the files are compared and before a
            // second store opens the same directory.
            auto s = started(dir);
            EXPECT_EQ(s->get_timer_pbs().get("best"), Value(BEST));
            EXPECT_FALSE(s->needs_tutorial("timer"));
            const Value odd = s->saves().get_value("timer", "odd");
            // The map row checks just the kind of value; its expected map is an empty placeholder,
            // so comparing for equality would fail.
            if (c.read_as.is_map())
                EXPECT_TRUE(odd.is_map());
            else
                EXPECT_EQ(odd, c.read_as);
            // This holds for the nil rows too: losing one key must not be reported as failing to
            // read the whole file.
            EXPECT_EQ(console.matching("SaveLoad: no se pudo leer").size(), 0u);
            if (c.read_as.is_nil()) {
                // A lost key is reported by line exactly once, and one copy of the file is set
                // aside, since the text of that line would otherwise be gone after the next write.
                EXPECT_EQ(console.matching("SaveLoad: saves.ini line ").size(), 1u);
                EXPECT_EQ(dir.files_starting_with("saves.ini.unreadable-").size(), 1u);
            }
        }
        EXPECT_TRUE(original_kept(dir, text));
        // This start reads what the first one left on disk, so a record that was right in memory
        // but lost in a rewrite fails here.
        auto again = started(dir);  // the next start still has them
        EXPECT_EQ(again->get_timer_pbs().get("best"), Value(BEST));
        EXPECT_TRUE(again->is_tutorial_completed("timer"));
    }
}

TEST(DamagedSaves, WindowsLineEndsAndAByteOrderMark) {
    TempDir dir;
    std::string text = "\xEF\xBB\xBF" + with_best("");
    // The step of 2 passes both the new \r and the \n it precedes. The first newline is at index
    // 10, after the 3-byte mark and "[timer]"; it moves to 11 and the search resumes at 12. A step
    // of 1 would find the same newline forever.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.replace(at, 1, "\r\n");
    dir.write("saves.ini", text);
    auto s = started(dir);
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(BEST));
    EXPECT_EQ(dir.read("saves.ini"), text);  // read as it is, nothing to rewrite
}

TEST(DamagedSaves, DuplicateKeysAreNamedAndTheFileIsNotRewrittenForThem) {
    TempDir dir;
    const std::string text = "[timer]\n" + line_of("best", rec("01:00", "50.00%", 10, 1)) + line_of("best", BEST) +
                             "[tutorial]\ntimer_completed=false\n[timer]\nhistory=[]\n[patterns]\nunlocked=[]\n";
    dir.write("saves.ini", text);
    engine::ConsoleCapture console;
    auto s = started(dir);
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(BEST));  // the last wins
    EXPECT_EQ(console.matching("SaveLoad: saves.ini line 3: clave timer/best repetida").size(), 1u);
    EXPECT_EQ(console.matching("SaveLoad: saves.ini line 6: sección [timer] repetida").size(), 1u);
    // Repeats are reported but cost no data that needs saving, so the file must stay byte for byte
    // the same.
    EXPECT_EQ(dir.read("saves.ini"), text);
}

TEST(DamagedSaves, AnUnreadableBestIsNeverLostToAWeakerRun) {
    TempDir dir;
    // A real-valued score is a score; a text that is no record at all is kept aside.
    const std::string real_best = "{\"accuracy\":\"95.00%\",\"max_combo\":50,\"score\":5000.0,\"time\":\"04:00\"}";
    const std::string prev = record_text(BEST);
    dir.write("saves.ini", "[timer]\nbest=" + engine::to_text(Value(real_best)) +
                               "\nprev=" + engine::to_text(Value(prev)) + "\nhistory=[]\n");
    auto s = started(dir);
    // The score written as 5000.0 must compare equal to the whole number 5000; otherwise the
    // record would count as unreadable and any run could replace it.
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(rec("04:00", "95.00%", 5000, 50)));
    // A better accuracy does not help here: 01:00 with 100 points loses to 04:00 with 5000, and
    // the stored best stays.
    EXPECT_FALSE(s->set_timer_pb("01:00", "99.00%", 100, 3));
    ASSERT_TRUE(s->set_timer_pb("05:00", "96.00%", 6000, 60));
    // The old best moves on exactly as it was written, the old prev into the history.
    EXPECT_EQ(s->saves().get_value("timer", "prev"), Value(real_best));
    EXPECT_EQ(s->saves().get_value("timer", "history"), Value(ValueList{Value(prev)}));

    TempDir broken;
    // The text stops inside the time, so it cannot be parsed as a record although it begins like
    // one.
    const std::string junk = "{\"score\":5000,\"time\":\"04:";
    broken.write("saves.ini", "[timer]\nbest=" + engine::to_text(Value(junk)) + "\n");
    engine::ConsoleCapture console;
    auto b = started(broken);
    // There is no readable best to beat, so even this weak run is accepted, and the junk moves
    // from best to prev.
    ASSERT_TRUE(b->set_timer_pb("01:00", "99.00%", 100, 3));
    ASSERT_TRUE(b->set_timer_pb("01:00", "99.00%", 200, 3));  // the junk, now prev, is dropped
    const std::string kept = broken.read("saves.ini.kept-records");
    // The kept line names the key the text was first found under and holds it in the same quoted
    // form as saves.ini.
    EXPECT_NE(kept.find("timer/best = " + engine::to_text(Value(junk))), std::string::npos) << kept;
    EXPECT_EQ(kept.find("timer/prev"), std::string::npos) << "the same text is kept once: " << kept;
    EXPECT_EQ(console.matching("SaveLoad: registro ilegible de timer/best copiado a saves.ini.kept-records").size(),
              1u);
}

TEST(DamagedSaves, RecordsInAnotherSpellingAreTheSameRecords) {
    TempDir dir;
    const RunRecord first = rec("00:30", "80.00%", 100, 5);
    // These are the same four values as in first, written by hand. Recognising them takes a
    // comparison of the parsed records, not of their texts.
    const std::string spaced_first =
        "{\"time\": \"00:30\", \"accuracy\": \"80.00%\", \"score\": 100, \"max_combo\": 5}";
    const std::string spaced_best = "{\"time\": \"00:40\", \"accuracy\": \"81.00%\", \"score\": 200, \"max_combo\": 6}";
    dir.write("saves.ini", "[timer]\nbest=" + engine::to_text(Value(spaced_best)) +
                               "\nprev=" + engine::to_text(Value(spaced_first)) + "\nhistory=[" +
                               engine::to_text(Value(record_text(first))) + "]\n");
    auto s = started(dir);
    // The new best pushes spaced_best into prev and spaced_first towards the history, which
    // already holds that run in the form record_text gives it. One entry must remain.
    ASSERT_TRUE(s->set_timer_pb("01:00", "90.00%", 300, 7));
    EXPECT_EQ(s->saves().get_value("timer", "prev"), Value(spaced_best));
    EXPECT_EQ(s->saves().get_value("timer", "history").as_list().size(), 1u) << "no duplicate of the first run";
}

TEST(DamagedSaves, AFileWithNothingReadableStartsFromTheBackupAndIsKept) {
    TempDir dir;
    const std::string good = with_best("");
    dir.write("saves.ini.bak", good);
    // Neither line can be used: the first is binary and the second is a section header without its
    // closing bracket.
    dir.write("saves.ini", "\x01\x02\x03 binary junk\n[timer\n");
    auto s = started(dir);
    EXPECT_EQ(s->get_timer_pbs().get("best"), Value(BEST));
    ASSERT_EQ(dir.files_starting_with("saves.ini.unreadable-").size(), 1u);
    // The damaged file must not be rotated into the backup's place, as that would destroy the one
    // readable copy.
    EXPECT_EQ(dir.read("saves.ini.bak"), good);
}

}  // namespace
}  // namespace game
