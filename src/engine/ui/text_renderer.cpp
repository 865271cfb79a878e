#include "engine/ui/text_renderer.hpp"

#include <algorithm>

#include "engine/base/utf8.hpp"
#include "engine/render/canvas.hpp"

namespace engine {

namespace {

// Fixed proportions of the stand-in font: every glyph 0.6 em wide, lines 1.2 em.
constexpr double ADVANCE_EM = 0.6;
constexpr double LINE_HEIGHT_EM = 1.2;

std::shared_ptr<const TextRenderer>& installed() {
    static std::shared_ptr<const TextRenderer> renderer;
    return renderer;
}

}  // namespace

TextRenderer::~TextRenderer() = default;

double TextRenderer::advance(char32_t code_point, int size) const {
    if (code_point == '\t') return 4.0 * ADVANCE_EM * size;
    if (code_point < 0x20) return 0.0;
    return ADVANCE_EM * size;
}

double TextRenderer::line_height(int size) const { return LINE_HEIGHT_EM * size; }

Vec2 TextRenderer::measure(std::string_view text, int size) const {
    if (text.empty()) return {};
    double width = 0.0, line = 0.0;
    int lines = 1;
    for (char32_t c : utf8_decode(text)) {
        if (c == '\n') {
            width = std::max(width, line);
            line = 0.0;
            ++lines;
            continue;
        }
        line += advance(c, size);
    }
    return {std::max(width, line), lines * line_height(size)};
}

void TextRenderer::draw(Canvas& canvas, std::string_view text, int size, Vec2 position, Color color) const {
    // The stand-in draws each visible glyph as a solid block inside its cell, so layouts and
    // colours show up in a draw list without any font.
    Vec2 pen = position;
    const double h = line_height(size);
    for (char32_t c : utf8_decode(text)) {
        if (c == '\n') {
            pen = {position.x, pen.y + h};
            continue;
        }
        const double a = advance(c, size);
        if (c > 0x20) canvas.draw_rect({{pen.x + a * 0.1, pen.y + h * 0.15}, {a * 0.8, h * 0.7}}, color);
        pen.x += a;
    }
}

const TextRenderer& TextRenderer::current() {
    static const TextRenderer fallback;
    const auto& r = installed();
    return r ? *r : fallback;
}

void TextRenderer::install(std::shared_ptr<const TextRenderer> renderer) { installed() = std::move(renderer); }

}  // namespace engine
