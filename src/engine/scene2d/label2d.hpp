// Label2D: world-space text for pop-ups (scores, the run clock). A thin node around a TextBlock,
// measured and drawn with its tree's font (FontServer). x = 0 is the left edge, the centre or the
// right edge of the text's box by the alignment, and y = 0 its top; each line is aligned in the
// box. Without a font the label still lays out (stand-in metrics) but draws nothing. With markup
// on, inline tags (engine/render/markup.hpp) colour the text and are not shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/markup.hpp"
#include "engine/render/text_align.hpp"
#include "engine/render/text_block.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine {

struct Glyph {
    char32_t code_point = 0;  // U+FFFD where the text was not valid UTF-8
    Vec2 position{};          // top-left corner of its box, in the label's local space
    Vec2 size{};              // advance by line height
    int line = 0;
};

class Label2D : public Node2D {
public:
    static constexpr int DEFAULT_FONT_SIZE = TextBlock::DEFAULT_FONT_SIZE;
    static constexpr int MAX_FONT_SIZE = TextBlock::MAX_FONT_SIZE;

    explicit Label2D(std::string name = "Label2D", std::string text = {});

    // The text as set, tags included.
    const std::string& text() const { return source_; }
    void set_text(std::string_view text);
    bool markup_enabled() const { return markup_enabled_; }
    void set_markup_enabled(bool on);
    // Pixels per em, clamped to [1, MAX_FONT_SIZE].
    int font_size() const { return block_.font_size(); }
    void set_font_size(int size) { block_.set_font_size(size); }
    HorizontalAlignment horizontal_alignment() const { return alignment_; }
    void set_horizontal_alignment(HorizontalAlignment alignment) { alignment_ = alignment; }
    // Outline thickness in pixels for the renderer, at least 0; the layout ignores it.
    int outline_size() const { return outline_size_; }
    void set_outline_size(int size) { outline_size_ = size < 0 ? 0 : size; }
    Color outline_color() const { return outline_color_; }
    void set_outline_color(Color color) { outline_color_ = color; }

    // --- layout, with the tree's font (the stand-in metrics outside a tree)
    const TextLayout& layout() const { return block_.layout(face_for(*this)); }
    // One box per code point with ink.
    const std::vector<Glyph>& glyphs() const;
    // Widest line by the height of all lines; zero for empty text.
    Vec2 size() const { return layout().measure(); }
    // The text's box in local space, placed per the alignment.
    Rect2 rect() const;
    int line_count() const { return layout().line_count(); }
    // Distance from the top of a line to its baseline.
    double ascent() const { return layout().ascent(); }

    void draw(Canvas& canvas) const override;

private:
    TextPlacement placement(const TextLayout& layout) const;

    void refresh_block();

    std::string source_;
    bool markup_enabled_ = false;
    MarkupText markup_;
    TextBlock block_;
    HorizontalAlignment alignment_ = HorizontalAlignment::Left;
    int outline_size_ = 0;
    Color outline_color_{0.0, 0.0, 0.0, 1.0};
    mutable std::vector<Glyph> glyphs_;
};

}  // namespace engine
