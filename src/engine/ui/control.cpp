#include "engine/ui/control.hpp"

#include <algorithm>

namespace engine {

void Control::set_position(Vec2 p) {
    position_ = p;
    // Node2D children and the renderer follow the control through the canvas transform.
    set_local_transform(Transform2D::make(p, 0.0, {1.0, 1.0}));
}

void Control::set_size(Vec2 s) {
    const Vec2 min = combined_minimum_size();
    s.x = std::max(s.x, min.x);
    s.y = std::max(s.y, min.y);
    if (s == size_) return;
    size_ = s;
    resized.emit();
}

Vec2 Control::global_position() const { return global_transform().origin; }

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
