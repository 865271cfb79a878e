// TextBlock: the core of every label. It holds the text, its pixel size and wrap width, lays the
// text out once per change (and again when the tree's font changes) and draws it placed in a box,
// from glyph quads made once per layout.
// The world-space Label2D and the interface's Label and RichTextLabel are thin nodes around one,
// so text is measured, wrapped and placed alike wherever it is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/canvas.hpp"
#include "engine/render/font_server.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

class TextBlock {
public:
    static constexpr int DEFAULT_FONT_SIZE = 16;
    static constexpr int MAX_FONT_SIZE = 4096;

    const std::string& text() const { return text_; }
    // True when the text changed.
    bool set_text(std::string_view text);
    // Pixels per em, clamped to [1, MAX_FONT_SIZE].
    int font_size() const { return font_size_; }
    void set_font_size(int size);
    // 0: lines break only at "\n".
    double wrap_width() const { return wrap_width_; }
    void set_wrap_width(double width);

    // The layout with `face`'s metrics; kept until the text, size, wrap width or metrics change.
    const TextLayout& layout(const TextFace& face) const;
    // layout(face).measure(); unwrapped text is measured without laying out its glyphs until a
    // layout is asked for.
    Vec2 measure(const TextFace& face) const;
    void draw(Canvas& canvas, const TextFace& face, const TextPlacement& placement, Color color,
              TextStyles styles = {}) const;
    // Drawn with the placement moved by each offset in turn (GlyphSprites::draw_copies).
    void draw_copies(Canvas& canvas, const TextFace& face, const TextPlacement& placement,
                     std::span<const Vec2> offsets, Color color) const;

private:
    // Holds `face`'s metrics for what is laid out or measured next.
    void take_metrics(const TextFace& face) const;
    // The layout's quads for `face`, made again when stale; lays the text out first.
    const GlyphSprites& sprites(const TextFace& face) const;

    std::string text_;
    int font_size_ = DEFAULT_FONT_SIZE;
    double wrap_width_ = 0.0;

    mutable TextLayout layout_;
    // The text, size or width changed since the last layout or measure.
    mutable bool dirty_ = true;
    // Measured only: layout_ is older than measured_.
    mutable bool glyphs_pending_ = false;
    mutable Vec2 measured_{};
    // Where the last measure's sums stood, for the next text at the same metrics and size.
    mutable MeasuredRun run_;
    // The layout's quads, made again after a new layout or with another font.
    mutable GlyphSprites sprites_;
    mutable bool sprites_stale_ = true;
    // What the last layout or measure used. Held, not just compared: metrics freed and replaced
    // at the same address still count as new.
    mutable std::shared_ptr<const FontMetrics> laid_out_with_;
};

}  // namespace engine
