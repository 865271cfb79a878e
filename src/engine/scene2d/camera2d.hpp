// Camera2D: a point of view into the world. The current camera of a tree decides the Viewport's
// canvas transform; the first enabled camera to enter the tree becomes current if none is.
#pragma once

#include <string>

#include "engine/scene2d/node2d.hpp"

namespace engine {

class Viewport;

class Camera2D : public Node2D {
public:
    explicit Camera2D(std::string name = "Camera2D");
    ~Camera2D() override;

    // Magnification: (2, 2) shows the world twice as big. Components that are not positive and
    // finite are ignored.
    Vec2 zoom() const { return zoom_; }
    void set_zoom(Vec2 zoom);

    // Drawing offset in world units added to the camera position (screen shake, look-ahead).
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);

    // A disabled camera is never current; disabling the current one hands over to another.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    // Makes this camera current (enabling it). Called outside the tree, it takes effect on entering.
    void make_current();
    bool is_current() const;

    // The point the screen centre shows: global position plus offset.
    Vec2 screen_center_position() const { return global_position() + offset_; }

    void enter_tree() override;

private:
    friend class Viewport;

    void leaving_tree() final;

    Vec2 zoom_{1.0, 1.0};
    Vec2 offset_{};
    bool enabled_ = true;
    bool wants_current_ = false;
    Viewport* viewport_ = nullptr;  // set while inside a tree
};

}  // namespace engine
