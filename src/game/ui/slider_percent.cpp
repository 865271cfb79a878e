#include "game/ui/slider_percent.hpp"

#include <algorithm>
#include <cmath>

namespace game {

SliderPercent::SliderPercent(std::string name, engine::HSlider& slider) : Label(std::move(name)), slider_(&slider) {
    // A number, never looked up as a text key.
    set_auto_translate(false);
    set_horizontal_alignment(engine::HorizontalAlignment::Right);
    set_vertical_alignment(engine::VerticalAlignment::Center);
    // Room for "100%", so the row keeps its width as the number changes.
    set_custom_minimum_size({72.0, 0.0});
}

void SliderPercent::ready() {
    if (!slider_) return;
    show_value(slider_->value());
    slider_->value_changed.connect(this, &SliderPercent::show_value);
}

std::string SliderPercent::text_for(double share) {
    if (!std::isfinite(share)) share = 0.0;
    return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100.0))) + "%";
}

void SliderPercent::show_value(double value) {
    if (!slider_) return;
    const double span = slider_->max_value() - slider_->min_value();
    set_text(text_for(span > 0.0 ? (value - slider_->min_value()) / span : 0.0));
}

}  // namespace game
