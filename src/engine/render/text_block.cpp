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
}

void TextBlock::set_wrap_width(double width) {
    if (!std::isfinite(width) || width < 0.0) width = 0.0;
    if (width == wrap_width_) return;
    wrap_width_ = width;
    dirty_ = true;
}

const TextLayout& TextBlock::layout(const TextFace& face) const {
    if (dirty_ || face.metrics != laid_out_with_) {
        layout_.relayout(*face.metrics, font_size_, text_, wrap_width_);
        laid_out_with_ = face.metrics;
        dirty_ = false;
        sprites_stale_ = true;
    }
    return layout_;
}

const GlyphSprites& TextBlock::sprites(const TextFace& face) const {
    const TextLayout& laid = layout(face);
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
