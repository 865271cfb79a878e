// ColorRect: a control that fills its rect with one colour (backgrounds, fades).
#pragma once

#include "engine/ui/control.hpp"

namespace engine {

class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", Color color = {}) : Control(std::move(name)), color(color) {}

    Color color;
    void draw(Canvas& canvas) const override;
};

}  // namespace engine
