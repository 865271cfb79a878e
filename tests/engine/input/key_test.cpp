/*
 * Checks the two-way mapping between keys and their names. Every value below KEY_COUNT is turned
 * into a name and back, and names must be single words that differ by more than case, because
 * scripts split on whitespace and names are read in any case. Fixed tables pin the exact spelling
 * of some names, the accepted aliases and the texts that must give Key::Unknown.
 */
#include "engine/input/key.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace engine {
namespace {

// Does not check the range, so tests can also make values that belong to no key.
Key key_at(int32_t value) { return static_cast<Key>(value); }

std::string lowered(std::string_view text) {
    std::string out(text);
    // Taking an unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a signed char could pass.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

TEST(KeyName, EveryKeyRoundTripsThroughItsName) {
    for (int32_t value = 0; value < KEY_COUNT; ++value) {
        const Key key = key_at(value);
        SCOPED_TRACE("key value " + std::to_string(value) + " named '" + std::string(key_name(key)) + "'");
        EXPECT_EQ(key_from_name(key_name(key)), key);
        // Unknown is the one value with an empty name, and the empty text reads back as Unknown,
        // so the round trip holds for it too.
        EXPECT_EQ(key_name(key).empty(), key == Key::Unknown);
    }
}

TEST(KeyName, NamesAreUniqueIgnoringCaseAndSingleTokens) {
    std::set<std::string> seen;
    for (int32_t value = 1; value < KEY_COUNT; ++value) {
        const std::string_view name = key_name(key_at(value));
        // insert() reports false when the lowered name is already in the set, so two names
        // differing only in case count as duplicates.
        EXPECT_TRUE(seen.insert(lowered(name)).second) << "duplicate name " << name;
        // Scripts and binding files split on whitespace.
        EXPECT_EQ(name.find_first_of(" \t\r\n#"), std::string_view::npos) << name;
    }
}

TEST(KeyName, FixedNames) {
    const struct {
        Key key;
        std::string_view name;
    } cases[] = {
        {Key::Unknown, ""},
        {Key::A, "A"},
        {Key::S, "S"},
        {Key::Z, "Z"},
        {Key::Num0, "0"},
        {Key::Num9, "9"},
        {Key::F1, "F1"},
        {Key::F24, "F24"},
        {Key::Space, "Space"},
        {Key::Escape, "Escape"},
        {Key::Enter, "Enter"},
        {Key::Tab, "Tab"},
        {Key::Backspace, "Backspace"},
        {Key::Left, "Left"},
        {Key::Right, "Right"},
        {Key::Up, "Up"},
        {Key::Down, "Down"},
        {Key::LeftShift, "LeftShift"},
        {Key::RightSuper, "RightSuper"},
        {Key::Grave, "Grave"},
        {Key::Kp0, "Kp0"},
        {Key::KpEnter, "KpEnter"},
        {Key::World1, "World1"},
        {Key::World2, "World2"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_name(c.key), c.name);
}

TEST(KeyName, OutOfRangeValuesHaveNoName) {
    // KEY_COUNT is the first value past the end. The 32-bit extremes would expose a lookup that
    // checks only one side of the range.
    for (int32_t value : {-1, KEY_COUNT, KEY_COUNT + 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(is_known_key(key_at(value))) << value;
        EXPECT_EQ(key_name(key_at(value)), "") << value;
    }
    // Unknown lies within the range but still does not count as a known key.
    EXPECT_FALSE(is_known_key(Key::Unknown));
    EXPECT_TRUE(is_known_key(Key::World2));
}

TEST(KeyFromName, AcceptsAnyCaseWhitespaceAndAliases) {
    const struct {
        std::string_view text;
        Key key;
    } cases[] = {
        {"space", Key::Space},    {"SPACE", Key::Space},        {"sPaCe", Key::Space},
        {"s", Key::S},            {"S", Key::S},                {"  Enter\t", Key::Enter},
        {"\r\nF12\n", Key::F12},  {"f12", Key::F12},            {"0", Key::Num0},
        {"kp5", Key::Kp5},        {"leftshift", Key::LeftShift}, {"PAGEDOWN", Key::PageDown},
        {"Esc", Key::Escape},     {"return", Key::Enter},       {"Spacebar", Key::Space},
        {"del", Key::Delete},     {"Ins", Key::Insert},         {"pgup", Key::PageUp},
        {"PgDn", Key::PageDown},  {"LeftControl", Key::LeftCtrl}, {"rightcontrol", Key::RightCtrl},
        {"Equals", Key::Equal},   {"Backquote", Key::Grave},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_name(c.text), c.key) << "'" << c.text << "'";
}

TEST(KeyFromName, UnknownTextGivesUnknown) {
    // The text with a zero byte has length 2 and must not be read as plain S. F25 is one past the
    // last function key.
    const std::string_view cases[] = {
        "",
        "   ",
        "Sapce",
        "Left Shift",  // names are single tokens
        "Shift",       // which one is ambiguous
        "Ctrl",
        "Num0",        // keypad or top row is ambiguous
        "F25",
        "S S",
        "SS",
        "#",
        std::string_view("S\0", 2),
        "\xc3\x9f",
    };
    for (std::string_view text : cases) EXPECT_EQ(key_from_name(text), Key::Unknown) << "'" << text << "'";
}

}  // namespace
}  // namespace engine
