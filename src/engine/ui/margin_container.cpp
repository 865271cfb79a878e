/*
 * Insets the child controls by four margins, which are added to the minimum size and taken off the
 * rect in layout; the two sums must stay in step.
 */
#include "engine/ui/margin_container.hpp"

#include <algorithm>

namespace engine {

void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    margin_left = std::max(0.0, left);
    margin_top = std::max(0.0, top);
    margin_right = std::max(0.0, right);
    margin_bottom = std::max(0.0, bottom);
    notify_minimum_size_changed();
    sort_children();
}

Vec2 MarginContainer::content_minimum_size() const {
    return children_minimum_size() + Vec2{margin_left + margin_right, margin_top + margin_bottom};
}

void MarginContainer::sort_children() {
    // Margins wider than the container give an empty rect, not a negative one: width 50 with 30 on
    // both sides leaves 0.
    const Rect2 inner{{margin_left, margin_top},
                      {std::max(0.0, size().x - margin_left - margin_right),
                       std::max(0.0, size().y - margin_top - margin_bottom)}};
    for (const auto& child : children())
        if (auto* c = as_control(child.get()); c && c != leaving_child()) fit_child_in_rect(*c, inner);
}

}  // namespace engine
