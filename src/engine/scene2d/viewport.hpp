// Viewport: the tree's view of the world. It tracks which Camera2D is current and turns world
// coordinates into screen coordinates and back. One per tree, via tree.system<Viewport>().
#pragma once

#include <vector>

#include "engine/core/scene_tree.hpp"

namespace engine {

class Camera2D;
class CanvasItem;

class Viewport : public TreeSystem {
public:
    Viewport() = default;
    ~Viewport() override;

    // Size of the visible area in screen pixels, given by the program (zero until then). Sizes that
    // are not positive and finite are ignored.
    Vec2 visible_size() const { return visible_size_; }
    void set_visible_size(Vec2 size);

    Camera2D* current_camera() const { return current_; }

    // World to screen. With no camera: the identity. With one, the camera's global position plus
    // its offset lands on the screen centre and the world is scaled by its zoom, so zoom (2, 2)
    // shows things twice as big. The camera's rotation is not applied.
    Transform2D canvas_transform() const;
    Vec2 world_to_screen(Vec2 world) const { return canvas_transform().xform(world); }
    Vec2 screen_to_world(Vec2 screen) const { return canvas_transform().affine_inverse().xform(screen); }
    // The world area on screen, for culling.
    Rect2 visible_world_rect() const;
    // Where a renderer draws `item`: its global transform, under the camera unless the item sits in
    // a CanvasLayer that does not follow the viewport.
    Transform2D screen_transform(const CanvasItem& item) const;

private:
    friend class Camera2D;

    void camera_entered(Camera2D* camera, bool take_over);
    void camera_exiting(Camera2D* camera);
    void camera_enabled_changed(Camera2D* camera);
    void make_current(Camera2D* camera);
    void pick_fallback();

    Vec2 visible_size_{};
    // Cameras inside the tree, in the order they entered.
    std::vector<Camera2D*> cameras_;
    Camera2D* current_ = nullptr;
};

}  // namespace engine
