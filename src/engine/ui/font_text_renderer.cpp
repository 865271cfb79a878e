/*
 * Answers text measuring and drawing from one shared Font, passing calls on to it or to the layout
 * helpers.
 */
#include "engine/ui/font_text_renderer.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

std::shared_ptr<const FontTextRenderer> FontTextRenderer::load_default() {
    auto font = Font::load_default();
    if (!font) return nullptr;
    return std::make_shared<FontTextRenderer>(std::move(font));
}

double FontTextRenderer::advance(char32_t code_point, int size) const {
    // A line break adds no width, so the font is not asked for it.
    if (code_point == U'\n') return 0.0;
    return font_->advance(code_point, size);
}

double FontTextRenderer::line_height(int size) const { return font_->line_height(size); }

Vec2 FontTextRenderer::measure(std::string_view text, int size) const { return measure_text(*font_, size, text); }

void FontTextRenderer::draw(Canvas& canvas, std::string_view text, int size, Vec2 position, Color color) const {
    if (text.empty()) return;
    const TextLayout layout(*font_, size, text);
    // The layout starts at the origin; move the canvas there for the call and back after.
    const Transform2D saved = canvas.transform();
    // Multiplied on the right, the position counts in the caller's space: under a scale of 2, a
    // position of (10, 0) lands 20 units along.
    canvas.set_transform(saved * Transform2D::make(position, 0.0, {1.0, 1.0}));
    draw_text(canvas, *font_, size, layout, color);
    canvas.set_transform(saved);
}

}  // namespace engine
