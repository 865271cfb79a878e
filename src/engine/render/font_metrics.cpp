/*
 * Sizes text without a font by multiplying fixed em proportions by the pixel size, whatever the
 * code point.
 */
#include "engine/render/font_metrics.hpp"

namespace engine {

FontMetrics::~FontMetrics() = default;

double FontMetrics::advance(char32_t, int size) const { return ADVANCE_EM * size; }

double FontMetrics::line_height(int size) const { return LINE_HEIGHT_EM * size; }

double FontMetrics::ascent(int size) const { return ASCENT_EM * size; }

}  // namespace engine
