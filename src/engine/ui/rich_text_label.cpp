#include "engine/ui/rich_text_label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/ui/text_renderer.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/translation.hpp"

namespace engine {

RichTextLabel::RichTextLabel(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {}

void RichTextLabel::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    notify_minimum_size_changed();
}

void RichTextLabel::set_auto_translate(bool on) {
    auto_translate_ = on;
    notify_minimum_size_changed();
}

void RichTextLabel::set_font_size_override(int size) {
    font_size_override_ = std::max(0, size);
    notify_minimum_size_changed();
}

int RichTextLabel::font_size() const { return font_size_override_ > 0 ? font_size_override_ : theme_font_size(); }
Color RichTextLabel::default_color() const { return theme_color("default_color"); }

const MarkupText& RichTextLabel::markup() const {
    std::string source = auto_translate_ ? translate_for(*this, text_) : text_;
    if (!cache_valid_ || source != cache_source_) {
        cache_ = parse_markup(source);
        cache_source_ = std::move(source);
        cache_valid_ = true;
    }
    return cache_;
}

void RichTextLabel::enter_tree() {
    Control::enter_tree();
    locale_watch_ = tree()->system<TranslationServer>().locale_changed.connect(
        *this, [this] { notify_minimum_size_changed(); });
    notify_minimum_size_changed();
}

void RichTextLabel::exit_tree() { locale_watch_.disconnect(); }

Vec2 RichTextLabel::content_minimum_size() const {
    const std::string& shown = markup().text;
    if (shown.empty()) return {};
    return TextRenderer::current().measure(shown, font_size());
}

void RichTextLabel::draw(Canvas& canvas) const {
    const TextRenderer& r = TextRenderer::current();
    const int fs = font_size();
    const Color base = default_color();
    const MarkupText& m = markup();
    const std::u32string glyphs = utf8_decode(m.text);
    // The parser gives one style per code point; anything else would be a bug there, so draw
    // plainly rather than read past the styles.
    const bool styled = m.styles.size() == glyphs.size();
    auto style_of = [&](std::size_t i) { return styled ? m.styles[i] : MarkupStyle{}; };
    const double lh = r.line_height(fs);
    std::size_t start = 0;
    double y = 0.0;
    while (start <= glyphs.size()) {
        std::size_t end = start;
        while (end < glyphs.size() && glyphs[end] != U'\n') ++end;
        double width = 0.0;
        for (std::size_t k = start; k < end; ++k) width += r.advance(glyphs[k], fs);
        double x = 0.0;
        if (h_align_ == HorizontalAlignment::Center) x = std::round((size().x - width) / 2.0);
        if (h_align_ == HorizontalAlignment::Right) x = std::round(size().x - width);
        // Runs of one colour without a wave are drawn as one piece; waving glyphs one by one.
        std::size_t k = start;
        while (k < end) {
            const MarkupStyle s = style_of(k);
            const Color color = s.color.value_or(base);
            if (s.wave) {
                const double dy = wave_offset(s.wave_amp, s.wave_freq, time_, static_cast<int>(k));
                r.draw(canvas, utf8_encode(std::u32string(1, glyphs[k])), fs, {x, y + dy}, color);
                x += r.advance(glyphs[k], fs);
                ++k;
                continue;
            }
            std::size_t n = k;
            double run_w = 0.0;
            while (n < end && !style_of(n).wave && style_of(n).color.value_or(base) == color) {
                run_w += r.advance(glyphs[n], fs);
                ++n;
            }
            r.draw(canvas, utf8_encode(std::u32string_view(glyphs).substr(k, n - k)), fs, {x, y}, color);
            x += run_w;
            k = n;
        }
        if (end >= glyphs.size()) break;
        start = end + 1;
        y += lh;
    }
}

}  // namespace engine
