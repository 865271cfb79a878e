#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int TAB_SPACES = 4;

// Break opportunities; a no-break space is not one.
bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t'; }
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

struct Entry {
    char32_t cp = 0;
    std::size_t source = 0;
};

// Pen movement for one entry after `prev` (0: start of line or after a tab).
double step(const FontSize& fs, char32_t prev, char32_t cp) {
    if (cp == U'\t') return TAB_SPACES * fs.glyph(U' ').advance;
    if (is_control(cp)) return 0.0;
    return (prev ? fs.kerning(prev, cp) : 0.0) + fs.glyph(cp).advance;
}

char32_t kern_partner(char32_t cp) { return cp == U'\t' || is_control(cp) ? 0 : cp; }

double line_width(const FontSize& fs, const std::vector<Entry>& line) {
    double w = 0.0;
    char32_t prev = 0;
    for (const Entry& e : line) {
        w += step(fs, prev, e.cp);
        prev = kern_partner(e.cp);
    }
    return w;
}

// Splits one paragraph into lines no wider than `wrap` where spaces allow; spaces at a break end
// the earlier line and are dropped.
void wrap_paragraph(const FontSize& fs, std::vector<Entry> entries, double wrap, std::vector<std::vector<Entry>>& out) {
    if (wrap <= 0.0) {
        out.push_back(std::move(entries));
        return;
    }
    std::vector<Entry> cur;
    double w = 0.0;
    char32_t prev = 0;
    std::size_t word_start = 0;  // where the last word after a space starts; 0: none yet
    bool has_ink = false;
    for (const Entry& e : entries) {
        if (is_space(e.cp)) {
            cur.push_back(e);
            w += step(fs, prev, e.cp);
            prev = kern_partner(e.cp);
            continue;
        }
        if (has_ink && !cur.empty() && is_space(cur.back().cp)) word_start = cur.size();
        const double next = w + step(fs, prev, e.cp);
        if (next > wrap && has_ink) {
            std::vector<Entry> rest;
            if (word_start > 0) {
                rest.assign(cur.begin() + static_cast<std::ptrdiff_t>(word_start), cur.end());
                cur.resize(word_start);
            }
            while (!cur.empty() && is_space(cur.back().cp)) cur.pop_back();
            out.push_back(std::move(cur));
            cur = std::move(rest);
            word_start = 0;
            has_ink = !cur.empty();
            w = line_width(fs, cur);
            prev = cur.empty() ? 0 : kern_partner(cur.back().cp);
        }
        cur.push_back(e);
        w += step(fs, prev, e.cp);
        prev = kern_partner(e.cp);
        has_ink = true;
    }
    out.push_back(std::move(cur));
}

}  // namespace

TextLayout::TextLayout(const Font& font, int size, std::string_view text, TextLayoutOptions options) {
    const FontSize& fs = font.at(size);
    font_size_ = fs.size();
    line_height_ = fs.line_height();
    ascent_ = fs.ascent();
    if (text.empty()) return;
    const double wrap = std::isfinite(options.wrap_width) ? options.wrap_width : 0.0;

    std::vector<std::vector<Entry>> lines;
    std::vector<Entry> paragraph;
    std::size_t source = 0;
    for (std::size_t i = 0; i < text.size(); ++source) {
        const char32_t cp = utf8_next(text, i);
        if (cp == U'\n') {
            wrap_paragraph(fs, std::move(paragraph), wrap, lines);
            paragraph.clear();
            continue;
        }
        paragraph.push_back({cp, source});
    }
    wrap_paragraph(fs, std::move(paragraph), wrap, lines);

    for (const auto& line : lines) line_widths_.push_back(line_width(fs, line));
    const double widest = *std::max_element(line_widths_.begin(), line_widths_.end());
    const double box = wrap > 0.0 ? wrap : widest;
    size_ = {widest, static_cast<double>(lines.size()) * line_height_};

    for (std::size_t l = 0; l < lines.size(); ++l) {
        double shift = 0.0;
        if (options.alignment == HorizontalAlignment::Center) shift = std::round((box - line_widths_[l]) * 0.5);
        if (options.alignment == HorizontalAlignment::Right) shift = std::round(box - line_widths_[l]);
        const double baseline = std::round(static_cast<double>(l) * line_height_ + ascent_);
        double pen = 0.0;
        char32_t prev = 0;
        for (const Entry& e : lines[l]) {
            if (e.cp == U'\t' || is_control(e.cp)) {
                pen += step(fs, prev, e.cp);
                prev = 0;
                continue;
            }
            if (prev) pen += fs.kerning(prev, e.cp);
            const FontGlyph& g = fs.glyph(e.cp);
            if (g.atlas >= 0) {
                GlyphQuad q;
                q.code_point = g.code_point;
                q.source_index = e.source;
                q.line = static_cast<int>(l);
                q.atlas = g.atlas;
                q.rect = {{shift + std::round(pen + g.bearing.x), std::round(baseline + g.bearing.y)}, g.size};
                q.region = g.region;
                quads_.push_back(q);
            }
            pen += g.advance;
            prev = e.cp;
        }
    }
}

Vec2 measure_text(const Font& font, int size, std::string_view text, TextLayoutOptions options) {
    return TextLayout(font, size, text, options).measure();
}

void draw_text(Canvas& canvas, const Font& font, int size, const TextLayout& layout, Color color) {
    const auto& atlases = font.at(size).atlases();
    for (std::size_t page = 0; page < atlases.size(); ++page)
        for (const GlyphQuad& q : layout.quads())
            if (q.atlas == static_cast<int>(page)) canvas.draw_texture(atlases[page], q.rect, q.region, color);
}

}  // namespace engine
