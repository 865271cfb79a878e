/*
 * Keeps the list of cameras in the tree, picks the current one, and derives the world-to-screen
 * transform from it. Cameras report entering, leaving and being enabled or disabled, and each
 * report may change current_. The pointers are not owned, so a camera has to report its exit
 * before it goes away.
 */
#include "engine/scene2d/viewport.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene2d/camera2d.hpp"
#include "engine/scene2d/canvas_item.hpp"
#include "engine/scene2d/canvas_layer.hpp"

namespace engine {

Viewport::~Viewport() {
    // Cameras point back here, so the link is cut before it would dangle.
    for (Camera2D* camera : cameras_) camera->viewport_ = nullptr;
}

void Viewport::set_visible_size(Vec2 size) {
    if (!(size.x > 0.0) || !(size.y > 0.0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
    visible_size_ = size;
}

Transform2D Viewport::canvas_transform() const {
    if (!current_) return {};
    const Vec2 zoom = current_->zoom();
    const Vec2 focus = current_->screen_center_position();
    // With an 800 by 600 view, focus (100, 50) and zoom 2, the origin is (200, 200), and the focus
    // lands on 100 * 2 + 200 = 400 and 50 * 2 + 200 = 300, the centre.
    const Vec2 origin = visible_size_ * 0.5 - focus * zoom;
    return Transform2D{{zoom.x, 0.0}, {0.0, zoom.y}, origin};
}

Rect2 Viewport::visible_world_rect() const {
    const Transform2D to_world = canvas_transform().affine_inverse();
    const Vec2 a = to_world.xform({0.0, 0.0});
    const Vec2 b = to_world.xform(visible_size_);
    // Sorting the corners keeps the size non-negative even if a negative zoom swaps them.
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

Transform2D Viewport::screen_transform(const CanvasItem& item) const {
    const CanvasLayer* layer = item.canvas_layer();
    if (layer && !layer->follow_viewport()) return item.global_transform();
    return canvas_transform() * item.global_transform();
}

void Viewport::camera_entered(Camera2D* camera, bool take_over) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
    if (!camera->enabled()) return;
    if (take_over || !current_) make_current(camera);
}

void Viewport::camera_exiting(Camera2D* camera) {
    // The camera leaves the list first, so pick_fallback() cannot choose it again.
    std::erase(cameras_, camera);
    if (current_ == camera) {
        current_ = nullptr;
        pick_fallback();
    }
}

void Viewport::camera_enabled_changed(Camera2D* camera) {
    if (camera->enabled()) {
        // Enabling a camera fills an empty slot but does not displace the current one.
        if (!current_) make_current(camera);
    } else if (current_ == camera) {
        current_ = nullptr;
        pick_fallback();
    }
}

void Viewport::make_current(Camera2D* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) != cameras_.end() && camera->enabled())
        current_ = camera;
}

// The earliest-entered enabled camera takes over, so losing a camera never leaves an
// unexpected identity view while another camera is available.
void Viewport::pick_fallback() {
    for (Camera2D* camera : cameras_)
        if (camera->enabled()) {
            current_ = camera;
            return;
        }
}

}  // namespace engine
