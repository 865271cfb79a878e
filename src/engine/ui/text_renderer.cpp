#include "engine/ui/text_renderer.hpp"

#include <algorithm>

#include "engine/render/canvas.hpp"

namespace engine {

namespace {

// Fixed proportions of the stand-in font: every glyph 0.6 em wide, lines 1.2 em.
constexpr double ADVANCE_EM = 0.6;
constexpr double LINE_HEIGHT_EM = 1.2;
constexpr char32_t REPLACEMENT = 0xFFFD;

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
    for (char32_t c : utf8_to_u32(text)) {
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
    for (char32_t c : utf8_to_u32(text)) {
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

std::u32string utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string u32_to_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
