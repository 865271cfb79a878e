/*
 * Checks UTF-8 decoding, the fixed metrics used while no font is installed, and the quads a label
 * draws with a real font. The installed renderer is shared by the whole process, so the font test
 * installs its own only while it measures and builds, then removes it before checking the results.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/ui/font_text_renderer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_renderer.hpp"

namespace engine {
namespace {

TEST(Utf8, BadBytesBecomeReplacementOneByteAtATime) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // The literal after \xFF is split because b is a hex digit and would otherwise become part of
    // the escape.
    const Case cases[] = {
        {"abc", U"abc"},
        {"h\xC3\xA9", U"h\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_u32(c.in), c.out) << c.in;
        // The round trip starts from the expected text, as replaced bytes cannot be recovered from
        // U+FFFD.
        EXPECT_EQ(utf8_to_u32(u32_to_utf8(c.out)), c.out);
    }
}

TEST(TextRenderer, FixedMetricsMeasureLinesAndWidestLine) {
    const TextRenderer& r = TextRenderer::current();
    EXPECT_EQ(r.measure("", 10), Vec2(0, 0));
    EXPECT_NEAR(r.measure("abcd", 10).x, 24, 1e-9);
    const Vec2 two = r.measure("ab\nabcdef", 10);
    EXPECT_NEAR(two.x, 36, 1e-9);
    EXPECT_NEAR(two.y, 24, 1e-9);
}

// With the real face installed, widgets draw glyphs from its atlases.
TEST(FontTextRenderer, LabelsDrawTexturedGlyphsWhenTheFontIsThere) {
    if (!std::filesystem::exists(Font::default_path())) GTEST_SKIP() << "no default font here";
    auto renderer = FontTextRenderer::load_default();
    ASSERT_TRUE(renderer);
    TextRenderer::install(renderer);
    SceneTree tree;
    auto* label = tree.root().emplace_child<Label>("L", "Hi there");
    label->set_position({10, 20});
    const Vec2 min = label->combined_minimum_size();
    DrawList list;
    DrawListBuilder().build(tree, list);
    // Must come before the checks: a failing ASSERT returns at once and would leave the font
    // installed.
    TextRenderer::install(nullptr);  // back to the fixed metrics for the other tests

    EXPECT_GT(min.x, 0);
    EXPECT_GT(min.y, 0);
    EXPECT_EQ(list.quad_count(), 7u);  // the space gets no quad
    ASSERT_FALSE(list.batches.empty());
    EXPECT_NE(list.batches.front().texture, nullptr);
    for (const DrawVertex& v : list.vertices) EXPECT_GE(v.x, 10.0f);  // placed at the label
}

}  // namespace
}  // namespace engine
