#include "engine/scene2d/label2d.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/utf8.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/font.hpp"
#include "engine/render/font_server.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using test::near;

// Labels outside a tree measure with the stand-in metrics.
class LabelTest : public ::testing::Test {};

// Collects the characters that have a glyph. Spaces, tabs, line ends and parsed tags have none, so
// they are absent from the result.
std::u32string code_points(const Label2D& label) {
    std::u32string out;
    for (const Glyph& g : label.glyphs()) out += g.code_point;
    return out;
}

TEST_F(LabelTest, DefaultMetricsGiveFixedAdvances) {
    Label2D label("L", "Hello");
    label.set_font_size(20);
    ASSERT_EQ(label.glyphs().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(label.glyphs()[i].position.x, 12.0 * static_cast<double>(i));
        EXPECT_TRUE(near(label.glyphs()[i].size, {12, 24}));
    }
    EXPECT_TRUE(near(label.size(), {60, 24}));
    EXPECT_EQ(label.line_count(), 1);
    EXPECT_DOUBLE_EQ(label.ascent(), 16.0);
}

TEST_F(LabelTest, AlignmentPlacesEachLineAgainstTheOrigin) {
    struct Case {
        HorizontalAlignment alignment;
        double rect_left;
        std::vector<double> line_starts;  // x of each line's first glyph
    };
    // "ab" is 20 wide and "cdef" 40 at size 10 x 0.6 ... here with size 10: 6 per glyph.
    const std::vector<Case> cases = {
        {HorizontalAlignment::Left, 0, {0, 0}},
        {HorizontalAlignment::Center, -12, {-6, -12}},
        {HorizontalAlignment::Right, -24, {-12, -24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label2D label("L", "ab\ncdef");
        label.set_font_size(10);
        label.set_horizontal_alignment(c.alignment);
        ASSERT_EQ(label.glyphs().size(), 6u);
        EXPECT_EQ(label.line_count(), 2);
        EXPECT_DOUBLE_EQ(label.glyphs()[0].position.x, c.line_starts[0]);
        // The line break has no glyph, so index 2 is the c that opens the second line.
        EXPECT_DOUBLE_EQ(label.glyphs()[2].position.x, c.line_starts[1]);
        EXPECT_DOUBLE_EQ(label.glyphs()[2].position.y, 12.0);  // second line
        EXPECT_EQ(label.glyphs()[2].line, 1);
        EXPECT_DOUBLE_EQ(label.rect().position.x, c.rect_left);
        // Alignment shifts the rectangle but does not resize it: the longest line, 4 * 6, by two
        // lines of 12.
        EXPECT_TRUE(near(label.rect().size, {24, 24}));
    }
}

TEST_F(LabelTest, SpacesAdvanceWithoutGlyphs) {
    // At 6 for each advance, a starts at 0, the space at 6 and b at 12. The tab runs from 18 to
    // 42, where c starts, and the text ends at 48.
    Label2D label("L", "a b\tc\r");
    label.set_font_size(10);
    EXPECT_EQ(code_points(label), U"abc");
    // a, space, b, tab (four spaces), c; the carriage return takes no room.
    EXPECT_DOUBLE_EQ(label.glyphs()[1].position.x, 12.0);
    EXPECT_DOUBLE_EQ(label.glyphs()[2].position.x, 42.0);
    EXPECT_DOUBLE_EQ(label.size().x, 48.0);
}

TEST_F(LabelTest, InvalidUtf8BecomesReplacementCharacters) {
    // The decoder's cases are its own; here, a broken sequence takes one box like any glyph.
    const char32_t R = REPLACEMENT_CHARACTER;
    // The literal is split because b is a hex digit: joined up, it would be read as part of the
    // \x80 escape. The last two bytes begin a three-byte sequence that never ends, and together
    // give one replacement character.
    Label2D label("L",
                  "a\x80"
                  "b\xE2\x82");
    EXPECT_EQ(code_points(label), (std::u32string{U'a', R, U'b', R}));
    EXPECT_DOUBLE_EQ(label.size().x, 0.6 * Label2D::DEFAULT_FONT_SIZE * 4);
}

TEST_F(LabelTest, LayoutIsRedoneWhenTextSizeOrTheTreeFontChange) {
    const std::shared_ptr<const Font> font = Font::load_default();
    ASSERT_TRUE(font);
    SceneTree tree;
    auto* label = tree.root().emplace_child<Label2D>("L", "iW");
    label->set_font_size(10);
    EXPECT_DOUBLE_EQ(label->size().x, 12.0);

    FontServer& fonts = tree.system<FontServer>();
    // The label has already been measured and is not told of the new font by any call on it, so it
    // has to notice the change when next asked for its size.
    fonts.set_font(font);
    // Measures the text afresh with TextLayout, apart from the label and anything it has kept.
    const auto width = [&](int size, std::string_view text) { return TextLayout(*font, size, text).measure().x; };
    EXPECT_DOUBLE_EQ(label->size().x, width(10, "iW"));
    EXPECT_DOUBLE_EQ(label->glyphs()[1].position.x, font->advance(U'i', 10) + font->kerning(U'i', U'W', 10));
    EXPECT_DOUBLE_EQ(label->size().y, font->line_height(10));

    label->set_font_size(20);
    EXPECT_DOUBLE_EQ(label->size().x, width(20, "iW"));
    label->set_text("WW");
    EXPECT_DOUBLE_EQ(label->size().x, width(20, "WW"));

    // Taken out of the tree, it measures with the stand-in again; so does the tree without a font.
    std::unique_ptr<Node> out = label->parent()->remove_child(label);
    // Two letters at 0.6 * 20 each. The text and size survive the removal; only the source of the
    // metrics changes.
    EXPECT_DOUBLE_EQ(label->size().x, 24.0);
    tree.root().add_child(std::move(out));
    EXPECT_DOUBLE_EQ(label->size().x, width(20, "WW"));
    fonts.set_font(nullptr);
    EXPECT_DOUBLE_EQ(label->size().x, 24.0);
}

// A label keeps its glyph quads from one frame to the next; after any change it must draw just
// as a label made with the new settings does.
TEST_F(LabelTest, AChangedLabelDrawsAsANewLabelMadeThatWay) {
    const std::shared_ptr<const Font> font = Font::load_default();
    const std::shared_ptr<const Font> other = Font::load_default();  // the same face, other atlases
    ASSERT_TRUE(font && other);
    struct Settings {
        const char* change;
        std::string text;
        int size = 20;
        bool markup = false;
        int outline = 0;
        std::shared_ptr<const Font> font;
    };
    // Order matters, since the kept label goes into each step with whatever the previous one left.
    // Most rows alter a single setting, so the trace names the change that was missed. The last
    // row returns to the first settings after a draw without a font.
    const std::vector<Settings> steps = {
        {"first draw", "Wave", 20, false, 0, font},
        {"other letters", "Vast", 20, false, 0, font},
        {"another line", "Vast\nly", 20, false, 0, font},
        {"size", "Vast\nly", 31, false, 0, font},
        {"markup", "[color=#FF0000]Va[/color]st", 31, true, 0, font},
        {"outline", "[color=#FF0000]Va[/color]st", 31, true, 2, font},
        {"font", "[color=#FF0000]Va[/color]st", 31, true, 2, other},
        {"no font", "[color=#FF0000]Va[/color]st", 31, true, 2, nullptr},
        {"font again", "Wave", 20, false, 0, font},
    };
    // The font belongs to the tree and not to the label, so it is set on the tree's FontServer.
    const auto apply = [](SceneTree& tree, Label2D& label, const Settings& s) {
        label.set_markup_enabled(s.markup);
        label.set_text(s.text);
        label.set_font_size(s.size);
        label.set_outline_size(s.outline);
        tree.system<FontServer>().set_font(s.font);
    };
    const auto draw = [](SceneTree& tree) {
        DrawList list;
        DrawListBuilder().build(tree, list);
        return list;
    };
    // Byte for byte; an empty list has no storage to compare.
    const auto same_vertices = [](const DrawList& a, const DrawList& b) {
        return a.vertices.size() == b.vertices.size() &&
               (a.vertices.empty() ||
                std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(DrawVertex)) == 0);
    };
    SceneTree tree;
    // This one label goes through all the steps, while the label it is compared with is made anew
    // in its own tree each time.
    auto* kept = tree.root().emplace_child<Label2D>("L");
    for (const Settings& s : steps) {
        SCOPED_TRACE(s.change);
        apply(tree, *kept, s);
        const DrawList got = draw(tree);
        SceneTree fresh_tree;
        apply(fresh_tree, *fresh_tree.root().emplace_child<Label2D>("L"), s);
        const DrawList want = draw(fresh_tree);
        ASSERT_EQ(got.vertices.size(), want.vertices.size());
        // Without a font a label still has a size, but it draws nothing.
        EXPECT_EQ(got.vertices.empty(), !s.font);
        EXPECT_TRUE(same_vertices(got, want));
        ASSERT_EQ(got.batches.size(), want.batches.size());
        for (std::size_t i = 0; i < got.batches.size(); ++i) {
            // Comparing pointers works because both trees use the same Font object and so the same
            // atlases. In the font step this is what shows that the label has left the old
            // atlases.
            EXPECT_EQ(got.batches[i].texture, want.batches[i].texture);
            EXPECT_EQ(got.batches[i].vertex_count, want.batches[i].vertex_count);
        }
        draw(tree);  // drawn twice, as frames do
        // Later draws with nothing changed must repeat the same bytes, so reusing the kept quads
        // can't alter them.
        EXPECT_TRUE(same_vertices(draw(tree), want));
    }
}

TEST_F(LabelTest, MarkupColoursWithoutShowingItsTagsAndKeepsTheTextAsSet) {
    Label2D label("L", "[color=#FFD65C]01:02");
    // The tag is 15 characters and the time 5, which gives the 20 glyphs expected while markup is
    // off.
    label.set_font_size(20);
    // Off by default: the tags are text like any other.
    EXPECT_EQ(label.glyphs().size(), 20u);
    label.set_markup_enabled(true);
    EXPECT_EQ(label.text(), "[color=#FFD65C]01:02");
    EXPECT_EQ(code_points(label), U"01:02");
    // The tag takes no room either: five glyphs at 12 make 60. It also needs no closing tag to be
    // recognised.
    EXPECT_TRUE(near(label.size(), {60, 24}));
    // A new text is parsed again; unknown tags stay visible.
    label.set_text("[shake]7");
    EXPECT_EQ(code_points(label), U"[shake]7");
    label.set_markup_enabled(false);
    label.set_text("[color=#FF0000]1");
    // With markup off again even a known tag is shown as text.
    EXPECT_EQ(code_points(label), U"[color=#FF0000]1");
}

TEST_F(LabelTest, EmptyTextAndBadSizes) {
    Label2D label;
    EXPECT_TRUE(label.glyphs().empty());
    EXPECT_EQ(label.size(), Vec2{});
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(label.line_count(), 0);
    label.set_font_size(0);
    // Sizes are clamped to the range from 1 to MAX_FONT_SIZE and not ignored, unlike a bad camera
    // zoom, which leaves the old value.
    EXPECT_EQ(label.font_size(), 1);
    label.set_font_size(-20);
    EXPECT_EQ(label.font_size(), 1);
    label.set_font_size(1 << 30);
    EXPECT_EQ(label.font_size(), Label2D::MAX_FONT_SIZE);
    label.set_outline_size(-3);
    EXPECT_EQ(label.outline_size(), 0);
}

}  // namespace
}  // namespace engine
