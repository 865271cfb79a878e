/*
 * Measures and places the visible child controls along one axis. content_minimum_size() and
 * sort_children() skip the same children and count the same gaps, so a container given its minimum
 * size fits them exactly. Changing one of these methods means changing the other.
 */
#include "engine/ui/box_container.hpp"

#include <algorithm>
#include <vector>

namespace engine {

BoxContainer::BoxContainer(std::string name, bool vertical) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_separation(double s) {
    // Negative values become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    separation_ = std::max(0.0, s);
    notify_minimum_size_changed();
    sort_children();
}

Vec2 BoxContainer::content_minimum_size() const {
    Vec2 total;
    int count = 0;
    for (const auto& child : children()) {
        const auto* c = as_control(child.get());
        if (!c || !c->visible() || c == leaving_child()) continue;
        const Vec2 m = c->combined_minimum_size();
        if (vertical_) {
            total.y += m.y;
            total.x = std::max(total.x, m.x);
        } else {
            total.x += m.x;
            total.y = std::max(total.y, m.y);
        }
        ++count;
    }
    // Gaps lie only between children: three children have two.
    if (count > 1) (vertical_ ? total.y : total.x) += separation_ * (count - 1);
    return total;
}

void BoxContainer::sort_children() {
    std::vector<Control*> items;
    for (const auto& child : children())
        if (auto* c = as_control(child.get()); c && c->visible() && c != leaving_child()) items.push_back(c);
    if (items.empty()) return;

    auto along = [this](Vec2 v) { return vertical_ ? v.y : v.x; };
    const double length = along(size());
    double used = separation_ * static_cast<double>(items.size() - 1);
    double ratio_sum = 0.0;
    for (Control* c : items) {
        used += along(c->combined_minimum_size());
        if (vertical_ ? c->expand_vertical : c->expand_horizontal) ratio_sum += std::max(0.0, c->stretch_ratio);
    }
    // When the children need more than the length, spare is 0 and they keep their minimums,
    // running past the end.
    const double spare = std::max(0.0, length - used);

    double at = 0.0;
    for (Control* c : items) {
        double extent = along(c->combined_minimum_size());
        const bool expands = vertical_ ? c->expand_vertical : c->expand_horizontal;
        // Length 100, separation 10 and two minimums of 20 leave 50 spare; ratios 1 and 3 give
        // extents 32.5 and 57.5. The check on ratio_sum avoids dividing by zero.
        if (expands && ratio_sum > 0.0) extent += spare * std::max(0.0, c->stretch_ratio) / ratio_sum;
        const Vec2 least = c->combined_minimum_size();
        if (vertical_) {
            // A child with centre_across keeps its minimum width, capped at the container's, and
            // is centred; otherwise the offset below comes to 0.
            const double width = c->centre_across ? std::min(size().x, least.x) : size().x;
            c->set_position({(size().x - width) / 2.0, at});
            c->set_size({width, extent});
        } else {
            const double height = c->centre_across ? std::min(size().y, least.y) : size().y;
            c->set_position({at, (size().y - height) / 2.0});
            c->set_size({extent, height});
        }
        at += extent + separation_;
    }
}

}  // namespace engine
