#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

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
    double width(std::string_view text) const { return measure_text(font(), SIZE, text).x; }
    // The visible characters of each line, in order.
    static std::vector<std::u32string> lines_of(const TextLayout& layout) {
        std::vector<std::u32string> lines(static_cast<std::size_t>(layout.line_count()));
        for (const GlyphQuad& q : layout.quads()) lines[static_cast<std::size_t>(q.line)] += q.code_point;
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
    const auto& q = layout.quads();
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
    EXPECT_TRUE(layout.quads().empty());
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
        const TextLayout layout(font(), SIZE, text, {c.alignment, c.wrap});
        ASSERT_EQ(layout.line_count(), 2);
        const GlyphQuad& first_i = layout.quads()[6];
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
        const TextLayout layout(font(), SIZE, c.text, {HorizontalAlignment::Left, wrap});
        EXPECT_EQ(lines_of(layout), c.lines);
        for (double w : layout.line_widths()) EXPECT_LE(w, wrap + 1e-9);
        for (const GlyphQuad& q : layout.quads())
            if (q.rect.position.x < fs().glyph(q.code_point).bearing.x) ADD_FAILURE() << "glyph left of the box";
    }
}

TEST_F(TextLayoutTest, WrapNarrowerThanAGlyphStillShowsEveryGlyph) {
    const TextLayout layout(font(), SIZE, "WWW W", {HorizontalAlignment::Left, 1.0});
    EXPECT_EQ(lines_of(layout), (std::vector<std::u32string>{U"W", U"W", U"W", U"W"}));
}

TEST_F(TextLayoutTest, BadBytesShowReplacementAndBlanksGetNoQuad) {
    const TextLayout layout(font(), SIZE, "a\xff" "b\xe2\x82" " \t\x01" "c\xc3\xb1");
    std::u32string shown;
    for (const GlyphQuad& q : layout.quads()) shown += q.code_point;
    EXPECT_EQ(shown, U"a\uFFFDb\uFFFDc\u00F1");
    // Source indices point into the decoded text: a, FFFD, b, FFFD, ' ', '\t', 0x01, c, n-tilde.
    EXPECT_EQ(layout.quads().back().source_index, 8u);
    EXPECT_NEAR(width("a\tb") - width("ab"), 4 * fs().glyph(U' ').advance, 1.0);
}

TEST_F(TextLayoutTest, DrawTextEmitsOneBatchAndAQuadPerVisibleGlyph) {
    const TextLayout layout(font(), SIZE, "Año nuevo,\nvida nueva");
    DrawList list;
    Canvas canvas(list);
    draw_text(canvas, font(), SIZE, layout, {1.0, 0.5, 0.0, 1.0});
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, fs().atlases()[0].get());
    EXPECT_EQ(list.quad_count(), 18u);
    EXPECT_EQ(list.quad_count(), layout.quads().size());
    // First quad: its corner and texture coordinates come from the layout.
    const GlyphQuad& q = layout.quads()[0];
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
    draw_text(canvas, font(), Font::MAX_BAKED_SIZE, layout);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, big.atlases()[0].get());
    EXPECT_EQ(list.batches[1].texture, big.atlases()[1].get());
    EXPECT_EQ(list.quad_count(), 6u);
}

}  // namespace
}  // namespace engine
