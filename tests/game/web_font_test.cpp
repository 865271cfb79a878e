// The browser's face is cut to the game's characters at build time: every character a text can
// show must survive the cut, drawn and spaced exactly as by the full face.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/utf8.hpp"
#include "engine/render/font.hpp"
#include "game/ui/caption_translations.hpp"
#include "game/ui/translations.hpp"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace game {
namespace {

// A font file in memory with stb_truetype's view of it. `info` points into `data`, so the buffer
// must stay in place as long as `info` is used; a copied Face would still point into the
// original's buffer.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    explicit Face(const char* path) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
        // A file that is absent or cannot be read leaves `data` empty. That is tested first,
        // because both stb calls read the buffer.
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
    bool ok = false;
    // Returns 0 when the face has no glyph for the character, which is why the tests compare with
    // 0.
    int glyph(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); }
};

// Loaded at the first call and kept until the program ends, so the tests share one parsed face.
const Face& full_face() {
    static const Face face(LK_FULL_FONT_FILE);
    return face;
}
const Face& web_face() {
    static const Face face(LK_WEB_FONT_FILE);
    return face;
}

// Every character the cut face maps, in code point order.
std::vector<char32_t> web_characters() {
    std::vector<char32_t> cps;
    // Covers U+0001 to U+FFFF; a character above that range would not be compared by the drawing
    // test.
    for (char32_t cp = 1; cp < 0x10000; ++cp)
        if (web_face().glyph(cp)) cps.push_back(cp);
    return cps;
}

class WebFont : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `info`
        // without checking `ok` again.
        ASSERT_TRUE(full_face().ok) << LK_FULL_FONT_FILE;
        ASSERT_TRUE(web_face().ok) << LK_WEB_FONT_FILE;
    }
};

TEST_F(WebFont, CarriesEveryCharacterOfEveryTextAndWhatCanBeTyped) {
    const std::pair<const char*, const TranslationTable*> tables[] = {
        {"english", &english_translations()},
        {"spanish", &spanish_translations()},
        {"english captions", &english_captions()},
        {"spanish captions", &spanish_captions()},
    };
    for (const auto& [name, table] : tables) {
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(table->empty()) << name;
        for (const auto& [key, text] : *table)
            for (char32_t cp : engine::utf8_decode(text)) {
                if (cp < 0x20) continue;  // line breaks and tabs are layout, not glyphs
                EXPECT_NE(web_face().glyph(cp), 0) << name << " " << key << ": U+" << std::hex << int(cp);
            }
    }
    // Every character the engine gives a size of the full face (typed values, key names).
    const auto full = engine::Font::load_default();
    ASSERT_TRUE(full);
    for (char32_t cp : full->at(16).covered_code_points())
        EXPECT_NE(web_face().glyph(cp), 0) << "U+" << std::hex << int(cp);
    EXPECT_NE(web_face().glyph(0xFFFD), 0) << "what an unknown character draws as";
    EXPECT_EQ(web_face().glyph(0x416), 0) << "the cut keeps only what the game shows (Cyrillic Zhe)";
}

TEST_F(WebFont, DrawsAndSpacesItsCharactersAsTheFullFace) {
    const auto cps = web_characters();
    const Face& full = full_face();
    const Face& web = web_face();
    // In each of these pairs, index 0 is the full face and index 1 the cut one.
    int ascent[2], descent[2], gap[2];
    stbtt_GetFontVMetrics(&full.info, &ascent[0], &descent[0], &gap[0]);
    stbtt_GetFontVMetrics(&web.info, &ascent[1], &descent[1], &gap[1]);
    EXPECT_EQ(ascent[0], ascent[1]);
    EXPECT_EQ(descent[0], descent[1]);
    EXPECT_EQ(gap[0], gap[1]);
    // The scale comes from the full face and is used for both, so a cut face with other units per
    // em would draw at another size and fail.
    const float scale = stbtt_ScaleForMappingEmToPixels(&full.info, 27.0f);
    for (char32_t cp : cps) {
        int adv[2], lsb[2];
        // Advance and left bearing are in unscaled font units, so the comparison is exact and free
        // of rounding.
        stbtt_GetCodepointHMetrics(&full.info, static_cast<int>(cp), &adv[0], &lsb[0]);
        stbtt_GetCodepointHMetrics(&web.info, static_cast<int>(cp), &adv[1], &lsb[1]);
        EXPECT_EQ(adv[0], adv[1]) << std::hex << int(cp);
        EXPECT_EQ(lsb[0], lsb[1]) << std::hex << int(cp);
        int w[2] = {}, h[2] = {}, x[2] = {}, y[2] = {};
        unsigned char* a =
            stbtt_GetCodepointBitmap(&full.info, scale, scale, static_cast<int>(cp), &w[0], &h[0], &x[0], &y[0]);
        unsigned char* b =
            stbtt_GetCodepointBitmap(&web.info, scale, scale, static_cast<int>(cp), &w[1], &h[1], &x[1], &y[1]);
        // Fatal on purpose: the byte comparison below takes its length from the first bitmap, so
        // the second must have the same size.
        ASSERT_EQ(std::vector<int>({w[0], h[0], x[0], y[0]}), std::vector<int>({w[1], h[1], x[1], y[1]}))
            << std::hex << int(cp);
        const std::size_t n = static_cast<std::size_t>(w[0]) * static_cast<std::size_t>(h[0]);
        // A character without an outline, such as the space, has a 0 by 0 bitmap and no pixels to
        // compare.
        EXPECT_TRUE(n == 0 || std::equal(a, a + n, b)) << "outline of U+" << std::hex << int(cp);
        stbtt_FreeBitmap(a, nullptr);
        stbtt_FreeBitmap(b, nullptr);
    }
    int kerned = 0;
    // Kerning depends on order, so "AV" and "VA" are separate pairs; 200 characters would give 200
    // * 200 = 40000 comparisons.
    for (char32_t left : cps)
        for (char32_t right : cps) {
            const int k = stbtt_GetCodepointKernAdvance(&full.info, static_cast<int>(left), static_cast<int>(right));
            // Adds 1 for a pair with any kerning, whatever its sign or size.
            kerned += k != 0;
            EXPECT_EQ(stbtt_GetCodepointKernAdvance(&web.info, static_cast<int>(left), static_cast<int>(right)), k)
                << std::hex << int(left) << " " << int(right);
        }
    EXPECT_GT(kerned, 100) << "the full face kerns these pairs, so the comparison means something";
}

}  // namespace
}  // namespace game
