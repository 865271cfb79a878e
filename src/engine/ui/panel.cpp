/*
 * Draws the theme's "panel" box; for the container the same box also sets the padding, added to
 * the minimum size and taken off the rect given to its child controls, so the two agree.
 */
#include "engine/ui/panel.hpp"

#include "engine/ui/theme.hpp"

namespace engine {

void Panel::draw(Canvas& canvas) const { theme_style("panel").draw(canvas, {{}, size()}); }

void PanelContainer::draw(Canvas& canvas) const { theme_style("panel").draw(canvas, {{}, size()}); }

Vec2 PanelContainer::content_minimum_size() const {
    return children_minimum_size() + theme_style("panel").padding_size();
}

void PanelContainer::sort_children() {
    const Rect2 inner = theme_style("panel").content_rect({{}, size()});
    for (const auto& child : children())
        if (auto* c = as_control(child.get()); c && c != leaving_child()) fit_child_in_rect(*c, inner);
}

}  // namespace engine
