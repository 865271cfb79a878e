/*
 * Keeps a text's layout, size and glyph quads cached and redoes them on demand. The setters just
 * mark things stale; drawing goes through sprites, which calls layout, which lays out again if
 * needed. Measuring unwrapped text takes a shorter path that leaves the glyphs for later. The
 * const methods write these caches, so one block must not be used from two threads at once.
 */
#include "engine/render/text_block.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool TextBlock::set_text(std::string_view text) {
    if (text == text_) return false;
    text_.assign(text);
    dirty_ = true;
    return true;
}

void TextBlock::set_font_size(int size) {
    size = std::clamp(size, 1, MAX_FONT_SIZE);
    if (size == font_size_) return;
    font_size_ = size;
    dirty_ = true;
    // The sums in run_ were taken at the old size. A new text or width leaves them in place.
    run_.clear();
}

void TextBlock::set_wrap_width(double width) {
    // NaN must not be stored: it never equals itself, so each later call would mark the text
    // dirty.
    if (!std::isfinite(width) || width < 0.0) width = 0.0;
    if (width == wrap_width_) return;
    wrap_width_ = width;
    dirty_ = true;
}

const TextLayout& TextBlock::layout(const TextFace& face) const {
    if (dirty_ || glyphs_pending_ || face.metrics != laid_out_with_) {
        layout_.relayout(*face.metrics, font_size_, text_, wrap_width_);
        take_metrics(face);
        dirty_ = false;
        glyphs_pending_ = false;
        measured_ = layout_.measure();
        sprites_stale_ = true;
    }
    return layout_;
}

void TextBlock::take_metrics(const TextFace& face) const {
    if (face.metrics == laid_out_with_) return;
    laid_out_with_ = face.metrics;
    run_.clear();
}

Vec2 TextBlock::measure(const TextFace& face) const {
    if (!dirty_ && face.metrics == laid_out_with_) return measured_;
    if (wrap_width_ > 0.0) return layout(face).measure();
    take_metrics(face);
    measured_ = measure_unwrapped(*face.metrics, font_size_, text_, &run_);
    dirty_ = false;
    // dirty_ is now false although layout_ is still the old one; this flag makes the next layout()
    // catch up.
    glyphs_pending_ = true;
    return measured_;
}

const GlyphSprites& TextBlock::sprites(const TextFace& face) const {
    const TextLayout& laid = layout(face);
    // A face may change its font while keeping its metrics, so the font is compared separately.
    if (sprites_stale_ || sprites_.font() != face.font) {
        sprites_.rebuild(face.font, laid);
        sprites_stale_ = false;
    }
    return sprites_;
}

void TextBlock::draw(Canvas& canvas, const TextFace& face, const TextPlacement& placement, Color color,
                     TextStyles styles) const {
    sprites(face).draw(canvas, layout_, placement, color, styles);
}

void TextBlock::draw_copies(Canvas& canvas, const TextFace& face, const TextPlacement& placement,
                            std::span<const Vec2> offsets, Color color) const {
    sprites(face).draw_copies(canvas, layout_, placement, offsets, color);
}

}  // namespace engine
