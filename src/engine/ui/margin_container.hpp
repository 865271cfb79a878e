// MarginContainer: its child controls fill its rect less the four margins.
#pragma once

#include "engine/ui/container.hpp"

namespace engine {

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}

    double margin_left = 0.0, margin_top = 0.0, margin_right = 0.0, margin_bottom = 0.0;
    void set_margins(double left, double top, double right, double bottom);
    void set_margins(double all) { set_margins(all, all, all, all); }

    void sort_children() override;

protected:
    std::string_view theme_type() const override { return "MarginContainer"; }
    Vec2 content_minimum_size() const override;
};

}  // namespace engine
