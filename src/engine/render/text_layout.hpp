// TextLayout: UTF-8 text set in a Font at one size, as positioned glyph quads ready to draw.
//
// Lines ("\n") stack downwards from y = 0, the top of the first line. Lines are aligned inside a
// box that starts at x = 0 and is the wrap width when wrapping, else the widest line. Spaces and
// control characters move the pen but get no quad; a tab is four spaces. Text that is not valid
// UTF-8 shows U+FFFD. Quads sit on whole pixels so glyphs stay crisp at scale 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/font.hpp"
#include "engine/render/text_align.hpp"

namespace engine {

// Decodes the code point at `i` and moves past it; bad input gives U+FFFD and skips at least one
// byte, never past the next valid start.
char32_t utf8_next(std::string_view text, std::size_t& i);
std::u32string utf8_decode(std::string_view text);
void utf8_append(std::string& out, char32_t code_point);

struct TextLayoutOptions {
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    // Lines longer than this break at spaces (inside a word when it alone is too long); 0 or less:
    // no wrapping.
    double wrap_width = 0.0;
};

struct GlyphQuad {
    char32_t code_point = 0;     // as shown (U+FFFD for bad input)
    std::size_t source_index = 0;  // which code point of the decoded text it came from
    int line = 0;
    int atlas = -1;              // index into the FontSize's atlases
    Rect2 rect{};                // where it goes, in layout space
    Rect2 region{};              // what it shows, in atlas pixels
};

class TextLayout {
public:
    TextLayout() = default;
    TextLayout(const Font& font, int size, std::string_view text, TextLayoutOptions options = {});

    const std::vector<GlyphQuad>& quads() const { return quads_; }
    // Widest line by the height of all lines; zero for empty text.
    Vec2 measure() const { return size_; }
    int line_count() const { return static_cast<int>(line_widths_.size()); }
    // Pen width of each line, trailing spaces at a wrap left out.
    const std::vector<double>& line_widths() const { return line_widths_; }
    int font_size() const { return font_size_; }
    double line_height() const { return line_height_; }
    double ascent() const { return ascent_; }

private:
    std::vector<GlyphQuad> quads_;
    std::vector<double> line_widths_;
    Vec2 size_{};
    int font_size_ = 0;
    double line_height_ = 0.0;
    double ascent_ = 0.0;
};

// The size `text` would take, without keeping the quads.
Vec2 measure_text(const Font& font, int size, std::string_view text, TextLayoutOptions options = {});

// Emits the layout's quads, tinted `color`, grouped so each atlas is one batch. `font` and `size`
// must be the ones the layout was made with; quads pointing past its atlases are skipped.
void draw_text(Canvas& canvas, const Font& font, int size, const TextLayout& layout, Color color = {});

}  // namespace engine
