// TtfFontMetrics: FontMetrics answered by a real Font, so labels measure what is drawn.
// Label2D::set_default_metrics(std::make_shared<TtfFontMetrics>(font)) switches every label.
#pragma once

#include <memory>

#include "engine/render/font.hpp"
#include "engine/render/font_metrics.hpp"

namespace engine {

class TtfFontMetrics : public FontMetrics {
public:
    // A null font answers with the base class's fixed proportions.
    explicit TtfFontMetrics(std::shared_ptr<const Font> font) : font_(std::move(font)) {}

    double advance(char32_t code_point, int size) const override;
    double line_height(int size) const override;
    double ascent(int size) const override;

    const std::shared_ptr<const Font>& font() const { return font_; }

private:
    std::shared_ptr<const Font> font_;
};

}  // namespace engine
