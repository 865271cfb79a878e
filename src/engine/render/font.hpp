// Font: a TrueType face and, per pixel size, its glyphs baked into atlas textures (RGBA white,
// coverage in alpha, so the renderer tints them with any colour).
//
// Each size covers printable ASCII, U+00A0-U+00FF, a few common punctuation marks (dashes, curly
// quotes, ellipsis, bullet, euro) and U+FFFD; any other code point, or one the face lacks, is drawn
// as U+FFFD. A size is measured on first use and kept until the Font goes; its atlases are
// painted when first asked for, so text that is only measured (headless) never rasterises. Sizes are kept; a program should use a
// handful of sizes (scale nodes for effects). Sizes above MAX_BAKED_SIZE share the atlases of that
// size with their boxes scaled up, so a huge label cannot ask for hundreds of megabytes; they look
// softer, which suits what such sizes are used for (a pop-up blown up for effect).
//
// Atlas pages are at most MAX_ATLAS_SIDE square: a power-of-two width, the height cut to the
// glyphs (in steps of 8 rows), shelves packed tallest first; more pages only when one is full.
//
// Threads: at() may be called from any thread; baking holds the font's lock, and a baked
// FontSize never changes afterwards, so a loader thread can bake sizes and hand the Font to the
// main thread, which then reads it without further locking. Textures are CPU images only: the
// renderer uploads them on its own thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct FontGlyph {
    char32_t code_point = 0;
    double advance = 0.0;  // pen movement to the next glyph, in pixels
    // From the pen on the baseline to the top-left of the box (y is negative above the baseline).
    Vec2 bearing{};
    Vec2 size{};    // box on screen, in pixels; zero for blanks
    int atlas = -1; // index into FontSize::atlases(); -1 when there is nothing to draw
    Rect2 region{}; // box in atlas pixels
};

class Font;

// One baked pixel size. Immutable once built.
class FontSize {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    int size() const { return size_; }
    // The size the atlas was drawn at (differs from size() past Font::MAX_BAKED_SIZE).
    int baked_size() const { return baked_size_; }
    double ascent() const { return ascent_; }    // baseline below the top of a line
    double descent() const { return descent_; }  // below the baseline, positive
    double line_height() const { return line_height_; }

    // The glyph for `code_point`, or U+FFFD's when it is not covered.
    const FontGlyph& glyph(char32_t code_point) const;
    bool covers(char32_t code_point) const;
    // Pen adjustment in pixels between two neighbours (usually zero or negative).
    double kerning(char32_t left, char32_t right) const;

    // Made on the first call (from any thread); the same pages afterwards. Their pixels are painted
    // on demand (Texture::paint), for an upload, and not kept.
    const std::vector<std::shared_ptr<const Texture>>& atlases() const;
    // Every code point that has a glyph of its own, ascending.
    std::vector<char32_t> covered_code_points() const;

private:
    friend class Font;
    const FontGlyph* find(char32_t code_point) const;

    const Font* font_ = nullptr;
    int size_ = 0;
    int baked_size_ = 0;
    double scale_ = 0.0;  // font units to screen pixels
    double ascent_ = 0.0, descent_ = 0.0, line_height_ = 0.0;
    std::array<int, 256> low_{};              // index into glyphs_ for U+0000-U+00FF, -1: none
    std::vector<FontGlyph> glyphs_;
    std::vector<std::pair<char32_t, int>> high_;  // sorted, the rest
    std::vector<int> glyph_ids_;              // the face's glyph index per glyphs_ entry
    // The packed pages and how to paint them; shared with the sizes scaled up from this one.
    struct Atlases;
    std::shared_ptr<Atlases> atlases_;
};

class Font final : public FontMetrics {
public:
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 4096;
    static constexpr int MAX_BAKED_SIZE = 128;
    static constexpr int MAX_ATLAS_SIDE = 1024;
    // Larger files are refused outright: no face we ship comes close.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

    // Null, with an error diagnostic, when the file cannot be read or is not a usable face. Only the
    // face the build found is accepted (same size and SHA-256): the rasteriser trusts its input.
    static std::shared_ptr<const Font> load(const std::filesystem::path& path);
    static std::shared_ptr<const Font> from_bytes(std::vector<uint8_t> data, std::string name);
    // DejaVu Sans: the installed copy or a system one of the same size and hash (font_locator.hpp).
    static std::shared_ptr<const Font> load_default();
    static std::filesystem::path default_path();
    // True for the bytes of the face the build found (always, when it found none).
    static bool is_bundled_face(const std::vector<uint8_t>& data);
    // The same for a file, read only when its size is right; false when it cannot be read.
    static bool is_bundled_file(const std::filesystem::path& path);

    struct Impl;
    // Built by load/from_bytes; Impl is private to font.cpp.
    Font(std::unique_ptr<Impl> impl, std::string name);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    const std::string& name() const { return name_; }
    // The baked size, clamped to [MIN_SIZE, MAX_SIZE]; baked now if new. Lives as long as the Font.
    const FontSize& at(int size) const;
    std::size_t baked_size_count() const;

    // The face's metrics, as at(size) gives them; text is measured with exactly what is drawn.
    double advance(char32_t code_point, int size) const override { return at(size).glyph(code_point).advance; }
    double kerning(char32_t left, char32_t right, int size) const override { return at(size).kerning(left, right); }
    double line_height(int size) const override { return at(size).line_height(); }
    double ascent(int size) const override { return at(size).ascent(); }

private:
    // from_bytes once the bytes are known to be the bundled face.
    static std::shared_ptr<const Font> from_checked_bytes(std::vector<uint8_t> data, std::string name);
    static void keep_slot_glyphs_only(Impl& impl);
    const FontSize& at_locked(int size) const;
    std::unique_ptr<FontSize> bake(int size) const;
    std::unique_ptr<FontSize> scale_up(const FontSize& base, int size) const;
    friend class FontSize;

    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace engine
