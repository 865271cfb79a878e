// Panel draws the theme's "panel" box over its rect; PanelContainer does too and fits its child
// controls inside the box's padding.
#pragma once

#include "engine/ui/container.hpp"

namespace engine {

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "Panel"; }
};

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name)) {}
    void sort_children() override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "PanelContainer"; }
    Vec2 content_minimum_size() const override;
};

}  // namespace engine
