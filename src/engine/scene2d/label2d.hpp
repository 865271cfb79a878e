// Label2D: world-space text for pop-ups (scores, damage numbers). It lays its UTF-8 text out as
// one box per visible code point, using FontMetrics, and caches the layout until the text, size,
// alignment or metrics change. A renderer draws a glyph image into each box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_metrics.hpp"
#include "engine/render/text_align.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine {

class Font;
class TextLayout;

struct Glyph {
    char32_t code_point = 0;  // U+FFFD where the text was not valid UTF-8
    Vec2 position{};          // top-left corner of its box, in the label's local space
    Vec2 size{};              // advance by line height
    int line = 0;
};

class Label2D : public Node2D {
public:
    static constexpr int DEFAULT_FONT_SIZE = 16;
    static constexpr int MAX_FONT_SIZE = 4096;
    static constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

    explicit Label2D(std::string name = "Label2D", std::string text = {});
    ~Label2D() override;

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    // Pixels per em, clamped to [1, MAX_FONT_SIZE].
    int font_size() const { return font_size_; }
    void set_font_size(int size);
    // Where each line sits against x = 0: starting there, centred on it, or ending there.
    HorizontalAlignment horizontal_alignment() const { return alignment_; }
    void set_horizontal_alignment(HorizontalAlignment alignment);
    // Outline thickness in pixels for the renderer, at least 0; the layout ignores it.
    int outline_size() const { return outline_size_; }
    void set_outline_size(int size) { outline_size_ = size < 0 ? 0 : size; }
    Color outline_color() const { return outline_color_; }
    void set_outline_color(Color color) { outline_color_ = color; }

    // --- layout. Lines ("\n") stack downwards from y = 0, the top of the first line. Spaces and
    // control characters advance the pen but get no box; a tab is four spaces.
    const std::vector<Glyph>& glyphs() const;
    // Widest line by the height of all lines; zero for empty text.
    Vec2 size() const;
    // The text's box in local space, placed per the alignment.
    Rect2 rect() const;
    int line_count() const;
    // Distance from the top of a line to its baseline.
    double ascent() const;

    // Metrics for this label only; null goes back to the default.
    void set_metrics(std::shared_ptr<const FontMetrics> metrics);
    const FontMetrics& metrics() const;
    // Metrics for every label without its own; null restores the built-in proportions.
    static void set_default_metrics(std::shared_ptr<const FontMetrics> metrics);
    static const FontMetrics& default_metrics();

    // The font labels are drawn with (a renderer needs one; without it labels lay out but draw nothing).
    static void set_default_font(std::shared_ptr<const Font> font);
    static const std::shared_ptr<const Font>& default_font();

    void draw(Canvas& canvas) const override;

private:
    void layout() const;
    void finish_line(std::size_t first_glyph, double width) const;

    std::string text_;
    int font_size_ = DEFAULT_FONT_SIZE;
    HorizontalAlignment alignment_ = HorizontalAlignment::Left;
    int outline_size_ = 0;
    Color outline_color_{0.0, 0.0, 0.0, 1.0};
    std::shared_ptr<const FontMetrics> metrics_;

    mutable std::vector<Glyph> glyphs_;
    mutable Vec2 size_{};
    mutable int lines_ = 0;
    mutable bool layout_dirty_ = true;
    mutable uint64_t default_metrics_seen_ = 0;  // which default the cached layout used
    // What draw() laid out last, redone when the text, size or font changes.
    mutable std::unique_ptr<TextLayout> drawn_;
    mutable std::string drawn_text_;
    mutable int drawn_size_ = 0;
    mutable const Font* drawn_font_ = nullptr;
};

}  // namespace engine
