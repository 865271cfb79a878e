/*
 * Checks the sectioned key=value text format from both ends: what ConfigFile writes, what
 * parse_config accepts or refuses, and how save_config and load_config carry it through real
 * files. The central rule is that a file that can be built can also be written and read back
 * equal, with types and order kept. For this reason set_value refuses names and values that the
 * parser would read differently or not at all. Most tests build a ConfigFile, send it through
 * round_trip and compare, while the parser tests start from literal text.
 */
#include "engine/io/config_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/io/atomic_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

// Records a parse error as a non-fatal failure and returns an empty file, so a caller keeps
// running and its own comparisons fail too. The fatal ASSERT macros cannot be used here, because
// they need a function that returns void.
ConfigFile parse_ok(std::string_view text) {
    auto parsed = parse_config(text);
    if (auto* err = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << "line " << err->line << ": " << err->message;
        return {};
    }
    return std::get<ConfigFile>(parsed);
}

// Goes through text in memory only, with no file involved, and fails the running test if the
// written text does not parse.
ConfigFile round_trip(const ConfigFile& file) { return parse_ok(file.to_text()); }

// Every type and a set of texts that look like file syntax or other types.
ConfigFile every_type_file() {
    ConfigFile f;
    ValueMap inner;
    // The keys go in as z, then a, while map text is written sorted by key. The map read back
    // therefore has another order and is still equal, because map comparison ignores order.
    inner.set("z", ValueList{1, 2.5, "three"});
    inner.set("a", ValueMap{});
    // The element type Value makes each literal choose its kind: 500 is an integer, 1.0 a real and
    // "500" a text. Several of the texts would read as another type or as file syntax if they were
    // written without quotes.
    const std::pair<const char*, Value> values[] = {
        {"int", 500},
        {"real", 1.0},
        {"real_big", 1e20},
        {"real_inf", -std::numeric_limits<double>::infinity()},
        {"bool", true},
        {"nil", Value()},
        {"text_number", "500"},
        {"text_bool", "true"},
        {"text_empty", ""},
        {"text_equals", "a=b"},
        {"text_header", "[section]"},
        {"text_quotes", "\"quoted\""},
        {"text_newline", "line one\nline two\r\n"},
        {"text_spaces", "    four    spaces    "},
        {"text_comment", "; not a comment"},
        {"text_unicode", "\xE2\x86\x90 caf\xC3\xA9"},
        {"list", ValueList{1, "x", ValueList{true}}},
        {"map", inner},
    };
    // set_value returns whether the entry was accepted, so a refused entry is reported here and
    // does not just go missing from the file.
    for (const auto& [key, value] : values) EXPECT_TRUE(f.set_value("everything", key, value));
    EXPECT_TRUE(f.set_value("second", "k", 1));
    return f;
}

TEST(ConfigFileTest, EveryTypeSurvivesWriteAndRead) {
    const ConfigFile f = every_type_file();
    const ConfigFile back = round_trip(f);
    EXPECT_EQ(back, f);
    // The whole files were compared above. Going key by key adds the name of the entry that
    // changed.
    for (const std::string& key : f.section_keys("everything")) {
        SCOPED_TRACE(key);
        EXPECT_EQ(back.get_value("everything", key).kind(), f.get_value("everything", key).kind());
        EXPECT_EQ(back.get_value("everything", key), f.get_value("everything", key));
    }
    // Writing the file that was read back gives the same text, so repeated loading and saving does
    // not alter a file.
    EXPECT_EQ(back.to_text(), f.to_text());
}

TEST(ConfigFileTest, WritesHeadersKeysAndBlankLinesBetweenSections) {
    ConfigFile f;
    f.set_value("video", "width", 1280);
    f.set_value("video", "scale", 1.0);
    f.set_value("audio", "volume", 0.5);
    f.set_value("audio", "device", "default");
    f.add_section("empty");
    // The blank line stands between sections and not after the last one. A section without keys is
    // written as its header alone, and the real 1.0 keeps its ".0" so that it does not come back
    // as an integer.
    EXPECT_EQ(f.to_text(),
              "[video]\nwidth=1280\nscale=1.0\n\n"
              "[audio]\nvolume=0.5\ndevice=\"default\"\n\n"
              "[empty]\n");
    EXPECT_EQ(ConfigFile().to_text(), "");
    EXPECT_EQ(round_trip(f), f);
}

TEST(ConfigFileTest, KeepsOrderOfSectionsAndKeys) {
    ConfigFile f;
    f.set_value("z", "b", 1);
    f.set_value("a", "y", 2);
    f.set_value("z", "a", 3);
    f.set_value("m", "k", 4);
    f.set_value("z", "b", 5);  // existing key keeps its place
    const ConfigFile back = round_trip(f);
    // Sections stand in the order in which they were first used. The later edits to z neither move
    // it nor create a second z.
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(back.section_keys("z"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(back.get_value("z", "b"), Value(5));

    ConfigFile reordered;
    reordered.set_value("a", "y", 2);
    reordered.set_value("z", "b", 5);
    reordered.set_value("z", "a", 3);
    reordered.set_value("m", "k", 4);
    // Keys and values are the same in both files, and only the sections a and z have changed
    // places. Order is thus part of a ConfigFile's equality, unlike that of a ValueMap.
    EXPECT_NE(reordered, f);
}

TEST(ConfigFileTest, QueriesAndEdits) {
    ConfigFile f;
    f.set_value("s", "a", 1);
    f.set_value("s", "b", 2);
    f.set_value("t", "c", 3);
    EXPECT_TRUE(f.has_section("s"));
    EXPECT_FALSE(f.has_section("x"));
    EXPECT_TRUE(f.has_section_key("s", "b"));
    EXPECT_FALSE(f.has_section_key("t", "b"));
    EXPECT_FALSE(f.has_section_key("x", "b"));
    // The third argument comes back when the key is missing and, on the next line, when the
    // section is missing.
    EXPECT_EQ(f.get_value("s", "missing", "fallback"), Value("fallback"));
    EXPECT_EQ(f.get_value("x", "a", 9), Value(9));
    EXPECT_TRUE(f.section_keys("x").empty());
    EXPECT_TRUE(f.section("x").empty());

    ValueMap copy = f.section("s");
    // The map is a copy, so editing it must not reach the file. Changes have to go through
    // set_value.
    copy.set("a", 100);
    EXPECT_EQ(f.get_value("s", "a"), Value(1));

    EXPECT_TRUE(f.erase_section_key("s", "a"));
    EXPECT_FALSE(f.erase_section_key("s", "a"));
    EXPECT_FALSE(f.erase_section_key("x", "a"));
    EXPECT_TRUE(f.has_section("s"));  // an emptied section stays
    EXPECT_TRUE(f.erase_section("s"));
    EXPECT_FALSE(f.erase_section("s"));
    EXPECT_EQ(f.sections(), std::vector<std::string>{"t"});
    f.clear();
    EXPECT_TRUE(f.sections().empty());
}

TEST(ConfigFileTest, RevisionChangesWithEveryEditAndOnlyThen) {
    ConfigFile f;
    // Holds each revision seen so far. A new one must differ from all of them and not just from
    // the last, so an edit that undoes another cannot bring an old number back.
    std::vector<uint64_t> seen{f.revision()};
    const auto changed = [&](const char* what) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), f.revision()), 0) << what;
        seen.push_back(f.revision());
    };
    f.set_value("a", "x", Value(1));
    changed("set");
    f.set_value("a", "x", Value(2));
    changed("set again");
    f.add_section("b");
    changed("add section");
    f.erase_section_key("a", "x");
    changed("erase key");
    f.erase_section("b");
    changed("erase section");
    // Section a is still present, though empty, so clear has something to remove and must count as
    // an edit.
    f.clear();
    changed("clear");
    const uint64_t now = f.revision();
    (void)f.get_value("a", "x");
    (void)f.to_text();
    // Erasing what is not there and setting a refused name both return false, and neither may move
    // the revision.
    EXPECT_FALSE(f.erase_section("missing"));
    EXPECT_FALSE(f.set_value("bad section]", "k", Value(1)));
    EXPECT_EQ(f.revision(), now) << "reads and refused edits change nothing";
    ConfigFile other;
    other.set_value("a", "x", Value(1));
    EXPECT_NE(other.revision(), f.revision()) << "another file never shares a revision by chance";
}

TEST(ConfigFileTest, FindsEverySectionAfterErasingOne) {
    ConfigFile f;
    const char* names[] = {"delta", "alpha", "charlie", "bravo"};
    // Each value is the section's first position, so a lookup that lands on the wrong section
    // returns a wrong number. Erasing alpha moves charlie from position 2 to 1 and bravo from 3 to
    // 2, yet they must still give 2 and 3.
    for (int i = 0; i < 4; ++i) f.set_value(names[i], "n", i);
    EXPECT_TRUE(f.erase_section("alpha"));
    f.set_value("alpha", "n", 10);  // comes back last
    f.set_value("echo", "n", 11);
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"delta", "charlie", "bravo", "alpha", "echo"}));
    EXPECT_EQ(f.get_value("delta", "n"), Value(0));
    EXPECT_EQ(f.get_value("charlie", "n"), Value(2));
    EXPECT_EQ(f.get_value("bravo", "n"), Value(3));
    EXPECT_EQ(f.get_value("alpha", "n"), Value(10));
    EXPECT_EQ(f.get_value("echo", "n"), Value(11));
    EXPECT_EQ(round_trip(f), f);
}

TEST(ConfigFileTest, ReadsCrlfBomCommentsAndSpaces) {
    // The text mixes CRLF and LF, starts with a byte order mark and ends without a line break.
    // Spaces are dropped around the section name, the key and the value, but kept inside the
    // quotes.
    const ConfigFile f = parse_ok(
        "\xEF\xBB\xBF; settings\r\n"
        "# written by hand\r\n"
        "  [ video ]  \r\n"
        "width = 1280\r\n"
        "\t name\t=\t\"big screen\"  \r\n"
        "\r\n"
        "   ; indented comment\n"
        "[audio]\n"
        "volume=0.5");
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"video", "audio"}));
    EXPECT_EQ(f.get_value("video", "width"), Value(1280));
    EXPECT_EQ(f.get_value("video", "name"), Value("big screen"));
    EXPECT_EQ(f.get_value("audio", "volume"), Value(0.5));
}

TEST(ConfigFileTest, LaterDuplicateWinsAndRepeatedSectionsMerge) {
    // The second [a] continues the first. Its k replaces 1 but keeps its place before j, and
    // section a stays ahead of b.
    const ConfigFile f = parse_ok("[a]\nk=1\nj=2\n[b]\nx=0\n[a]\nk=\"later\"\n");
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.section_keys("a"), (std::vector<std::string>{"k", "j"}));
    EXPECT_EQ(f.get_value("a", "k"), Value("later"));
}

// A bad file, the line to blame and part of the message.
struct ErrorCase {
    const char* text;
    // Counted from 1, with blank and comment lines included.
    int line;
    const char* message_part;
};

TEST(ConfigFileTest, ParseErrorsGiveTheLine) {
    // The last ']' on a header line closes it. "[a]b]" is therefore the bad name "a]b", while "[a]
    // extra" counts as a header without its closing bracket. Comments are recognised only on lines
    // of their own, so a note after a value makes the value invalid.
    const ErrorCase cases[] = {
        {"k=1\n", 1, "before any section"},
        {"; c\n\nk=1\n", 3, "before any section"},
        {"[a]\n\n[b\n", 3, "']'"},
        {"[a] extra\n", 1, "']'"},
        {"[]\n", 1, "empty section name"},
        {"[  ]\n", 1, "empty section name"},
        {"[a]b]\n", 1, "invalid section name"},
        {"[a]\nno equals here\n", 2, "expected '='"},
        {"[a]\n = 1\n", 2, "empty key"},
        {"[a]\nk=\n", 2, "missing value"},
        {"[a]\nk=   \n", 2, "missing value"},
        {"[a]\nk=[1,\n", 2, "invalid value"},
        {"[a]\nk=bare words\n", 2, "invalid value"},
        {"[a]\nk=\"x\" ; note\n", 2, "invalid value"},
        {"[a]\nk=\"unterminated\n", 2, "invalid value"},
        {"[a]\nk=01\n", 2, "invalid value"},
        {"\xEF\xBB\xBF[a]\r\nk=1\r\n\r\nbroken\r\n", 4, "expected '='"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse_config(c.text);
        const auto* err = std::get_if<ParseError>(&parsed);
        // Ends the test when the text parsed after all, because the checks below use the pointer.
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->line, c.line);
        EXPECT_NE(err->message.find(c.message_part), std::string::npos) << err->message;
    }
}

// A section and key name pair.
struct NameCase {
    std::string section;
    std::string key;
};

TEST(ConfigFileTest, RefusesNamesThatWouldReadBackDifferently) {
    // Each pair would break or change on reading. A key with '=' would be split too early, a key
    // starting with '[', ';' or '#' would turn the line into a header or a comment, outer spaces
    // would be trimmed, and a line break would cut the line in two.
    const NameCase refused[] = {
        {"", "k"},     {"a]b", "k"},  {" a", "k"},     {"a\t", "k"},   {"a\nb", "k"}, {"a\rb", "k"},
        {"s", ""},     {"s", "a=b"},  {"s", "[k"},     {"s", ";k"},    {"s", "#k"},   {"s", " k"},
        {"s", "k "},   {"s", "k\n"},  {"s", "k\rj"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.section + "/" + c.key);
        ConfigFile f;
        f.set_value("keep", "me", 1);
        const ConfigFile before = f;
        EXPECT_FALSE(f.set_value(c.section, c.key, 1));
        // A refusal must leave nothing behind, not even a new empty section for a good section
        // name with a bad key.
        EXPECT_EQ(f, before);
    }
    EXPECT_FALSE(ConfigFile().add_section("a]"));

    // The same characters are harmless in other places: '=' inside a header, ']' in a key, ';' and
    // '#' after a key's first character, or '#' at the start of a section name, where the line
    // itself still begins with '['.
    const NameCase accepted[] = {
        {"a=b", "k]"}, {"a[b", "k[x"}, {"with space", "key with space"}, {"\xC3\xBC", "\xC3\xA9"},
        {"s", "k;#"},  {"#s", "k"},    {";s", "\"k\""},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.section + "/" + c.key);
        ConfigFile f;
        ASSERT_TRUE(f.set_value(c.section, c.key, "v"));
        const ConfigFile back = round_trip(f);
        EXPECT_EQ(back, f);
        EXPECT_EQ(back.get_value(c.section, c.key), Value("v"));
    }
}

TEST(ConfigFileTest, RefusesValuesTooDeepToReadBack) {
    Value deep = ValueList{};
    // The starting list is already one level deep, so wrapping it MAX_VALUE_DEPTH times gives one
    // level too many. Taking out the first element below removes that level and lands exactly on
    // the limit.
    for (int i = 1; i <= MAX_VALUE_DEPTH; ++i) deep = ValueList{deep};
    ConfigFile f;
    EXPECT_FALSE(f.set_value("s", "k", deep));
    EXPECT_FALSE(f.has_section("s"));
    EXPECT_TRUE(f.set_value("s", "k", deep.as_list()[0]));
    EXPECT_EQ(round_trip(f), f);
}

TEST(ConfigFileTest, SaveAndLoadThroughRealFiles) {
    testing_support::TempDir dir;
    const auto path = dir / "settings.ini";

    LoadResult missing = load_config(path);
    // A missing file has a status of its own, so a caller can tell a first start from a damaged or
    // unreadable file.
    EXPECT_EQ(missing.status, LoadStatus::Missing);

    const ConfigFile f = every_type_file();
    std::string error;
    ASSERT_TRUE(save_config(f, path, &error)) << error;
    LoadResult loaded = load_config(path);
    EXPECT_EQ(loaded.status, LoadStatus::Ok) << loaded.detail;
    EXPECT_EQ(loaded.file, f);

    testing_support::write_plain(path, "[a]\nk=1\noops\n");
    LoadResult malformed = load_config(path);
    EXPECT_EQ(malformed.status, LoadStatus::Malformed);
    // The detail joins the parser's line number and message into one text.
    EXPECT_EQ(malformed.detail, "line 3: expected '='");
    // The first two lines were good, but nothing of a malformed file is handed out.
    EXPECT_TRUE(malformed.file.sections().empty());

    LoadResult folder = load_config(dir.path());
    EXPECT_EQ(folder.status, LoadStatus::Unreadable);
    EXPECT_FALSE(folder.detail.empty());

    EXPECT_FALSE(save_config(f, dir.path(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
