// Node2D: a canvas item with a position, rotation and scale. Its global transform is the product
// of the transforms of the CanvasItems above it, restarting below a plain Node or a CanvasLayer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene2d/canvas_item.hpp"

namespace engine {

class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = "Node2D");

    // --- local placement. Non-finite values are ignored, so a NaN never spreads through the tree.
    Vec2 position() const { return position_; }
    void set_position(Vec2 position);
    double rotation() const { return rotation_; }  // radians, clockwise on a y-down screen
    void set_rotation(double radians);
    double rotation_degrees() const { return rad_to_deg(rotation_); }
    void set_rotation_degrees(double degrees) { set_rotation(deg_to_rad(degrees)); }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 scale);

    Transform2D transform() const { return local_transform(); }
    // Decomposed into position, rotation and scale; a skew is dropped.
    void set_transform(const Transform2D& transform);

    void translate(Vec2 offset) { set_position(position_ + offset); }
    void rotate(double radians) { set_rotation(rotation_ + radians); }

    // --- global placement (in the space of this node's canvas: world or its CanvasLayer)
    // A parent transform that cannot be inverted (zero scale) leaves the node unchanged.
    void set_global_transform(const Transform2D& global);
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 position);
    double global_rotation() const { return global_transform().rotation(); }
    void set_global_rotation(double radians);
    Vec2 global_scale() const { return global_transform().scale(); }

    Vec2 to_local(Vec2 global_point) const { return global_transform().affine_inverse().xform(global_point); }
    Vec2 to_global(Vec2 local_point) const { return global_transform().xform(local_point); }

    // Global angle of the direction from this node to `global_point`.
    double angle_to_point(Vec2 global_point) const { return (global_point - global_position()).angle(); }
    // Turns the node so its +x axis points at `global_point`.
    void look_at(Vec2 global_point);

    std::optional<Transform2D> global_transform_for_reparent() const override { return global_transform(); }
    void restore_global_transform(const Transform2D& global) override { set_global_transform(global); }

private:
    void rebuild_local();

    Vec2 position_{};
    double rotation_ = 0.0;
    Vec2 scale_{1.0, 1.0};
    // The unscaled basis of the rotation last built, and that rotation's bits (so -0 is not
    // taken for 0): a change of scale alone, or the same rotation set again, needs no sine or
    // cosine. It starts as a NaN's bits, which no rotation has.
    uint64_t basis_rotation_bits_ = 0x7ff8000000000000;
    Transform2D rotation_basis_{};
};

}  // namespace engine
