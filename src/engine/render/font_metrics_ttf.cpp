/*
 * Forwards each measurement to the held font or, when that is null, calls the base class by its
 * qualified name for the fixed proportions.
 */
#include "engine/render/font_metrics_ttf.hpp"

namespace engine {

double TtfFontMetrics::advance(char32_t code_point, int size) const {
    return font_ ? font_->advance(code_point, size) : FontMetrics::advance(code_point, size);
}

double TtfFontMetrics::line_height(int size) const {
    return font_ ? font_->line_height(size) : FontMetrics::line_height(size);
}

double TtfFontMetrics::ascent(int size) const { return font_ ? font_->ascent(size) : FontMetrics::ascent(size); }

}  // namespace engine
