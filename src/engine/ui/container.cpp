/*
 * Keeps the layout current through signals: the constructor hooks the container's own resize and
 * each entering control's minimum size and exit. A changed minimum is announced before
 * sort_children() runs, so the container can grow first and the children are placed in its new
 * size. Subclasses override sort_children() and build it on the two helpers below.
 */
#include "engine/ui/container.hpp"

#include <algorithm>

namespace engine {

Container::Container(std::string name) : Control(std::move(name)) {
    resized.connect(*this, [this] { sort_children(); });
    child_entered_tree.connect(*this, [this](Node* child) {
        if (auto* c = as_control(child)) {
            c->minimum_size_changed.connect(*this, [this] {
                notify_minimum_size_changed();
                sort_children();
            });
            c->tree_exiting.connect(*this, [this, c] {
                if (c->parent() != this || !is_inside_tree()) return;
                // The child is still in children() here, so this mark is what keeps it out of
                // children_minimum_size() during the pass.
                leaving_ = c;
                notify_minimum_size_changed();
                sort_children();
                leaving_ = nullptr;
            });
        }
        notify_minimum_size_changed();
        sort_children();
    });
}

void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
    child.set_position(rect.position);
    child.set_size(rect.size);
}

Vec2 Container::children_minimum_size() const {
    Vec2 m;
    for (const auto& child : children())
        if (const auto* c = as_control(child.get()); c && c->visible() && c != leaving_) {
            const Vec2 s = c->combined_minimum_size();
            m = {std::max(m.x, s.x), std::max(m.y, s.y)};
        }
    return m;
}

}  // namespace engine
