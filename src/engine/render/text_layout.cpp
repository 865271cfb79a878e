#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.hpp"

namespace engine {

namespace {

constexpr int TAB_SPACES = 4;

// Break opportunities; a no-break space is not one.
bool is_break(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}
bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}
bool is_blank(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

double sane(double v) {
    return v > 0.0 && std::isfinite(v) ? v : 0.0;
}

// Kerning pairs end at tabs and control characters.
char32_t kern_partner(char32_t cp) {
    return cp == U'\t' || is_control(cp) ? 0 : cp;
}

struct Entry {
    char32_t cp = 0;
    std::size_t source = 0;
};

class Measurer {
public:
    Measurer(const FontMetrics& metrics, int size) : metrics_(metrics), size_(size) {}

    double advance(char32_t cp) const { return sane(pen_advance(metrics_, cp, size_)); }
    // Between `prev` (0: start of line or after a tab) and `cp`.
    double kern(char32_t prev, char32_t cp) const {
        if (!prev || !kern_partner(cp)) return 0.0;
        const double k = metrics_.kerning(prev, cp, size_);
        return std::isfinite(k) ? k : 0.0;
    }
    // Pen movement for `cp` after `prev`.
    double step(char32_t prev, char32_t cp) const { return kern(prev, cp) + advance(cp); }
    double width(const std::vector<Entry>& line) const {
        double w = 0.0;
        char32_t prev = 0;
        for (const Entry& e : line) {
            w += step(prev, e.cp);
            prev = kern_partner(e.cp);
        }
        return w;
    }

private:
    const FontMetrics& metrics_;
    int size_;
};

// The lines of a layout, kept between layouts so laying text out again reuses their storage.
class Lines {
public:
    void clear() { count_ = 0; }
    std::size_t size() const { return count_; }
    const std::vector<Entry>& operator[](std::size_t i) const { return rows_[i]; }
    void add(const std::vector<Entry>& line) {
        if (count_ == rows_.size()) rows_.emplace_back();
        rows_[count_++].assign(line.begin(), line.end());
    }

private:
    std::vector<std::vector<Entry>> rows_;
    std::size_t count_ = 0;
};

// Splits one paragraph into lines no wider than `wrap` where spaces allow; spaces at a break end
// the earlier line and are dropped.
void wrap_paragraph(const Measurer& m, const std::vector<Entry>& entries, double wrap, Lines& out) {
    if (wrap <= 0.0) {
        out.add(entries);
        return;
    }
    std::vector<Entry> cur;
    double w = 0.0;
    char32_t prev = 0;
    std::size_t word_start = 0;  // where the last word after a space starts; 0: none yet
    bool has_ink = false;
    for (const Entry& e : entries) {
        if (is_break(e.cp)) {
            cur.push_back(e);
            w += m.step(prev, e.cp);
            prev = kern_partner(e.cp);
            continue;
        }
        if (has_ink && !cur.empty() && is_break(cur.back().cp)) word_start = cur.size();
        const double next = w + m.step(prev, e.cp);
        if (next > wrap && has_ink) {
            std::vector<Entry> rest;
            if (word_start > 0) {
                rest.assign(cur.begin() + static_cast<std::ptrdiff_t>(word_start), cur.end());
                cur.resize(word_start);
            }
            while (!cur.empty() && is_break(cur.back().cp)) cur.pop_back();
            out.add(cur);
            cur = std::move(rest);
            word_start = 0;
            has_ink = !cur.empty();
            w = m.width(cur);
            prev = cur.empty() ? 0 : kern_partner(cur.back().cp);
        }
        cur.push_back(e);
        w += m.step(prev, e.cp);
        prev = kern_partner(e.cp);
        has_ink = true;
    }
    out.add(cur);
}

}  // namespace

double pen_advance(const FontMetrics& metrics, char32_t cp, int size) {
    if (cp == U'\t') return TAB_SPACES * metrics.advance(U' ', size);
    if (is_control(cp)) return 0.0;
    return metrics.advance(cp, size);
}

TextLayout::TextLayout(const FontMetrics& metrics, int size, std::string_view text, double wrap_width) {
    relayout(metrics, size, text, wrap_width);
}

void TextLayout::relayout(const FontMetrics& metrics, int size, std::string_view text, double wrap_width) {
    glyphs_.clear();
    line_widths_.clear();
    size_ = {};
    font_size_ = size;
    line_height_ = sane(metrics.line_height(size));
    ascent_ = sane(metrics.ascent(size));
    wrap_width_ = std::isfinite(wrap_width) && wrap_width > 0.0 ? wrap_width : 0.0;
    if (text.empty()) return;
    const Measurer m(metrics, size);

    // Scratch kept between layouts: text laid out every frame allocates nothing once warm.
    thread_local Lines lines;
    thread_local std::vector<Entry> paragraph;
    lines.clear();
    paragraph.clear();
    std::size_t source = 0;
    for (std::size_t i = 0; i < text.size(); ++source) {
        const char32_t cp = utf8_next(text, i);
        if (cp == U'\n') {
            wrap_paragraph(m, paragraph, wrap_width_, lines);
            paragraph.clear();
            continue;
        }
        paragraph.push_back({cp, source});
    }
    wrap_paragraph(m, paragraph, wrap_width_, lines);

    for (std::size_t l = 0; l < lines.size(); ++l) {
        double pen = 0.0;
        double width = 0.0;
        char32_t prev = 0;
        for (const Entry& e : lines[l]) {
            // Each metric asked once; the width sums the steps as Measurer::width does.
            const double kern = m.kern(prev, e.cp);
            const double advance = m.advance(e.cp);
            pen += kern;
            width += kern + advance;
            LaidGlyph g;
            g.code_point = e.cp;
            g.source_index = e.source;
            g.line = static_cast<int>(l);
            g.pen = pen;
            g.advance = advance;
            g.ink = !is_control(e.cp) && !is_blank(e.cp);
            glyphs_.push_back(g);
            pen += advance;
            prev = kern_partner(e.cp);
        }
        line_widths_.push_back(width);
    }
    const double widest = *std::max_element(line_widths_.begin(), line_widths_.end());
    size_ = {widest, static_cast<double>(lines.size()) * line_height_};
}

Vec2 measure_unwrapped(const FontMetrics& metrics, int size, std::string_view text, MeasuredRun* run) {
    const Measurer m(metrics, size);
    double width = 0.0;
    char32_t prev = 0;
    std::size_t i = 0;
    bool recording = run != nullptr;
    if (run) {
        // An ASCII character decodes alike whatever follows it, so the sums up to the last shared
        // one are those this text would reach.
        const std::size_t shared_max = std::min({run->text.size(), run->widths.size(), text.size()});
        while (i < shared_max && text[i] == run->text[i]) ++i;
        if (i > 0) {
            width = run->widths[i - 1];
            prev = kern_partner(static_cast<unsigned char>(text[i - 1]));
        }
        run->widths.resize(i);
        run->text.assign(text);
    }
    if (text.empty()) return {};
    // Line by line as relayout() sums them: each step is kerning plus advance, the widest line
    // is the first of the largest.
    double widest = 0.0;
    std::size_t lines = 0;
    const auto end_line = [&] {
        widest = lines == 0 ? width : std::max(widest, width);
        ++lines;
        width = 0.0;
        prev = 0;
    };
    while (i < text.size()) {
        const char32_t cp = utf8_next(text, i);
        if (cp == U'\n') {
            end_line();
            recording = false;
            continue;
        }
        width += m.step(prev, cp);
        prev = kern_partner(cp);
        if (recording && cp < 0x80) {
            run->widths.push_back(width);
        } else {
            recording = false;
        }
    }
    end_line();
    return {widest, static_cast<double>(lines) * sane(metrics.line_height(size))};
}

std::string TextLayout::line_text(int line) const {
    std::string out;
    for (const LaidGlyph& g : glyphs_)
        if (g.line == line) utf8_append(out, g.code_point);
    return out;
}

}  // namespace engine
