// TextLayout: UTF-8 text broken into lines and measured with a FontMetrics at one size. It is
// the one place text is wrapped and measured: labels, buttons and fields all lay out through it,
// and draw_text (text_draw.hpp) places its lines in a box.
//
// Lines ("\n") stack downwards from y = 0, each line_height() tall. Pen positions start at 0 on
// every line and include kerning. Spaces and control characters move the pen but have no ink; a
// tab is four spaces. Text that is not valid UTF-8 shows U+FFFD. Metrics that are negative or not
// finite count as 0, so a broken face cannot poison a layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/font_metrics.hpp"

namespace engine {

// One code point kept on a line (a "\n" ends its line and spaces at a wrap are dropped).
struct LaidGlyph {
    char32_t code_point = 0;       // as decoded (U+FFFD for bad input)
    std::size_t source_index = 0;  // which code point of the decoded text it came from
    int line = 0;
    double pen = 0.0;      // the glyph's origin, from the start of its line
    double advance = 0.0;  // pen movement it causes (kerning with the next glyph left out)
    bool ink = false;      // false for spaces, tabs and control characters
};

class TextLayout {
public:
    TextLayout() = default;
    // wrap_width: lines longer than this break at spaces (inside a word when it alone is too long);
    // 0 or less, or not finite: no wrapping.
    TextLayout(const FontMetrics& metrics, int size, std::string_view text, double wrap_width = 0.0);
    // The same as assigning a new layout, reusing this one's storage.
    void relayout(const FontMetrics& metrics, int size, std::string_view text, double wrap_width = 0.0);

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    // Widest line by the height of all lines; zero for empty text.
    Vec2 measure() const { return size_; }
    int line_count() const { return static_cast<int>(line_widths_.size()); }
    // Pen width of each line, trailing spaces at a wrap left out.
    const std::vector<double>& line_widths() const { return line_widths_; }
    // The code points kept on `line`, spaces between words included.
    std::string line_text(int line) const;
    int font_size() const { return font_size_; }
    double wrap_width() const { return wrap_width_; }
    double line_height() const { return line_height_; }
    double ascent() const { return ascent_; }

private:
    std::vector<LaidGlyph> glyphs_;
    std::vector<double> line_widths_;
    Vec2 size_{};
    int font_size_ = 0;
    double wrap_width_ = 0.0;
    double line_height_ = 0.0;
    double ascent_ = 0.0;
};

// The running widths of a measured text's leading ASCII characters on its first line, so the
// next text of the same metrics and size is measured from where the two part (a number counting
// up changes its last digits). Whoever keeps it clears it when the metrics or size change.
struct MeasuredRun {
    std::string text;
    std::vector<double> widths;  // the line's width after each of those characters
    void clear() {
        text.clear();
        widths.clear();
    }
};

// What TextLayout(metrics, size, text).measure() gives, without laying out the glyphs: for text
// measured more often than drawn (a number counting up in a headless run). With `run`, the
// measure starts after the characters the text shares with the run's, and updates the run.
Vec2 measure_unwrapped(const FontMetrics& metrics, int size, std::string_view text, MeasuredRun* run = nullptr);

// How far `code_point` moves the pen, kerning aside: a tab is four spaces, control characters
// take no room. For callers that walk text themselves (a field's caret).
double pen_advance(const FontMetrics& metrics, char32_t code_point, int size);

}  // namespace engine
