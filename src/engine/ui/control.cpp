#include "engine/ui/control.hpp"

#include <algorithm>

namespace engine {

void Control::set_size(Vec2 s) {
    const Vec2 min = combined_minimum_size();
    s.x = std::max(s.x, min.x);
    s.y = std::max(s.y, min.y);
    if (s == size_) return;
    size_ = s;
    resized.emit();
}

Vec2 Control::global_position() const {
    Vec2 p = position_;
    for (const Node* n = parent(); n; n = n->parent()) {
        const auto* c = dynamic_cast<const Control*>(n);
        if (!c) break;
        p += c->position_;
    }
    return p;
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == custom_minimum_size_) return;
    custom_minimum_size_ = s;
    notify_minimum_size_changed();
}

Vec2 Control::combined_minimum_size() const {
    const Vec2 content = content_minimum_size();
    return {std::max(custom_minimum_size_.x, content.x), std::max(custom_minimum_size_.y, content.y)};
}

void Control::notify_minimum_size_changed() {
    const Vec2 min = combined_minimum_size();
    if (size_.x < min.x || size_.y < min.y) set_size(size_);
    minimum_size_changed.emit();
}

}  // namespace engine
