// FontMetrics: the measurements text layout needs from a font. The base class is a fixed-
// proportion stand-in (every glyph 0.6 em wide) used until a real font is plugged in.
#pragma once

namespace engine {

struct FontMetrics {
    static constexpr double ADVANCE_EM = 0.6;
    static constexpr double LINE_HEIGHT_EM = 1.2;
    static constexpr double ASCENT_EM = 0.8;

    virtual ~FontMetrics();
    // Horizontal distance from this glyph's origin to the next one's.
    virtual double advance(char32_t code_point, int size) const;
    virtual double line_height(int size) const;
    // Height of the tallest glyph above the baseline.
    virtual double ascent(int size) const;
};

}  // namespace engine
