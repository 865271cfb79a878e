/*
 * Checks how labels turn text into lines, rectangles and drawn quads, covering markup tags, theme
 * lookup, wrapping and alignment, and how a style box draws its frame. Layout tests query a label
 * directly without a tree, while drawing tests build a draw list from a scene tree or canvas and
 * inspect its vertices. Those rely on each quad taking six consecutive vertices and on glyph quads
 * coming out in text order. Except where a real font is loaded, the expected numbers come from
 * fixed glyph metrics.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font.hpp"
#include "engine/render/font_server.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/theme.hpp"

namespace engine {
namespace {

using Rgb = std::tuple<int, int, int>;

// Colours of the quads in the frame, in drawing order, each as 0-255 components.
std::vector<Rgb> quad_colours(SceneTree& tree) {
    DrawList list;
    DrawListBuilder().build(tree, list);
    std::vector<Rgb> out;
    // Stepping by six visits the first vertex of each quad, whose colour stands for the whole
    // quad.
    for (std::size_t i = 0; i < list.vertices.size(); i += 6) {
        const DrawVertex& v = list.vertices[i];
        // Rounding rather than truncating recovers the original byte, since a component such as
        // 92/255 may come back slightly below 92 once scaled.
        out.emplace_back(int(std::lround(v.r * 255)), int(std::lround(v.g * 255)), int(std::lround(v.b * 255)));
    }
    return out;
}

TEST(RichTextLabel, ShowsTextWithoutKnownTagsAndUnknownOnesAsWritten) {
    struct Case {
        const char *markup, *shown;
    };
    // A tag counts as known only if its name, value and parameters are all understood; otherwise
    // its characters stay in the text. An opening tag needs no closing one, as the first two rows
    // show.
    const Case cases[] = {
        {"[color=#FFD65C]01:30", "01:30"},
        {"[wave amp=100 freq=4][color=#FF0000]-250", "-250"},
        {"a[color=#FF0000]b[/color]c", "abc"},
        {"[b]bold[/b]", "[b]bold[/b]"},
        {"[color=nope]x", "[color=nope]x"},
        {"[wave speed=3]x", "[wave speed=3]x"},
        {"[/color]x", "[/color]x"},  // nothing to close
        {"50[%", "50[%"},
    };
    for (const Case& c : cases) {
        RichTextLabel label("L", c.markup);
        EXPECT_EQ(label.parsed_text(), c.shown) << c.markup;
    }
}

TEST(RichTextLabel, ColourSpansDriveVertexColours) {
    SceneTree tree;
    auto* label = tree.root().emplace_child<RichTextLabel>("Score", "ab[color=#FF0000]cd[/color]e[color=#FFD65C]f");
    label->set_size({400, 40});
    const Rgb white{255, 255, 255}, red{255, 0, 0}, gold{255, 214, 92};
    // The fixed-metric text renderer draws one block per visible glyph.
    EXPECT_EQ(quad_colours(tree), (std::vector<Rgb>{white, white, red, red, white, gold}));
}

TEST(RichTextLabel, WaveMovesGlyphsOverTimeAndPlainTextStaysPut) {
    SceneTree tree;
    auto* label = tree.root().emplace_child<RichTextLabel>("Pop", "a[wave amp=100 freq=4]bc[/wave]d");
    label->set_size({400, 40});
    auto ys = [&] {
        DrawList list;
        DrawListBuilder().build(tree, list);
        std::vector<float> out;
        // Keeps one y per glyph, so an index here is also the glyph's index in "abcd".
        for (std::size_t i = 0; i < list.vertices.size(); i += 6) out.push_back(list.vertices[i].y);
        return out;
    };
    const auto before = ys();
    // Advancing the tree's time moves the wave; building the draw list alone does not step the
    // tree.
    tree.step(0.2);
    const auto after = ys();
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    // Glyphs 0 and 3 are "a" and "d", outside the wave span, so exact equality is expected.
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[3], after[3]);
    EXPECT_NE(before[1], after[1]);
    EXPECT_NE(before[2], after[2]);
}

TEST(Label, VariationLooksUpItsOwnItemsThenBase) {
    Theme theme;
    theme.set_color("Label", "font_color", html_color("#FFFFFF"));
    theme.set_font_size("Label", "font_size", 20);
    theme.set_type_variation("KeyLabel", "Label");
    theme.set_color("KeyLabel", "font_color", html_color("#FFD65C"));
    Label label("K", "S");
    // The label gets a copy of the theme, so later edits to the local one would not reach it.
    label.set_theme(std::make_shared<Theme>(theme));
    label.set_theme_type_variation("KeyLabel");
    EXPECT_EQ(label.font_color(), html_color("#FFD65C"));
    EXPECT_EQ(label.font_size(), 20);                   // from the base type
    label.set_theme_type_variation("NoSuchVariation");  // unknown: plain Label look
    EXPECT_EQ(label.font_color(), html_color("#FFFFFF"));
}

TEST(Label, AutowrapBreaksAtSpacesAndSplitsLongWords) {
    Label label("L", "one two three abcdefghij");
    label.set_font_size_override(10);  // 6 px per glyph
    label.set_autowrap(true);
    label.set_size({48, 0});  // 8 glyphs per line
    // "one two" takes 7 of the 8 places and adding " three" would need 13, so the line breaks at
    // the space, which is dropped. The ten-letter word fits on no line and is cut after 8 glyphs.
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"one two", "three", "abcdefgh", "ij"}));
    // Height follows the wrapped line count: four lines of 12 px each at font size 10.
    EXPECT_NEAR(label.combined_minimum_size().y, 4 * 12, 1e-9);
    label.set_autowrap(false);
    EXPECT_EQ(label.lines().size(), 1u);
}

// Where the text lies in a label larger than it, as the aligned lines are drawn.
TEST(Label, TextRectFollowsTheAlignmentInsideALargerBox) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        Rect2 expected;
    };
    // "abcd" at size 10 is 24 by 12 in the stand-in metrics; two lines are 24 by 24.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, {{0, 0}, {24, 12}}},
        {HorizontalAlignment::Center, VerticalAlignment::Center, {{38, 14}, {24, 12}}},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, {{76, 28}, {24, 12}}},
    };
    for (const Case& c : cases) {
        Label label("L", "abcd");
        label.set_font_size_override(10);
        label.set_horizontal_alignment(c.h);
        label.set_vertical_alignment(c.v);
        label.set_size({100, 40});
        // The free space is 100 - 24 = 76 by 40 - 12 = 28. Centring takes half of each, giving
        // (38, 14), and right with bottom takes all of it, giving (76, 28).
        EXPECT_EQ(label.text_rect(), c.expected) << int(c.h) << " " << int(c.v);
    }
    Label two("L", "ab\nabcd");
    two.set_font_size_override(10);
    two.set_horizontal_alignment(HorizontalAlignment::Center);
    two.set_size({100, 40});
    EXPECT_EQ(two.text_rect(), (Rect2{{38, 0}, {24, 24}})) << "the widest line sets the width";
    Label empty("L", "");
    empty.set_size({100, 40});
    // Only the size is checked: empty text covers no area, whatever the size of the label.
    EXPECT_EQ(empty.text_rect().size, (Vec2{0, 0}));

    RichTextLabel rich("R", "[color=#FF0000]ab[/color]cd");
    rich.set_font_size_override(10);
    rich.set_horizontal_alignment(HorizontalAlignment::Center);
    rich.set_size({100, 40});
    // Four visible glyphs of 6 px make 24, so the left edge is (100 - 24) / 2 = 38, the same as
    // for a plain label.
    EXPECT_EQ(rich.text_rect(), (Rect2{{38, 0}, {24, 12}})) << "tags take no room";
}

// With the tree's face set, labels draw glyphs from its atlases.
TEST(Label, DrawsTexturedGlyphsWhenTheTreeHasAFont) {
    if (!std::filesystem::exists(Font::default_path())) GTEST_SKIP() << "no default font here";
    SceneTree tree;
    // The face belongs to this tree's font server, so it is set before the label is measured and
    // drawn.
    tree.system<FontServer>().set_font(Font::load_default());
    auto* label = tree.root().emplace_child<Label>("L", "Hi there");
    label->set_position({10, 20});
    const Vec2 min = label->combined_minimum_size();
    DrawList list;
    DrawListBuilder().build(tree, list);

    EXPECT_GT(min.x, 0);
    EXPECT_GT(min.y, 0);
    EXPECT_EQ(list.quad_count(), 7u);  // the space gets no quad
    ASSERT_FALSE(list.batches.empty());
    // A texture on the batch shows that glyphs come from an atlas instead of the plain blocks used
    // without a font.
    EXPECT_NE(list.batches.front().texture, nullptr);
    for (const DrawVertex& v : list.vertices) EXPECT_GE(v.x, 10.0f);  // placed at the label
}

TEST(StyleBox, SteppedCornersStayInsideTheRect) {
    DrawList list;
    Canvas canvas(list);
    StyleBox box;
    box.background = html_color("#141B33");
    box.border = html_color("#FFD65C");
    box.border_width = 2;
    box.corner_radius = 4;
    box.draw(canvas, {{10, 10}, {100, 40}});
    ASSERT_FALSE(list.vertices.empty());
    // The box starts at (10, 10) and measures 100 by 40, so its far edges are x = 110 and y = 50;
    // border and corner steps must stay within them.
    for (const DrawVertex& v : list.vertices) {
        EXPECT_GE(v.x, 10);
        EXPECT_LE(v.x, 110);
        EXPECT_GE(v.y, 10);
        EXPECT_LE(v.y, 50);
    }
    // The very corner pixel is left empty.
    for (std::size_t i = 0; i < list.vertices.size(); i += 6) {
        const DrawVertex& a = list.vertices[i];
        const DrawVertex& c = list.vertices[i + 2];
        // Vertices 0 and 2 of a quad are taken as its top-left and bottom-right corners. A quad
        // starting at or before (10, 10) and reaching (11, 11) would cover the corner pixel, which
        // the rounding must leave open.
        EXPECT_FALSE(a.x <= 10 && a.y <= 10 && c.x >= 11 && c.y >= 11);
    }
}

}  // namespace
}  // namespace engine
