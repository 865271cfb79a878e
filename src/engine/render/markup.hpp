// Inline markup for rich-text labels.
//
//   [color=#RRGGBB] [color=#RRGGBBAA] [color=#RGB] ... [/color]
//   [wave] [wave amp=100 freq=4] ... [/wave]
//
// Tags nest, and may be left open to the end of the text. A closing tag ends the innermost open
// tag of its kind. Anything else in brackets (unknown names, bad colours or numbers, a closing tag
// with nothing open, a bracket never closed) is shown as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

struct MarkupStyle {
    std::optional<Color> color;  // none: the label's own colour
    bool wave = false;
    double wave_amp = 0.0;
    double wave_freq = 0.0;
    bool operator==(const MarkupStyle&) const = default;
};

struct MarkupText {
    static constexpr double DEFAULT_WAVE_AMP = 20.0;
    static constexpr double DEFAULT_WAVE_FREQ = 5.0;

    std::string text;                 // what is shown, valid UTF-8
    std::vector<MarkupStyle> styles;  // one per code point of `text`
};

MarkupText parse_markup(std::string_view source);
// parse_markup into `out`, reusing its storage.
void parse_markup_into(std::string_view source, MarkupText& out);
// The visible text alone, as stored values want it.
inline std::string strip_markup(std::string_view source) { return parse_markup(source).text; }

// "#RGB", "#RRGGBB" or "#RRGGBBAA", any case.
std::optional<Color> parse_hex_color(std::string_view text);

// Vertical offset in pixels (positive is down) of the glyph at code point `glyph_index` of the
// text, `time` seconds into the animation:
//   amp * WAVE_PIXELS_PER_AMP * sin(freq * WAVE_SPEED * time - glyph_index * WAVE_PHASE_PER_GLYPH)
// so amp 100 swings 2.5 px either way, freq 4 goes round about 1.3 times a second, and the crest
// travels forward along the text, one cycle every ten glyphs or so. Non-finite input gives 0.
constexpr double WAVE_PIXELS_PER_AMP = 1.0 / 40.0;
constexpr double WAVE_SPEED = 2.0;
constexpr double WAVE_PHASE_PER_GLYPH = 0.6;
double wave_offset(double amp, double freq, double time, int glyph_index);

}  // namespace engine
