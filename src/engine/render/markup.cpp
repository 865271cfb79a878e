/*
 * Turns bracketed markup into plain text with a parallel list of styles, and works out how far a
 * waving glyph is shifted. parse_markup_into decodes the source to code points and offers the
 * inside of each closed bracket pair to Parser::apply. A tag that apply accepts changes the style
 * stacks and vanishes from the text; otherwise the bracket goes through emit like an ordinary
 * character. Colours and waves have separate stacks, so their tags may overlap without nesting.
 * The scratch buffers belong to the thread and are cleared at the start of a parse.
 */
#include "engine/render/markup.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/base/utf8.hpp"

namespace engine {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole string must be a number: "4x" fails because end stops before the x. from_chars takes
// no leading plus, so one is stripped first, and it does read "inf" and "nan", which isfinite then
// turns away.
std::optional<double> parse_number(std::string_view s) {
    double v = 0.0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "wave" followed by space-separated amp=N and freq=N, each at most once.
std::optional<std::pair<double, double>> parse_wave(std::string_view tag) {
    if (!tag.starts_with("wave")) return std::nullopt;
    tag.remove_prefix(4);
    if (!tag.empty() && tag.front() != ' ') return std::nullopt;  // "waves", "wave=..."
    std::optional<double> amp, freq;
    while (!tag.empty()) {
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        if (tag.empty()) break;
        // find gives npos for the last parameter, so the end is capped at what is left.
        const std::size_t end = std::min(tag.find(' '), tag.size());
        const std::string_view param = tag.substr(0, end);
        tag.remove_prefix(end);
        const std::size_t eq = param.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = param.substr(0, eq);
        const std::optional<double> value = parse_number(param.substr(eq + 1));
        std::optional<double>* slot = key == "amp" ? &amp : key == "freq" ? &freq : nullptr;
        // One bad parameter rejects the whole tag: "wave amp=10 amp=20" finds its slot already
        // filled and is shown as text.
        if (!slot || !value || slot->has_value()) return std::nullopt;
        *slot = value;
    }
    // Whatever was not given takes its default, so "wave freq=4" yields amp 20 and freq 4.
    return std::pair{amp.value_or(MarkupText::DEFAULT_WAVE_AMP), freq.value_or(MarkupText::DEFAULT_WAVE_FREQ)};
}

// The style stacks are scratch kept between parses, so text parsed every frame does not allocate.
class Parser {
public:
    // The stacks are borrowed and may still hold tags left open by the previous parse, so they are
    // emptied here.
    Parser(std::vector<Color>& colors, std::vector<std::pair<double, double>>& waves) : colors_(colors), waves_(waves) {
        colors_.clear();
        waves_.clear();
    }

    // True when `tag` (the text between the brackets) was markup and has been applied.
    bool apply(std::string_view tag) {
        if (tag == "/color") return pop(colors_);
        if (tag == "/wave") return pop(waves_);
        if (tag.starts_with("color=")) {
            const std::optional<Color> c = parse_hex_color(tag.substr(6));
            if (c) colors_.push_back(*c);
            return c.has_value();
        }
        if (const auto wave = parse_wave(tag)) {
            waves_.push_back(*wave);
            return true;
        }
        return false;
    }

    // Appends one code point and one style together, which keeps styles indexed by code point. The
    // top of each stack decides the look; outer tags come back when the inner one is popped.
    void emit(MarkupText& out, char32_t cp) const {
        utf8_append(out.text, cp);
        MarkupStyle style;
        if (!colors_.empty()) style.color = colors_.back();
        if (!waves_.empty()) {
            style.wave = true;
            style.wave_amp = waves_.back().first;
            style.wave_freq = waves_.back().second;
        }
        out.styles.push_back(style);
    }

private:
    template <class T>
    static bool pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    std::vector<Color>& colors_;
    std::vector<std::pair<double, double>>& waves_;
};

}  // namespace

std::optional<Color> parse_hex_color(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((digits[i] = hex_digit(text[i])) < 0) return std::nullopt;
    // A short digit d stands for the pair dd, and (16d + d) / 255 is d / 15: the 8 in "#f80" gives
    // 8 / 15, the same as 0x88 / 255.
    if (text.size() == 3) return Color{digits[0] / 15.0, digits[1] / 15.0, digits[2] / 15.0, 1.0};
    const auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0; };
    return Color{byte(0), byte(1), byte(2), text.size() == 8 ? byte(3) : 1.0};
}

MarkupText parse_markup(std::string_view source) {
    MarkupText out;
    parse_markup_into(source, out);
    return out;
}

void parse_markup_into(std::string_view source, MarkupText& out) {
    // Scratch kept between calls: text that changes every frame parses without allocating.
    thread_local std::u32string cps;
    thread_local std::string tag;
    thread_local std::vector<Color> colors;
    thread_local std::vector<std::pair<double, double>> waves;
    cps.clear();
    // Decoding finishes before out is cleared, so source may even be a view of out.text.
    for (std::size_t i = 0; i < source.size();) cps.push_back(utf8_next(source, i));
    out.text.clear();
    out.styles.clear();
    Parser parser(colors, waves);
    for (std::size_t i = 0; i < cps.size();) {
        if (cps[i] == U'[') {
            // The search also stops at another opening bracket. In "[a [wave]" the first bracket
            // meets the second, is emitted as text, and the scan goes on from "a" until it reaches
            // the wave tag and applies it.
            std::size_t j = i + 1;
            while (j < cps.size() && cps[j] != U']' && cps[j] != U'[') ++j;
            if (j < cps.size() && cps[j] == U']') {
                tag.clear();
                for (std::size_t k = i + 1; k < j; ++k) utf8_append(tag, cps[k]);
                if (parser.apply(tag)) {
                    i = j + 1;
                    continue;
                }
            }
        }
        parser.emit(out, cps[i]);
        ++i;
    }
}

double wave_offset(double amp, double freq, double time, int glyph_index) {
    const double v =
        amp * WAVE_PIXELS_PER_AMP * std::sin(freq * WAVE_SPEED * time - glyph_index * WAVE_PHASE_PER_GLYPH);
    // Huge finite inputs can overflow to infinity, whose sine is NaN; such a glyph stays on its
    // line.
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace engine
