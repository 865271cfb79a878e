#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/utf8.hpp"
#include "engine/render/font.hpp"
#include "engine/render/text_block.hpp"
#include "engine/render/text_draw.hpp"
#include "same_batches.hpp"

namespace engine {
namespace {

constexpr int SIZE = 20;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::shared_ptr<const Font> loaded = Font::load_default();
        font_ = loaded;
        ASSERT_TRUE(font_);
    }
    const Font& font() const { return *font_; }
    const FontSize& fs() const { return font_->at(SIZE); }
    double width(std::string_view text) const { return TextLayout(font(), SIZE, text).measure().x; }
    std::vector<GlyphQuad> quads(const TextLayout& layout, TextPlacement placement = {}) const {
        return glyph_quads(font(), layout, placement);
    }
    // The visible characters of each line, in order.
    std::vector<std::u32string> lines_of(const TextLayout& layout) const {
        std::vector<std::u32string> lines(static_cast<std::size_t>(layout.line_count()));
        for (const GlyphQuad& q : quads(layout)) lines[static_cast<std::size_t>(q.line)] += q.code_point;
        return lines;
    }

    std::shared_ptr<const Font> font_;
};

TEST_F(TextLayoutTest, LinesStackDownwardOnSharedBaselines) {
    const TextLayout layout(font(), SIZE, "Hx\nHx\n\nH");
    EXPECT_EQ(layout.line_count(), 4);
    EXPECT_EQ(lines_of(layout), (std::vector<std::u32string>{U"Hx", U"Hx", U"", U"H"}));
    EXPECT_DOUBLE_EQ(layout.measure().y, 4 * fs().line_height());
    EXPECT_DOUBLE_EQ(layout.measure().x, width("Hx"));
    const auto q = quads(layout);
    // Same glyph, one line lower each time; H and x share a baseline, so their bottoms match.
    EXPECT_NEAR(q[2].rect.position.y - q[0].rect.position.y, fs().line_height(), 1.0);
    EXPECT_NEAR(q[4].rect.position.y - q[0].rect.position.y, 3 * fs().line_height(), 1.0);
    EXPECT_NEAR(q[0].rect.end().y, q[1].rect.end().y, 1.0);
    EXPECT_NEAR(q[0].rect.end().y, std::round(fs().ascent()), 1.0);
    for (const GlyphQuad& g : q) {
        EXPECT_EQ(g.rect.position.x, std::round(g.rect.position.x));
        EXPECT_EQ(g.rect.position.y, std::round(g.rect.position.y));
    }
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndNoSize) {
    const TextLayout layout(font(), SIZE, "");
    EXPECT_EQ(layout.line_count(), 0);
    EXPECT_EQ(layout.measure(), Vec2{});
    EXPECT_TRUE(layout.glyphs().empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineInTheBox) {
    const std::string text = "WWWWWW\nii";
    const double wide = width("WWWWWW"), narrow = width("ii");
    struct Case {
        HorizontalAlignment alignment;
        double wrap;
        double narrow_start;  // where the pen of the second line starts
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, 0.0, 0.0},
        {HorizontalAlignment::Center, 0.0, (wide - narrow) / 2},
        {HorizontalAlignment::Right, 0.0, wide - narrow},
        {HorizontalAlignment::Center, 400.0, (400.0 - narrow) / 2},  // the wrap width is the box
        {HorizontalAlignment::Right, 400.0, 400.0 - narrow},
    };
    const double i_bearing = fs().glyph(U'i').bearing.x;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        SCOPED_TRACE(c.wrap);
        const TextLayout layout(font(), SIZE, text, c.wrap);
        ASSERT_EQ(layout.line_count(), 2);
        TextPlacement placement;
        placement.box.x = c.wrap > 0.0 ? c.wrap : wide;
        placement.horizontal = c.alignment;
        const GlyphQuad first_i = quads(layout, placement)[6];
        ASSERT_EQ(first_i.code_point, U'i');
        EXPECT_NEAR(first_i.rect.position.x, c.narrow_start + i_bearing, 1.0);
        EXPECT_DOUBLE_EQ(layout.measure().x, wide);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideOverlongWords) {
    struct Case {
        std::string text;
        std::string fits;  // the wrap width is this text's width
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"one two three", "one two", {U"onetwo", U"three"}},
        {"one two three", "one two thre", {U"onetwo", U"three"}},
        {"one   two", "one", {U"one", U"two"}},  // spaces at a break vanish
        {"abcdefgh", "abcd", {U"abcd", U"efgh"}},
        {"ab abcdefgh", "abcd", {U"ab", U"abcd", U"efgh"}},
        {"one\ntwo three", "three", {U"one", U"two", U"three"}},
        {"one two", "one two", {U"onetwo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.fits);
        const double wrap = width(c.fits);
        const TextLayout layout(font(), SIZE, c.text, wrap);
        EXPECT_EQ(lines_of(layout), c.lines);
        for (double w : layout.line_widths()) EXPECT_LE(w, wrap + 1e-9);
        for (const GlyphQuad& q : quads(layout))
            if (q.rect.position.x < fs().glyph(q.code_point).bearing.x) ADD_FAILURE() << "glyph left of the box";
    }
}

TEST_F(TextLayoutTest, WrapNarrowerThanAGlyphStillShowsEveryGlyph) {
    const TextLayout layout(font(), SIZE, "WWW W", 1.0);
    EXPECT_EQ(lines_of(layout), (std::vector<std::u32string>{U"W", U"W", U"W", U"W"}));
}

TEST_F(TextLayoutTest, BadBytesShowReplacementAndBlanksGetNoQuad) {
    const TextLayout layout(font(), SIZE, "a\xff" "b\xe2\x82" " \t\x01" "c\xc3\xb1");
    std::u32string shown;
    for (const GlyphQuad& q : quads(layout)) shown += q.code_point;
    EXPECT_EQ(shown, U"a\uFFFDb\uFFFDc\u00F1");
    // Source indices point into the decoded text: a, FFFD, b, FFFD, ' ', '\t', 0x01, c, n-tilde.
    EXPECT_EQ(quads(layout).back().source_index, 8u);
    EXPECT_NEAR(width("a\tb") - width("ab"), 4 * fs().glyph(U' ').advance, 1.0);
}

TEST_F(TextLayoutTest, DrawTextEmitsOneBatchAndAQuadPerVisibleGlyph) {
    const TextLayout layout(font(), SIZE, "Año nuevo,\nvida nueva");
    DrawList list;
    Canvas canvas(list);
    draw_text(canvas, &font(), layout, {}, {1.0, 0.5, 0.0, 1.0});
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, fs().atlases()[0].get());
    EXPECT_EQ(list.quad_count(), 18u);
    EXPECT_EQ(list.quad_count(), quads(layout).size());
    // First quad: its corner and texture coordinates come from the layout.
    const GlyphQuad q = quads(layout)[0];
    const Texture& atlas = *fs().atlases()[0];
    EXPECT_FLOAT_EQ(list.vertices[0].x, static_cast<float>(q.rect.position.x));
    EXPECT_FLOAT_EQ(list.vertices[0].u, static_cast<float>(q.region.position.x / atlas.width));
    EXPECT_FLOAT_EQ(list.vertices[0].g, 0.5f);
}

// The largest baked size needs a second page: glyphs interleaved across both still make one
// batch per page.
TEST_F(TextLayoutTest, DrawTextBatchesPerAtlasPage) {
    const FontSize& big = font().at(Font::MAX_BAKED_SIZE);
    ASSERT_GE(big.atlases().size(), 2u);
    std::string text;
    char32_t on_first = 0, on_second = 0;
    for (char32_t cp = 0x21; cp <= 0x7E; ++cp) {
        if (big.glyph(cp).atlas == 0 && !on_first) on_first = cp;
        if (big.glyph(cp).atlas == 1 && !on_second) on_second = cp;
    }
    ASSERT_TRUE(on_first && on_second);
    for (int i = 0; i < 3; ++i) {
        utf8_append(text, on_first);
        utf8_append(text, on_second);
    }
    const TextLayout layout(font(), Font::MAX_BAKED_SIZE, text);
    DrawList list;
    Canvas canvas(list);
    draw_text(canvas, &font(), layout, {}, {});
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, big.atlases()[0].get());
    EXPECT_EQ(list.batches[1].texture, big.atlases()[1].get());
    EXPECT_EQ(list.quad_count(), 6u);
}

// An outline draws the text at eight offsets in one go: byte for byte what drawing it at each
// offset in turn gives, for one line of one page (one run), two lines and two pages (drawn pass
// by pass), under a turned transform and a modulate.
TEST_F(TextLayoutTest, CopiesAtOffsetsDrawAsEachOffsetInTurn) {
    const FontSize& big = font().at(Font::MAX_BAKED_SIZE);
    std::string two_pages;
    for (char32_t cp = 0x21; cp <= 0x7E; ++cp)
        if (big.glyph(cp).atlas == 1) {
            two_pages = "A";
            utf8_append(two_pages, cp);
            break;
        }
    ASSERT_FALSE(two_pages.empty());
    struct Case {
        const char* what;
        int size;
        std::string text;
    };
    const Vec2 offsets[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (const Case& c : {Case{"one line", SIZE, "+250"}, Case{"two lines", SIZE, "x2\nCOMBO"},
                          Case{"two pages", Font::MAX_BAKED_SIZE, two_pages}}) {
        SCOPED_TRACE(c.what);
        const TextLayout layout(font(), c.size, c.text);
        GlyphSprites sprites;
        sprites.rebuild(&font(), layout);
        TextPlacement placement;
        placement.origin = {-20.5, 3.25};
        placement.box = {40.0, 0.0};
        placement.horizontal = HorizontalAlignment::Center;
        const Color outline{0.1, 0.2, 0.3, 0.9};
        DrawList together, apart;
        for (DrawList* list : {&together, &apart}) {
            Canvas canvas(*list);
            canvas.set_view({{0, 0}, {64, 48}});
            canvas.set_transform(Transform2D::make({30.3, 20.7}, 0.2, {1.1, 0.9}));
            canvas.set_modulate({1.0, 0.5, 0.8, 0.7});
            if (list == &together) {
                sprites.draw_copies(canvas, layout, placement, offsets, outline);
            } else {
                for (const Vec2& d : offsets) {
                    TextPlacement moved = placement;
                    moved.origin += d;
                    sprites.draw(canvas, layout, moved, outline);
                }
            }
        }
        ASSERT_FALSE(apart.vertices.empty());
        ASSERT_EQ(together.vertices.size(), apart.vertices.size());
        EXPECT_EQ(
            std::memcmp(together.vertices.data(), apart.vertices.data(), apart.vertices.size() * sizeof(DrawVertex)),
            0);
        test::expect_same_batches(together, apart);
    }
}

// Without a face, text measures with fixed proportions: 0.6 em a glyph, 1.2 em a line.
TEST(StandInLayout, MeasuresLinesAndWidestLine) {
    const StandInMetrics m;
    EXPECT_EQ(TextLayout(m, 10, "").measure(), Vec2(0, 0));
    EXPECT_NEAR(TextLayout(m, 10, "abcd").measure().x, 24, 1e-9);
    const Vec2 two = TextLayout(m, 10, "ab\nabcdef").measure();
    EXPECT_NEAR(two.x, 36, 1e-9);
    EXPECT_NEAR(two.y, 24, 1e-9);
}

// Narrow 'i', wide 'W', everything else the stand-in's 0.6 em.
struct TestMetrics final : FontMetrics {
    double advance(char32_t cp, int size) const override {
        if (cp == U'i') return 0.25 * size;
        if (cp == U'W') return 1.0 * size;
        return StandInMetrics().advance(cp, size);
    }
    double kerning(char32_t, char32_t, int) const override { return 0.0; }
    double line_height(int size) const override { return 1.5 * size; }
    double ascent(int size) const override { return StandInMetrics().ascent(size); }
};

TEST(StandInLayout, PensFollowTheMetricsAdvances) {
    const TextLayout layout(TestMetrics{}, 10, "iW");
    EXPECT_DOUBLE_EQ(layout.measure().x, 12.5);
    EXPECT_DOUBLE_EQ(layout.glyphs()[1].pen, 2.5);
    EXPECT_DOUBLE_EQ(layout.measure().y, 15.0);
    EXPECT_DOUBLE_EQ(TextLayout(TestMetrics{}, 20, "WW").measure().x, 40.0);
}

// A metric that returns nonsense lays out as zero width rather than poisoning the layout.
TEST(StandInLayout, BrokenMetricsCountAsZero) {
    struct Broken final : FontMetrics {
        double advance(char32_t, int) const override { return std::numeric_limits<double>::quiet_NaN(); }
        double kerning(char32_t, char32_t, int) const override { return std::numeric_limits<double>::infinity(); }
        double line_height(int) const override { return -5.0; }
        double ascent(int) const override { return std::numeric_limits<double>::quiet_NaN(); }
    };
    const TextLayout layout(Broken{}, 16, "abc\n");
    EXPECT_EQ(layout.glyphs().size(), 3u);
    EXPECT_EQ(layout.measure(), Vec2{});
    EXPECT_EQ(layout.line_count(), 2);
    EXPECT_EQ(layout.ascent(), 0.0);
}

// Kerning large enough to make every line's width negative: the widest line is still a line's.
struct NegativeKerning final : FontMetrics {
    double advance(char32_t, int size) const override { return 0.5 * size; }
    double kerning(char32_t, char32_t, int size) const override { return -3.0 * size; }
    double line_height(int size) const override { return 1.25 * size; }
    double ascent(int size) const override { return size; }
};

// Measuring without laying out gives the layout's measure exactly, bit for bit: the count-up's
// minimum size is taken from it and must place the plates where a layout would.
TEST_F(TextLayoutTest, MeasuringWithoutGlyphsGivesTheLayoutsMeasureExactly) {
    const char* texts[] = {"",
                           "0",
                           "x12",
                           "1234567890",
                           "AVAWAY To",
                           "WAVE\nlast",
                           "\n",
                           "ab\n",
                           "\n\nab",
                           "tab\there",
                           "ctrl\x01\x7f"
                           "chars",
                           "bad \xff\xfe bytes",
                           "caf\xc3\xa9 \xe2\x80\xa6",
                           "kern AV\nkern VA\nkern To"};
    const StandInMetrics stand_in;
    const NegativeKerning negative;
    const FontMetrics* metrics[] = {&font(), &stand_in, &negative};
    for (const FontMetrics* m : metrics)
        for (int size : {7, SIZE, 48, 200})
            for (const char* text : texts) {
                const Vec2 laid = TextLayout(*m, size, text).measure();
                const Vec2 measured = measure_unwrapped(*m, size, text);
                EXPECT_EQ(std::memcmp(&laid, &measured, sizeof laid), 0)
                    << text << " at " << size << ": " << laid.x << "," << laid.y << " vs " << measured.x << ","
                    << measured.y;
            }
}

// Measured in turn through one run, each text starting like the last one in part: a count up and
// down, shorter and longer texts, bytes that decode otherwise once more bytes follow, shared
// lines. Each measure is the fresh layout's, bit for bit.
TEST_F(TextLayoutTest, MeasuringFromWhereTheLastTextPartsGivesTheFreshMeasure) {
    std::vector<std::string> texts;
    for (int n = 0; n <= 1200; n += 7) texts.push_back(std::to_string(n));
    for (int n = 1200; n >= 980; n -= 3) texts.push_back("x" + std::to_string(n));
    for (const char* t : {"",           "AV",       "AVA",      "A",      "",       "To",   "T",    "x1\xc3",
                          "x1\xc3\xa9", "x1\xc3",   "x1",       "ab\ncd", "ab\nce", "ab",   "ab\n", "tab\tx",
                          "tab\ty",     "ctl\x01a", "ctl\x01b", "WAVE",   "WAV",    "WAVES"})
        texts.emplace_back(t);
    const StandInMetrics stand_in;
    const NegativeKerning negative;
    const FontMetrics* metrics[] = {&font(), &stand_in, &negative};
    for (const FontMetrics* m : metrics)
        for (int size : {SIZE, 48}) {
            MeasuredRun run;
            for (const std::string& text : texts) {
                const Vec2 laid = TextLayout(*m, size, text).measure();
                const Vec2 measured = measure_unwrapped(*m, size, text, &run);
                EXPECT_EQ(std::memcmp(&laid, &measured, sizeof laid), 0)
                    << text << " at " << size << ": " << laid.x << " vs " << measured.x;
            }
        }
}

// A block measured, then changed under the measure: wider text, a new face, a wrap width. Each
// measure and layout is what a fresh layout of the block's current state gives.
TEST_F(TextLayoutTest, ABlockMeasuredAndLaidOutFollowsEveryChange) {
    const auto fresh = [](const TextBlock& block, const FontMetrics& m) {
        return TextLayout(m, block.font_size(), block.text(), block.wrap_width());
    };
    const TextFace real{font_, font_.get()};
    const TextFace stand_in{};
    TextBlock block;
    block.set_font_size(48);
    const auto check = [&](const TextFace& face, const char* what) {
        const TextLayout want = fresh(block, *face.metrics);
        EXPECT_EQ(block.measure(face), want.measure()) << what;
        const TextLayout& got = block.layout(face);
        EXPECT_EQ(got.measure(), want.measure()) << what;
        ASSERT_EQ(got.glyphs().size(), want.glyphs().size()) << what;
        for (std::size_t i = 0; i < want.glyphs().size(); ++i) {
            EXPECT_EQ(got.glyphs()[i].code_point, want.glyphs()[i].code_point) << what << " glyph " << i;
            EXPECT_EQ(got.glyphs()[i].pen, want.glyphs()[i].pen) << what << " glyph " << i;
        }
        EXPECT_EQ(block.measure(face), want.measure()) << what << ", measured again";
    };
    block.set_text("iii");
    check(real, "narrow letters");
    const double narrow = block.measure(real).x;
    block.set_text("WWW");  // as many letters, another width
    check(real, "wide letters");
    EXPECT_GT(block.measure(real).x, narrow);
    block.set_text("1999");
    (void)block.measure(real);  // measured only, then laid out with the glyphs of the new text
    check(real, "one more digit");
    block.set_text("12");
    (void)block.measure(real);
    check(stand_in, "another face after a measure");
    block.set_text("score 12345 of the run");
    block.set_wrap_width(150.0);
    check(real, "wrapped");
    block.set_wrap_width(0.0);
    (void)block.measure(stand_in);
    block.set_font_size(20);
    check(stand_in, "another size after a measure");
}

}  // namespace
}  // namespace engine
