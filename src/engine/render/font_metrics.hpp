// FontMetrics: the measurements text layout needs from a font. A Font answers them from its
// TrueType face; StandInMetrics answers with fixed proportions (every glyph 0.6 em wide), so text
// lays out the same way in headless runs and tests whether or not a face is loaded.
#pragma once

#include <memory>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics();
    // Horizontal distance from this glyph's origin to the next one's, in pixels at `size`.
    virtual double advance(char32_t code_point, int size) const = 0;
    // Pen adjustment between two neighbours (usually zero or negative).
    virtual double kerning(char32_t left, char32_t right, int size) const = 0;
    virtual double line_height(int size) const = 0;
    // Distance from the top of a line to its baseline.
    virtual double ascent(int size) const = 0;
};

class StandInMetrics final : public FontMetrics {
public:
    static constexpr double ADVANCE_EM = 0.6;
    static constexpr double LINE_HEIGHT_EM = 1.2;
    static constexpr double ASCENT_EM = 0.8;

    double advance(char32_t, int size) const override { return ADVANCE_EM * size; }
    double kerning(char32_t, char32_t, int) const override { return 0.0; }
    double line_height(int size) const override { return LINE_HEIGHT_EM * size; }
    double ascent(int size) const override { return ASCENT_EM * size; }

    // One shared instance: it has no state, and labels keep what they laid out with.
    static const std::shared_ptr<const FontMetrics>& shared();
};

}  // namespace engine
