#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/ui/text_renderer.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/translation.hpp"

namespace engine {

Label::Label(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {
    resized.connect(*this, [this] {
        // Wrapped text grows or shrinks in height with the width.
        if (autowrap_) notify_minimum_size_changed();
    });
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    notify_minimum_size_changed();
}

std::string Label::displayed_text() const { return auto_translate_ ? translate_for(*this, text_) : text_; }

void Label::set_auto_translate(bool on) {
    auto_translate_ = on;
    notify_minimum_size_changed();
}

void Label::set_autowrap(bool on) {
    autowrap_ = on;
    notify_minimum_size_changed();
}

void Label::set_font_size_override(int size) {
    font_size_override_ = std::max(0, size);
    notify_minimum_size_changed();
}

int Label::font_size() const { return font_size_override_ > 0 ? font_size_override_ : theme_font_size(); }

Color Label::font_color() const { return color_override_ ? *color_override_ : theme_color("font_color"); }

void Label::enter_tree() {
    Control::enter_tree();
    locale_watch_ = tree()->system<TranslationServer>().locale_changed.connect(
        *this, [this] { notify_minimum_size_changed(); });
    notify_minimum_size_changed();
}

void Label::exit_tree() { locale_watch_.disconnect(); }

std::vector<std::u32string> wrap_text(std::u32string_view text, double width, int size) {
    const TextRenderer& r = TextRenderer::current();
    std::vector<std::u32string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find(U'\n', start);
        const std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? nl : nl - start);
        if (width <= 0.0) {
            out.emplace_back(para);
        } else {
            std::u32string line;
            double line_w = 0.0;
            std::size_t i = 0;
            bool any = false;
            while (i < para.size()) {
                std::size_t j = i;
                while (j < para.size() && para[j] != U' ') ++j;
                const std::u32string_view word = para.substr(i, j - i);
                double word_w = 0.0;
                for (char32_t c : word) word_w += r.advance(c, size);
                const double space_w = line.empty() ? 0.0 : r.advance(U' ', size);
                if (!line.empty() && line_w + space_w + word_w > width) {
                    out.push_back(line);
                    any = true;
                    line.clear();
                    line_w = 0.0;
                }
                if (!line.empty()) {
                    line += U' ';
                    line_w += r.advance(U' ', size);
                }
                for (char32_t c : word) {
                    const double a = r.advance(c, size);
                    if (!line.empty() && line_w + a > width && line_w > 0.0 && line.back() != U' ') {
                        out.push_back(line);
                        any = true;
                        line.clear();
                        line_w = 0.0;
                    }
                    line += c;
                    line_w += a;
                }
                i = j < para.size() ? j + 1 : j;
            }
            if (!line.empty() || !any) out.push_back(line);
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> Label::lines() const {
    const std::u32string text = utf8_decode(displayed_text());
    std::vector<std::string> out;
    for (const auto& l : wrap_text(text, autowrap_ ? size().x : 0.0, font_size())) out.push_back(utf8_encode(l));
    return out;
}

Vec2 Label::content_minimum_size() const {
    const std::string shown = displayed_text();
    if (shown.empty()) return {};
    const TextRenderer& r = TextRenderer::current();
    const int fs = font_size();
    if (!autowrap_) return r.measure(shown, fs);
    const auto wrapped = wrap_text(utf8_decode(shown), size().x, fs);
    return {0.0, static_cast<double>(wrapped.size()) * r.line_height(fs)};
}

void Label::draw(Canvas& canvas) const {
    const TextRenderer& r = TextRenderer::current();
    const int fs = font_size();
    const Color color = font_color();
    const std::vector<std::string> ls = lines();
    if (ls.empty()) return;
    const double lh = r.line_height(fs);
    const double total = lh * static_cast<double>(ls.size());
    double y = 0.0;
    if (v_align_ == VerticalAlignment::Center) y = (size().y - total) / 2.0;
    if (v_align_ == VerticalAlignment::Bottom) y = size().y - total;
    for (const std::string& l : ls) {
        const double w = r.measure(l, fs).x;
        double x = 0.0;
        if (h_align_ == HorizontalAlignment::Center) x = (size().x - w) / 2.0;
        if (h_align_ == HorizontalAlignment::Right) x = size().x - w;
        // Whole pixels keep pixel fonts crisp.
        r.draw(canvas, l, fs, {std::round(x), std::round(y)}, color);
        y += lh;
    }
}

}  // namespace engine
