/*
 * Exercises one face end to end: atlas pages and glyph boxes, metrics, kerning, threads, refused
 * files and the hash helper. A size comes from Font::at, which bakes it once and keeps it; glyphs
 * then name an atlas page and a region in it, and the page's pixels exist only after painting.
 * Most tests share one font for the whole run, so sizes baked in one test are still there in the
 * next. Tests that count baked sizes, or care what was asked first, load a font of their own.
 */
#include "engine/render/font.hpp"
#include "engine/render/sha256.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/font_server.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/scene2d/label2d.hpp"
#include "tests/support/temp_dir.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// The static is initialised once, even if threads race here, and the reference stays valid for the
// rest of the run. A failed load is remembered too: the pointer stays null for every later caller.
const std::shared_ptr<const Font>& ui_font() {
    static const std::shared_ptr<const Font> font = Font::load_default();
    return font;
}

class FontTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, which is what lets font()
    // dereference the pointer without a check.
    void SetUp() override { ASSERT_TRUE(ui_font()) << "no UI font at " << Font::default_path(); }
    const Font& font() const { return *ui_font(); }
};

// Gives 95 printable ASCII characters, 96 from the upper half of Latin-1 and the replacement
// character: 192 in all. The control ranges between them are left out.
std::vector<char32_t> required_code_points() {
    std::vector<char32_t> cps;
    for (char32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    cps.push_back(0xFFFD);
    return cps;
}

// The two code points that advance the pen but have no picture. The soft hyphen, 0xAD, is not
// among them, so the atlas test expects ink for it.
bool blank(char32_t cp) {
    return cp == U' ' || cp == 0xA0;
}

TEST_F(FontTest, AtlasCoversRequiredCodePointsWithDistinctInkedRegions) {
    for (int size : {8, 16, 48}) {
        SCOPED_TRACE(size);
        const FontSize& fs = font().at(size);
        ASSERT_FALSE(fs.atlases().empty());
        for (const auto& atlas : fs.atlases()) {
            EXPECT_LE(atlas->width, Font::MAX_ATLAS_SIDE);
            EXPECT_LE(atlas->height, Font::MAX_ATLAS_SIDE);
        }
        // Pushed in atlas order, because a glyph's atlas number is used as an index into this
        // vector. Painting each page once here also avoids painting it again for each glyph.
        std::vector<Texture> pages;  // the atlases paint on demand
        for (const auto& atlas : fs.atlases()) pages.push_back(atlas->painted());
        std::vector<const FontGlyph*> inked;
        for (char32_t cp : required_code_points()) {
            ASSERT_TRUE(fs.covers(cp)) << std::hex << uint32_t(cp);
            const FontGlyph& g = fs.glyph(cp);
            EXPECT_EQ(g.code_point, cp);
            EXPECT_GT(g.advance, 0.0) << std::hex << uint32_t(cp);
            // Blanks must leave the loop here: their atlas is -1, which as a size_t would index
            // far outside the pages.
            if (blank(cp)) {
                EXPECT_EQ(g.atlas, -1);
                continue;
            }
            ASSERT_GE(g.atlas, 0) << std::hex << uint32_t(cp);
            const Texture& t = pages[static_cast<std::size_t>(g.atlas)];
            // These two are fatal because the loops below read every pixel of the region; a box
            // reaching past the page would read outside the texture.
            ASSERT_LE(g.region.end().x, t.width);
            ASSERT_LE(g.region.end().y, t.height);
            // Some coverage inside, all of it white.
            double ink = 0.0;
            // The region's end is exclusive: a box at x 10 with width 5 reads columns 10 to 14.
            for (int y = int(g.region.position.y); y < int(g.region.end().y); ++y)
                for (int x = int(g.region.position.x); x < int(g.region.end().x); ++x) {
                    const Color c = t.pixel(x, y);
                    ink += c.a;
                    EXPECT_EQ(c.r, 1.0);
                }
            EXPECT_GT(ink, 0.0) << std::hex << uint32_t(cp);
            inked.push_back(&g);
        }
        // Compares each pair on the same page once, up to 190 * 189 / 2 = 17955 pairs a size.
        // Touching edges count as apart: a box ending at x 5 and one starting at x 5 share no
        // pixel. Two code points given the same region would fail here as well.
        for (std::size_t a = 0; a < inked.size(); ++a)
            for (std::size_t b = a + 1; b < inked.size(); ++b) {
                if (inked[a]->atlas != inked[b]->atlas) continue;
                const Rect2 ra = inked[a]->region, rb = inked[b]->region;
                const bool apart = ra.end().x <= rb.position.x || rb.end().x <= ra.position.x ||
                                   ra.end().y <= rb.position.y || rb.end().y <= ra.position.y;
                EXPECT_TRUE(apart) << std::hex << uint32_t(inked[a]->code_point) << " overlaps "
                                   << uint32_t(inked[b]->code_point);
            }
    }
}

TEST_F(FontTest, UncoveredCodePointsDrawAsReplacement) {
    const FontSize& fs = font().at(20);
    // A Chinese character, an emoji outside the 16-bit range and a control code. covers() tells
    // the truth about the face while glyph() still returns something drawable, so callers need no
    // check before drawing.
    for (char32_t cp : {char32_t(0x4E2D), char32_t(0x1F600), char32_t(0x0007)}) {
        EXPECT_FALSE(fs.covers(cp));
        EXPECT_EQ(fs.glyph(cp).code_point, FontSize::REPLACEMENT);
    }
    EXPECT_TRUE(fs.covers(0x2026));  // ellipsis, common in translations
}

TEST_F(FontTest, GlyphsAndLinesGrowWithSize) {
    // Starting from zero makes the first size prove that its values are positive; each later one
    // must beat the size before it strictly.
    double last_height = 0.0, last_advance = 0.0, last_line = 0.0;
    for (int size : {8, 12, 16, 24, 32, 64, 128}) {
        SCOPED_TRACE(size);
        const FontSize& fs = font().at(size);
        const FontGlyph& w = fs.glyph(U'W');
        EXPECT_GT(w.size.y, last_height);
        EXPECT_GT(w.advance, last_advance);
        EXPECT_GT(fs.line_height(), last_line);
        // Cap height of a Latin face is about 0.73 em; a line a little more than one em.
        EXPECT_NEAR(w.size.y, 0.73 * size, 0.06 * size + 1.0);
        EXPECT_GT(fs.line_height(), 1.0 * size);
        EXPECT_LT(fs.line_height(), 1.4 * size);
        EXPECT_GT(fs.ascent(), 0.6 * size);
        // A capital sits on the baseline: its box ends there, starting one cap height above.
        EXPECT_NEAR(w.bearing.y + w.size.y, 0.0, 1.0);
        last_height = w.size.y;
        last_advance = w.advance;
        last_line = fs.line_height();
    }
}

TEST_F(FontTest, WideAndNarrowLettersDiffer) {
    for (int size : {10, 32}) {
        const FontSize& fs = font().at(size);
        // Ratios instead of pixel counts, so the same bounds serve both sizes; a face with equal
        // widths would fail them.
        EXPECT_GT(fs.glyph(U'W').advance, 2.5 * fs.glyph(U'i').advance) << size;
        EXPECT_GT(fs.glyph(U'W').size.x, 3.0 * fs.glyph(U'i').size.x) << size;
    }
}

TEST_F(FontTest, KerningTightensKnownPairsAndLayoutUsesIt) {
    const FontSize& fs = font().at(32);
    // Kerning is in pixels at this size and negative when the pair moves closer. A pair without an
    // entry, or with an uncovered code point, gives exactly zero.
    EXPECT_LT(fs.kerning(U'A', U'V'), -0.5);
    EXPECT_LT(fs.kerning(U'T', U'o'), -0.5);
    EXPECT_EQ(fs.kerning(U'o', U'o'), 0.0);
    EXPECT_EQ(fs.kerning(U'A', 0x4E2D), 0.0);
    const double plain = fs.glyph(U'A').advance + fs.glyph(U'V').advance;
    // Two glyphs have one gap, so the line's width is both advances plus that single kerning
    // value.
    EXPECT_NEAR(TextLayout(font(), 32, "AV").measure().x, plain + fs.kerning(U'A', U'V'), 1e-9);
}

// Kerning is kept per pair once asked: whichever order pairs are first asked in, on whichever
// thread and at whichever size, each gives what a font asked nothing before gives.
TEST(FontKerning, EachPairKeepsItsOwnValueWhateverWasAskedFirst) {
    const std::u32string letters = U"AVTWYLoeayv.,'\"f-ÀÑ\uFFFD";
    // Asks for all 400 pairs of the 20 letters by rows or by columns, but stores each answer at
    // left * 20 + right. Pair (0, 1) lands in out[1] either way, so tables filled in different
    // orders compare directly.
    const auto table = [&](const Font& font, int size, bool by_columns) {
        std::vector<double> out(letters.size() * letters.size());
        for (std::size_t i = 0; i < letters.size(); ++i)
            for (std::size_t j = 0; j < letters.size(); ++j) {
                const std::size_t l = by_columns ? j : i, r = by_columns ? i : j;
                out[l * letters.size() + r] = font.at(size).kerning(letters[l], letters[r]);
            }
        return out;
    };
    const auto fresh = Font::load_default();
    ASSERT_TRUE(fresh);
    const std::vector<double> want = table(*fresh, 32, false);
    EXPECT_EQ(table(*fresh, 32, false), want);  // asked again

    const auto other = Font::load_default();
    (void)table(*other, 16, true);  // another size first, pairs the other way round
    EXPECT_EQ(table(*other, 32, true), want);

    // Both threads query one font in opposite orders, so they meet on pairs the other may be
    // storing. Each writes its own vector, and the joins must come before either is read.
    const auto shared = Font::load_default();
    std::vector<double> a, b;
    std::thread first([&] { a = table(*shared, 32, false); });
    std::thread second([&] { b = table(*shared, 32, true); });
    first.join();
    second.join();
    EXPECT_EQ(a, want);
    EXPECT_EQ(b, want);

    // Order matters within a pair.
    const FontSize& fs = fresh->at(32);
    EXPECT_LT(fs.kerning(U'T', U'o'), -0.5);
    EXPECT_EQ(fs.kerning(U'o', U'T'), 0.0);
}

TEST_F(FontTest, SpanishTextIsFullyCovered) {
    const std::string text = "¡Hola, señor! ¿Qué pasó? áéíóú ÁÉÍÓÚ üÜ ñÑ ºª «»";
    const TextLayout layout(font(), 18, text);
    // A character missing from the face still yields a quad, but one carrying the replacement's
    // code point, so looking at the quads is enough to find gaps.
    const std::vector<GlyphQuad> quads = glyph_quads(font(), layout);
    ASSERT_FALSE(quads.empty());
    for (const GlyphQuad& q : quads) EXPECT_NE(q.code_point, FontSize::REPLACEMENT);
    EXPECT_GT(layout.measure().x, 0.0);
}

TEST_F(FontTest, SizesAreBakedOnceAndClamped) {
    const FontSize& a = font().at(21);
    // Compares addresses, not values: a second request must return the very same object, so
    // references held by callers stay good.
    EXPECT_EQ(&font().at(21), &a);
    EXPECT_EQ(font().at(0).size(), Font::MIN_SIZE);
    EXPECT_EQ(font().at(-7).size(), Font::MIN_SIZE);
    EXPECT_EQ(font().at(1 << 30).size(), Font::MAX_SIZE);
}

TEST_F(FontTest, HugeSizesShareTheLargestAtlasScaledUp) {
    const FontSize& base = font().at(Font::MAX_BAKED_SIZE);
    // Four times the largest baked size is scaled, not baked. The pages are the same objects and
    // regions stay in atlas pixels, while everything measured on screen is multiplied by 4. The
    // factor holds only while this size is not cut down by MAX_SIZE.
    const FontSize& huge = font().at(4 * Font::MAX_BAKED_SIZE);
    EXPECT_EQ(huge.baked_size(), Font::MAX_BAKED_SIZE);
    ASSERT_EQ(huge.atlases().size(), base.atlases().size());
    EXPECT_EQ(huge.atlases()[0], base.atlases()[0]);
    const FontGlyph& g = huge.glyph(U'g');
    EXPECT_DOUBLE_EQ(g.size.x, 4 * base.glyph(U'g').size.x);
    EXPECT_DOUBLE_EQ(g.advance, 4 * base.glyph(U'g').advance);
    EXPECT_EQ(g.region, base.glyph(U'g').region);
    EXPECT_NEAR(huge.kerning(U'A', U'V'), 4 * base.kerning(U'A', U'V'), 1e-6);
    EXPECT_NEAR(huge.line_height(), 4 * base.line_height(), 1e-6);
}

// A loader thread bakes, the main thread reads what it left.
TEST(FontThreads, SizesBakedOnAnotherThreadAreUsableAfterwards) {
    const auto font = Font::load_default();
    ASSERT_TRUE(font);
    const FontSize* baked = nullptr;
    // Both threads may ask for size 30 at once, and only one result may survive. The pointer is
    // written on the loader thread, so it is read only after the join.
    std::thread loader([&] { baked = &font->at(30); });
    std::thread other([&] {
        (void)font->at(30);
        (void)font->at(31);
    });
    loader.join();
    other.join();
    EXPECT_EQ(&font->at(30), baked);
    // Three requests, two distinct sizes: 30 counts once whichever thread baked it.
    EXPECT_EQ(font->baked_size_count(), 2u);
    EXPECT_TRUE(baked->covers(U'ñ'));
}

TEST(FontLoad, BadFilesGiveNullAndAConsoleLine) {
    testing_support::TempDir dir;
    std::ifstream in(Font::default_path(), std::ios::binary);
    const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the byte edits and the 2000-byte cut below, which need a file longer than that.
    ASSERT_GT(real.size(), 4096u);
    std::string lying_directory = real;
    // The header takes 12 bytes, and a table's record has its big-endian offset 8 bytes in.
    // Setting the top byte to 0x7F puts the table at 2130706432 or later.
    lying_directory[12 + 8] = char(0x7F);  // first table said to start far past the end
    dir.write("garbage.ttf", "this is not a font at all, just some words");
    dir.write("empty.ttf", "");
    dir.write("truncated.ttf", real.substr(0, 2000));
    dir.write("lying.ttf", lying_directory);
    for (const char* name : {"missing.ttf", "garbage.ttf", "empty.ttf", "truncated.ttf", "lying.ttf"}) {
        SCOPED_TRACE(name);
        // A new capture for each file, so the single expected line can only come from this load.
        ConsoleCapture console;
        EXPECT_EQ(Font::load(dir / name), nullptr);
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_NE(console.lines()[0].find(name), std::string::npos) << console.lines()[0];
    }
    // The untouched bytes under another name must load, which shows the refusals above depend on
    // content and not on the path.
    dir.write("copy.ttf", real);
    EXPECT_TRUE(Font::load(dir / "copy.ttf"));

    // Glyph data damaged behind an intact table directory: the rasteriser would read out of
    // bounds, so a face that is not the bundled one is refused before it sees the bytes.
    std::string damaged = real;
    // XOR with a nonzero value is certain to change the byte, and the length stays as it was.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    dir.write("damaged.ttf", damaged);
    // This capture lives to the end of the test, so the count of "Font: " lines runs on: one here,
    // two after the swapped file.
    ConsoleCapture console;
    EXPECT_EQ(Font::load(dir / "damaged.ttf"), nullptr);
    EXPECT_EQ(console.matching("Font: ").size(), 1u);

    // A file checked and then replaced is read and checked again, not loaded from the old check.
    dir.write("swapped.ttf", real);
    ASSERT_TRUE(Font::is_bundled_file(dir / "swapped.ttf"));
    dir.write("swapped.ttf", damaged);
    // Both contents have the same length, and two quick writes can share a timestamp. Moving the
    // time forward two seconds makes the replacement show in the file's metadata.
    std::filesystem::last_write_time(dir / "swapped.ttf",
                                     std::filesystem::last_write_time(dir / "swapped.ttf") + std::chrono::seconds(2));
    EXPECT_EQ(Font::load(dir / "swapped.ttf"), nullptr);
    EXPECT_EQ(console.matching("Font: ").size(), 2u);
    ASSERT_TRUE(Font::is_bundled_file(dir / "copy.ttf"));
    EXPECT_TRUE(Font::load(dir / "copy.ttf"));
}

TEST(FontLoad, Sha256OfKnownTexts) {
    const auto hex = [](const std::string& s) { return sha256_hex(std::vector<uint8_t>(s.begin(), s.end())); };
    // The lengths exercise padding: nothing at all, a few bytes within one block, and 1000 bytes,
    // which fill 15 blocks of 64 and leave 40 over.
    EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST_F(FontTest, TheFontIsTheMetricsLabelsMeasureWith) {
    const FontMetrics& metrics = font();
    EXPECT_EQ(metrics.advance(U'W', 16), font().at(16).glyph(U'W').advance);
    EXPECT_EQ(metrics.line_height(16), font().at(16).line_height());
    EXPECT_EQ(metrics.ascent(16), font().at(16).ascent());
    EXPECT_EQ(metrics.kerning(U'A', U'V', 32), font().at(32).kerning(U'A', U'V'));
    EXPECT_EQ(StandInMetrics().advance(U'W', 10), StandInMetrics::ADVANCE_EM * 10);

    // Labels in a tree measure with the tree's font.
    SceneTree tree;
    // Three letters against three: metrics with one width for all letters would make the labels
    // equal, so the ratio below shows that the real face was used.
    tree.system<FontServer>().set_font(ui_font());
    auto* wide = tree.root().emplace_child<Label2D>("Wide", "WWW");
    auto* narrow = tree.root().emplace_child<Label2D>("Narrow", "iii");
    EXPECT_GT(wide->size().x, 2.5 * narrow->size().x);
}

// A drawn size's pixels live on the GPU only: its pages hold none and paint the same each time
// an upload asks (again after an eviction or a lost context).
TEST_F(FontTest, AtlasPagesPaintOnDemandTheSameEachTime) {
    for (int size : {12, 48, 128}) {
        for (const auto& page : font().at(size).atlases()) {
            EXPECT_TRUE(page->rgba.empty()) << size;
            ASSERT_TRUE(page->paint) << size;
            const std::vector<uint8_t> first = page->paint();
            // The page holds no pixels, yet byte_count() must already tell how many bytes a paint
            // will produce.
            EXPECT_EQ(first.size(), page->byte_count()) << size;
            EXPECT_EQ(page->paint(), first) << size;
            EXPECT_EQ(page->painted().rgba, first) << size;
        }
    }
}

// Writes each size's first atlas where the build lives, to look at, and reports page sizes.
TEST_F(FontTest, AtlasesArePackedTightlyAndSavedForInspection) {
    for (int size : {8, 12, 16, 24, 32, 48, 64, 96, 128}) {
        const FontSize& fs = font().at(size);
        // Ink here means the glyphs' whole rectangles, not their covered pixels, so the ratio
        // measures packing and not how dark the letters are.
        double ink_area = 0.0, page_area = 0.0;
        for (char32_t cp : fs.covered_code_points())
            ink_area += fs.glyph(cp).region.size.x * fs.glyph(cp).region.size.y;
        std::string pages;
        for (const auto& a : fs.atlases()) {
            page_area += double(a->width) * a->height;
            pages += " " + std::to_string(a->width) + "x" + std::to_string(a->height);
        }
        std::cout << "size " << size << ":" << pages << "  fill " << int(100 * ink_area / page_area) << "%\n";
        // Shelves and power-of-two sides waste some room, never most of it.
        EXPECT_GT(ink_area / page_area, 0.6) << size;
    }
    const Texture atlas = font().at(32).atlases()[0]->painted();
    std::vector<uint8_t> grey(atlas.rgba.size() / 4);
    // Every atlas pixel is white and the shape is in alpha, so only each fourth byte is kept:
    // pixel 2 comes from byte 11.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = atlas.rgba[i * 4 + 3];
    const std::string out = std::string(LK_TEST_OUTPUT_DIR) + "/font_atlas_32.png";
    // With one byte a pixel, the row stride equals the width.
    EXPECT_TRUE(stbi_write_png(out.c_str(), atlas.width, atlas.height, 1, grey.data(), atlas.width));
}

}  // namespace
}  // namespace engine
