/*
 * Checks UTF-8 decoding, encoding and stepping, above all how malformed bytes turn into
 * REPLACEMENT_CHARACTER. Whole strings go through utf8_decode and utf8_encode, while utf8_next
 * walks one string by a byte index that it moves forward itself.
 */
#include "engine/base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Utf8, DecodesTextAndReplacesEachBrokenSequenceOnce) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    };
    const char32_t R = REPLACEMENT_CHARACTER;
    // A cut-off start of a valid sequence becomes one replacement: E2 82 gives a single R. Where
    // the second byte already rules the sequence out, each byte is replaced alone: E0 must be
    // followed by A0 to BF, so E0 80 AF gives three. Literals are split before "b" because b is a
    // hex digit and would join the escape.
    const std::vector<Case> cases = {
        {"ascii", "abc", U"abc"},
        {"two-byte", "h\xC3\xA9", U"h\u00E9"},
        {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"valid multi-byte run", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation byte",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"byte that never starts anything",
         "a\xFF"
         "b",
         {U'a', R, U'b'}},
        {"cut short alone", "\xC3", {R}},
        {"truncated at the end", "a\xE2\x82", {U'a', R}},
        {"truncated before ASCII", "\xE2\x82x", {R, U'x'}},
        {"overlong encoding", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte after lead byte", "\xC3\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_decode(c.in), c.out);
        // What decoding gives is always valid text that encodes and decodes to itself.
        EXPECT_EQ(utf8_decode(utf8_encode(c.out)), c.out);
    }
}

TEST(Utf8, EncodesRoundTripAndRefusesWhatIsNotText) {
    EXPECT_EQ(utf8_encode(utf8_decode("¿Qué? €")), "¿Qué? €");
    std::string out;
    utf8_append(out, 0xD800);    // a surrogate
    utf8_append(out, 0x110000);  // past the last code point
    // Each refused value leaves one replacement character in the string instead of being dropped
    // or encoded as it is.
    EXPECT_EQ(utf8_decode(out), std::u32string(2, REPLACEMENT_CHARACTER));
}

TEST(Utf8, NextStepsOverOneCodePointAtATime) {
    // The bytes lie at 0 for 'a', 1 to 3 for the euro, 4 and 5 for the cut-off euro and 6 for 'z',
    // so the index goes 0, 1, 4, 6.
    const std::string text = "a\xE2\x82\xAC\xE2\x82z";
    std::size_t i = 0;
    EXPECT_EQ(utf8_next(text, i), U'a');
    EXPECT_EQ(i, 1u);
    EXPECT_EQ(utf8_next(text, i), U'\u20AC');
    EXPECT_EQ(i, 4u);
    EXPECT_EQ(utf8_next(text, i), REPLACEMENT_CHARACTER);  // the broken euro, stopped before 'z'
    EXPECT_EQ(i, 6u);
    EXPECT_EQ(utf8_next(text, i), U'z');
}

}  // namespace
}  // namespace engine
