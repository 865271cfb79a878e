/*
 * Parses tagged strings and checks what comes out: the text without its tags and one style for
 * each code point of that text. Later tests look closer at colours, wave parameters and the wave's
 * motion over time. The last one joins the parts: the stripped text is laid out, and the styles go
 * to draw_text beside the layout together with a time.
 */
#include "engine/render/markup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/font.hpp"
#include "engine/render/text_draw.hpp"

namespace engine {
namespace {

// A compact picture of the styles: per code point "-" for plain, "c" coloured, "w" waving,
// "b" both.
std::string style_marks(const MarkupText& m) {
    // One mark for each style, so comparing strings also checks how many styles there are.
    std::string s;
    for (const MarkupStyle& st : m.styles) s += st.color ? (st.wave ? 'b' : 'c') : (st.wave ? 'w' : '-');
    return s;
}

TEST(Markup, TagsShapeTextAndStyles) {
    struct Case {
        std::string source;
        std::string text;
        std::string marks;
    };
    // Marks count code points, not bytes: the two replacement characters in the last case take six
    // bytes but two marks. In the nested case "c" stays coloured, since the inner close only
    // returns to the outer colour. A tag shown as written gets a plain mark for each of its
    // characters.
    const Case cases[] = {
        {"plain", "plain", "-----"},
        {"[color=#FFD65C]12:34", "12:34", "ccccc"},                   // left open
        {"a[color=#FF0000]b[/color]c", "abc", "-c-"},                 // closed
        {"[color=#F00]a[color=#00FF00]b[/color]c[/color]d", "abcd", "ccc-"},
        {"[wave amp=100 freq=4][color=#FF0000]-250", "-250", "bbbb"},
        {"[wave]ab[/wave]c", "abc", "ww-"},
        {"[wave]a[color=#FFF]b[/wave]c", "abc", "wbc"},
        // Malformed or unknown: shown as written.
        {"[color=#zzz]x", "[color=#zzz]x", "-------------"},
        {"[color=", "[color=", "-------"},
        {"[color=#FF00]x", "[color=#FF00]x", "--------------"},
        {"[/color]x", "[/color]x", "---------"},
        {"[/wave]", "[/wave]", "-------"},
        {"[wave amp=abc]x", "[wave amp=abc]x", "---------------"},
        {"[wave amp=]x", "[wave amp=]x", "------------"},
        {"[wave speed=2]x", "[wave speed=2]x", "---------------"},
        {"[wave amp=1 amp=2]", "[wave amp=1 amp=2]", "------------------"},
        {"[waves]x", "[waves]x", "--------"},
        {"[b]bold[/b]", "[b]bold[/b]", "-----------"},
        {"[]", "[]", "--"},
        {"[[color=#FFF]x", "[x", "-c"},      // the first bracket never closes before the next opens
        {"a]b[", "a]b[", "----"},
        {"[color=#FFF][/color][/color]", "[/color]", "--------"},  // one open, two closes
        {"\xff[color=#FFF]\xc3", "\uFFFD\uFFFD", "-c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const MarkupText m = parse_markup(c.source);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(style_marks(m), c.marks);
        // The two functions must agree on which brackets are tags, or text stripped by one would
        // not match styles made by the other.
        EXPECT_EQ(strip_markup(c.source), c.text);
    }
}

TEST(Markup, NestedColoursRestoreTheOuterOne) {
    const MarkupText m = parse_markup("[color=#FF0000]a[color=#00FF0080]b[/color]c[/color]d");
    // Fatal, because the lines below index all four styles.
    ASSERT_EQ(m.styles.size(), 4u);
    EXPECT_EQ(m.styles[0].color, (Color{1.0, 0.0, 0.0, 1.0}));
    // Eight digits carry alpha last: 80 in hex is 128, so 128 / 255.
    EXPECT_EQ(m.styles[1].color, (Color{0.0, 1.0, 0.0, 128 / 255.0}));
    EXPECT_EQ(m.styles[2].color, (Color{1.0, 0.0, 0.0, 1.0}));
    EXPECT_FALSE(m.styles[3].color);
}

TEST(Markup, WaveParametersAndDefaults) {
    // The inner tag names no parameters and gets the defaults, not the 100 and 4 around it;
    // closing it brings those back. The last tag shows that extra spaces, a negative number and a
    // missing amp are accepted.
    const MarkupText m = parse_markup("[wave amp=100 freq=4]a[wave]b[/wave]c[/wave][wave  freq=-2.5  ]d");
    ASSERT_EQ(m.styles.size(), 4u);
    EXPECT_EQ(m.styles[0], (MarkupStyle{std::nullopt, true, 100.0, 4.0}));
    EXPECT_EQ(m.styles[1], (MarkupStyle{std::nullopt, true, MarkupText::DEFAULT_WAVE_AMP, MarkupText::DEFAULT_WAVE_FREQ}));
    EXPECT_EQ(m.styles[2], (MarkupStyle{std::nullopt, true, 100.0, 4.0}));
    EXPECT_EQ(m.styles[3], (MarkupStyle{std::nullopt, true, MarkupText::DEFAULT_WAVE_AMP, -2.5}));
}

TEST(Markup, HexColours) {
    EXPECT_EQ(parse_hex_color("#FFD65C"), (Color{1.0, 214 / 255.0, 92 / 255.0, 1.0}));
    EXPECT_EQ(parse_hex_color("#ffd65c"), parse_hex_color("#FFD65C"));
    // Short colours double each digit: 8 becomes 88 in hex, which is 136.
    EXPECT_EQ(parse_hex_color("#0F8"), (Color{0.0, 1.0, 136 / 255.0, 1.0}));
    EXPECT_EQ(parse_hex_color("#00000000"), (Color{0.0, 0.0, 0.0, 0.0}));
    // Five, seven and nine digits are refused. "#FF D6 5C" has eight characters after the hash, a
    // valid length, so it is the spaces that must be caught.
    for (const char* bad : {"", "#", "FFD65C", "#FFD65", "#FFD65C0", "#GGGGGG", "#FF D6 5C", "#FFD65C000"})
        EXPECT_FALSE(parse_hex_color(bad)) << bad;
}

TEST(Markup, WaveOffsetSwingsWithinItsAmplitudeAndTravels) {
    const double peak = 100 * WAVE_PIXELS_PER_AMP;
    double lowest = 0.0, highest = 0.0;
    // Covers times 0 to 1.995 in steps fine enough to land within 0.01 of both extremes.
    for (int step = 0; step < 400; ++step) {
        const double v = wave_offset(100, 4, step * 0.005, 3);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_NEAR(highest, peak, 0.01);
    EXPECT_NEAR(lowest, -peak, 0.01);
    // Phase starts at zero for the first glyph at time zero, so the text does not jump when a wave
    // begins.
    EXPECT_EQ(wave_offset(100, 4, 0.0, 0), 0.0);
    EXPECT_EQ(wave_offset(0, 4, 1.3, 5), 0.0);
    // Neighbours are out of step, and the next glyph reaches a phase a little later.
    EXPECT_NE(wave_offset(100, 4, 0.2, 0), wave_offset(100, 4, 0.2, 1));
    // The phase advances by 4 * WAVE_SPEED a second, so dividing one glyph's lag by that gives the
    // seconds until the next glyph repeats this one's offset.
    const double later = WAVE_PHASE_PER_GLYPH / (4 * WAVE_SPEED);
    EXPECT_NEAR(wave_offset(100, 4, 0.2, 0), wave_offset(100, 4, 0.2 + later, 1), 1e-9);
    const double inf = std::numeric_limits<double>::infinity();
    // A time or amplitude that is not finite gives no offset, which keeps NaN out of the vertices.
    EXPECT_EQ(wave_offset(100, 4, inf, 0), 0.0);
    EXPECT_EQ(wave_offset(std::nan(""), 4, 1.0, 0), 0.0);
}

TEST(Markup, DrawnTextTakesSpanColoursAndLiftsWavingGlyphs) {
    const auto font = Font::load_default();
    ASSERT_TRUE(font);
    const MarkupText m = parse_markup("a[color=#FF0000]b[/color][wave amp=100 freq=4]c");
    // Laid out from the stripped text: its glyph indices then line up with the styles.
    const TextLayout layout(*font, 16, m.text);
    DrawList list;
    Canvas canvas(list);
    const double time = 0.3;
    draw_text(canvas, font.get(), layout, {}, {0.0, 0.0, 1.0, 1.0}, {&m, time});
    // Colour and wave are applied to vertices, so mixed spans still share one batch.
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.quad_count(), 3u);
    // Each quad takes six vertices, so quad 2 starts at vertex 12.
    const auto vertex = [&](std::size_t quad) { return list.vertices[quad * 6]; };
    EXPECT_FLOAT_EQ(vertex(0).b, 1.0f);  // the label's colour
    EXPECT_FLOAT_EQ(vertex(1).r, 1.0f);  // the tag's
    EXPECT_FLOAT_EQ(vertex(1).b, 0.0f);
    // The offset is added to the layout's own position; index 2 is the glyph's place in the whole
    // text, not within its tag.
    EXPECT_FLOAT_EQ(vertex(2).y,
                    static_cast<float>(glyph_quads(*font, layout)[2].rect.position.y + wave_offset(100, 4, time, 2)));
    EXPECT_FLOAT_EQ(vertex(0).y, static_cast<float>(glyph_quads(*font, layout)[0].rect.position.y));
}

}  // namespace
}  // namespace engine
