/*
 * Keeps a camera's view settings and reports changes of its enabled or current state to the tree's
 * Viewport, whose pointer is held from enter_tree to leaving_tree.
 */
#include "engine/scene2d/camera2d.hpp"

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {

Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) {}

Camera2D::~Camera2D() {
    if (viewport_) viewport_->camera_exiting(this);
}

void Camera2D::set_zoom(Vec2 zoom) {
    // One bad component rejects the whole vector: (2, 0) leaves both axes as they were.
    if (!(zoom.x > 0.0) || !(zoom.y > 0.0) || !std::isfinite(zoom.x) || !std::isfinite(zoom.y)) return;
    zoom_ = zoom;
}

void Camera2D::set_offset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
}

void Camera2D::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (viewport_) viewport_->camera_enabled_changed(this);
}

void Camera2D::make_current() {
    enabled_ = true;
    if (viewport_) {
        viewport_->make_current(this);
    } else {
        wants_current_ = true;
    }
}

bool Camera2D::is_current() const { return viewport_ && viewport_->current_camera() == this; }

void Camera2D::enter_tree() {
    Node2D::enter_tree();
    viewport_ = &tree()->system<Viewport>();
    viewport_->camera_entered(this, wants_current_);
    // Spent on this entry, so entering a tree again does not repeat the request.
    wants_current_ = false;
}

void Camera2D::leaving_tree() {
    if (!viewport_) return;
    viewport_->camera_exiting(this);
    // With the pointer null, the destructor does not report the exit a second time.
    viewport_ = nullptr;
}

}  // namespace engine
