// CheckBox: a toggle button drawn as a box with a mark, caption to its right. `toggled` carries
// the new state.
#pragma once

#include "engine/ui/button.hpp"

namespace engine {

class CheckBox : public Button {
public:
    explicit CheckBox(std::string name = "CheckBox", std::string text = {});

    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "CheckBox"; }
    Vec2 content_minimum_size() const override;
    Rect2 caption_rect() const override;

private:
    double box_size() const;
};

}  // namespace engine
