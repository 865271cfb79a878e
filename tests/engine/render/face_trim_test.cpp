/*
 * Checks that trim_face cuts a font down to chosen glyphs without changing how those glyphs look,
 * space or kern. The fixture loads the default face, turns the kept characters into glyph numbers
 * and cuts once per test. One test parses the whole and the cut bytes with stb_truetype and
 * compares them glyph by glyph. The other feeds in damaged copies of the face and expects
 * inconsistent tables to come back as they went in.
 */
#include "engine/render/face_trim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/font.hpp"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

// A file that cannot be opened gives an empty vector, which Face turns into ok == false, so SetUp
// stops the test there.
std::vector<uint8_t> ui_face() {
    std::ifstream in(Font::default_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// stb_truetype keeps a raw pointer into the bytes, so the vector must outlive the Face and must
// not be resized. The empty check comes first because stbtt_InitFont takes no length and would
// read a header that is not there.
struct Face {
    const std::vector<uint8_t>& data;
    stbtt_fontinfo info{};
    bool ok = false;
    explicit Face(const std::vector<uint8_t>& d) : data(d) { ok = !d.empty() && stbtt_InitFont(&info, d.data(), 0); }
};

// Printable ASCII and Latin-1: plain glyphs and composites (the accented letters).
std::vector<char32_t> kept_code_points() {
    std::vector<char32_t> cps;
    for (char32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    return cps;
}

class FaceTrim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(whole.ok) << Font::default_path();
        for (char32_t cp : kept_code_points()) ids.push_back(stbtt_FindGlyphIndex(&whole.info, static_cast<int>(cp)));
        cut_bytes = trim_face(bytes, ids);
    }
    // Declared before whole, which parses these bytes while the fixture is being constructed.
    std::vector<uint8_t> bytes = ui_face();
    Face whole{bytes};
    // Runs parallel to kept_code_points(): ids[i] is the glyph of the i-th character, or 0 where
    // the face lacks it.
    std::vector<int> ids;
    std::vector<uint8_t> cut_bytes;
};

TEST_F(FaceTrim, KeptGlyphsDrawSpaceAndKernAsInTheWholeFace) {
    Face trimmed(cut_bytes);
    ASSERT_TRUE(trimmed.ok);
    EXPECT_LT(cut_bytes.size() * 3, bytes.size()) << "the outlines of the other glyphs are gone";
    const float scale = stbtt_ScaleForMappingEmToPixels(&whole.info, 23.0f);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int g = ids[i];
        // The same number must come back, so the cut may not renumber glyphs.
        EXPECT_EQ(stbtt_FindGlyphIndex(&trimmed.info, static_cast<int>(kept_code_points()[i])), g);
        int a[2], l[2];
        stbtt_GetGlyphHMetrics(&whole.info, g, &a[0], &l[0]);
        stbtt_GetGlyphHMetrics(&trimmed.info, g, &a[1], &l[1]);
        EXPECT_EQ(a[0], a[1]);
        EXPECT_EQ(l[0], l[1]);
        int w[2] = {}, h[2] = {}, x[2] = {}, y[2] = {};
        unsigned char* p = stbtt_GetGlyphBitmap(&whole.info, scale, scale, g, &w[0], &h[0], &x[0], &y[0]);
        unsigned char* q = stbtt_GetGlyphBitmap(&trimmed.info, scale, scale, g, &w[1], &h[1], &x[1], &y[1]);
        // Stops on a size mismatch, since the pixel comparison below reads as many bytes from q as
        // from p. Blank glyphs such as the space have no pixels, hence the n == 0 case.
        ASSERT_EQ(std::vector<int>({w[0], h[0], x[0], y[0]}), std::vector<int>({w[1], h[1], x[1], y[1]})) << g;
        const std::size_t n = static_cast<std::size_t>(w[0]) * static_cast<std::size_t>(h[0]);
        EXPECT_TRUE(n == 0 || std::equal(p, p + n, q)) << "outline of glyph " << g;
        stbtt_FreeBitmap(p, nullptr);
        stbtt_FreeBitmap(q, nullptr);
    }
    int kerned = 0;
    for (int left : ids)
        for (int right : ids) {
            const int k = stbtt_GetGlyphKernAdvance(&whole.info, left, right);
            kerned += k != 0;
            EXPECT_EQ(stbtt_GetGlyphKernAdvance(&trimmed.info, left, right), k) << left << " " << right;
        }
    // Keeps the pair loop from passing merely by comparing zeros with zeros.
    EXPECT_GT(kerned, 100);
    // A glyph not asked for keeps its place and spacing but has no outline.
    const int zhe = stbtt_FindGlyphIndex(&whole.info, 0x416);
    // Glyph 0 would mean the face lacks this character, and the two checks below would then say
    // nothing about a dropped glyph.
    ASSERT_NE(zhe, 0);
    EXPECT_FALSE(stbtt_IsGlyphEmpty(&whole.info, zhe));
    EXPECT_TRUE(stbtt_IsGlyphEmpty(&trimmed.info, zhe));
}

// Damaged faces (the loader hands only checked faces over, but the cut must not trust that).
TEST_F(FaceTrim, FacesWhoseTablesDoNotAddUpComeBackUnchanged) {
    // Font files store numbers high byte first: 16 is written as 0, 0, 0, 16.
    const auto put32 = [](std::vector<uint8_t>& d, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) d[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // Returns where the table's directory record starts, not the table itself. Records are 16
    // bytes each after a 12-byte header, so the third is at 44; 0 means not found. Within a
    // record, the table's offset is at +8 and its length at +12.
    const auto table_at = [](const std::vector<uint8_t>& d, const char* tag) {
        const std::size_t n = (std::size_t{d[4]} << 8) | d[5];
        for (std::size_t i = 0; i < n; ++i)
            if (std::equal(tag, tag + 4, d.begin() + static_cast<std::ptrdiff_t>(12 + i * 16))) return 12 + i * 16;
        return std::size_t{0};
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> face;
    };
    std::vector<Case> cases = {{"empty", {}}, {"a header only", {bytes.begin(), bytes.begin() + 12}}};
    cases.push_back({"cut short", {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)}});
    Case beyond{"a table past the end", bytes};
    put32(beyond.face, table_at(beyond.face, "glyf") + 8, static_cast<uint32_t>(bytes.size()));
    cases.push_back(beyond);
    Case loca{"outlines past the glyph table", bytes};
    // With the length cut to 16 bytes, the loca entries point beyond the glyf table although the
    // data is still there.
    put32(loca.face, table_at(loca.face, "glyf") + 12, 16);
    cases.push_back(loca);
    for (const Case& c : cases) EXPECT_EQ(trim_face(c.face, ids), c.face) << c.what;
    // Bytes changed at random in the directory, the loca and the outlines (composites' component
    // lists among them): the cut reads inside the data whatever it finds (the sanitizer build checks).
    const std::size_t glyf_rec = table_at(bytes, "glyf"), loca_rec = table_at(bytes, "loca");
    const auto offset_of = [&](std::size_t rec) {
        return (std::size_t{bytes[rec + 8]} << 24) | (std::size_t{bytes[rec + 9]} << 16) |
               (std::size_t{bytes[rec + 10]} << 8) | bytes[rec + 11];
    };
    const std::size_t regions[] = {0, offset_of(loca_rec), offset_of(glyf_rec)};
    uint32_t seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic give the same damage on every run, so a
    // failing round can be repeated.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        // A fresh copy each round keeps damage from piling up; rounds 0, 1, 2 hit the directory,
        // loca and glyf in turn.
        std::vector<uint8_t> face = bytes;
        const std::size_t base = regions[static_cast<std::size_t>(round) % 3];
        for (int i = 0; i < 8; ++i) face[base + next() % 4096] = static_cast<uint8_t>(next() >> 24);
        const std::vector<uint8_t> out = trim_face(face, ids);
        // Either a cut or the unchanged face is acceptable here, as some damage leaves the tables
        // consistent.
        EXPECT_FALSE(out.empty()) << round;
    }
    // Glyph numbers the face does not have are left out.
    EXPECT_EQ(trim_face(bytes, {-5, 1 << 20}).size(), trim_face(bytes, {}).size());
}

}  // namespace
}  // namespace engine
