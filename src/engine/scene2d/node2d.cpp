/*
 * Keeps a node's position, rotation and scale in step with the local transform held by its base
 * class. The setters for a single field skip non-finite or unchanged values, then store the field
 * and push a new transform. The global setters turn their goal into a local one through the
 * parent's inverse and end in set_transform(), so only local values are ever stored.
 */
#include "engine/scene2d/node2d.hpp"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool finite(const Transform2D& t) { return finite(t.x) && finite(t.y) && finite(t.origin); }

}  // namespace

Node2D::Node2D(std::string name) : CanvasItem(std::move(name)) {}

void Node2D::set_position(Vec2 position) {
    // NaN is unequal even to itself, so the equality test alone would let it through.
    if (!finite(position) || position == position_) return;
    position_ = position;
    // Moving keeps the basis, so the trigonometry is not redone.
    Transform2D local = local_transform();
    local.origin = position;
    set_local_transform(local);
}

void Node2D::set_rotation(double radians) {
    if (!std::isfinite(radians) || radians == rotation_) return;
    rotation_ = radians;
    rebuild_local();
}

void Node2D::set_scale(Vec2 scale) {
    if (!finite(scale) || scale == scale_) return;
    scale_ = scale;
    rebuild_local();
}

// Rebuilds the local transform from the three parts instead of storing the argument, so the fields
// and the transform cannot disagree.
void Node2D::set_transform(const Transform2D& transform) {
    if (!finite(transform)) return;
    position_ = transform.origin;
    rotation_ = transform.rotation();
    scale_ = transform.scale();
    rebuild_local();
}

void Node2D::set_global_transform(const Transform2D& global) {
    if (!finite(global)) return;
    const Transform2D parent = parent_global_transform();
    const double det = parent.determinant();
    // Stops only where the inverse would overflow or come near it: a parent scale of (0.001,
    // 0.001) has determinant 1e-6 and passes, while (0, 1) has 0 and returns.
    if (!std::isfinite(det) || std::abs(det) < 1e-300) return;
    set_transform(parent.affine_inverse() * global);
}

void Node2D::set_global_position(Vec2 position) {
    if (!finite(position)) return;
    Transform2D global = global_transform();
    global.origin = position;
    set_global_transform(global);
}

void Node2D::set_global_rotation(double radians) {
    if (!std::isfinite(radians)) return;
    const Transform2D current = global_transform();
    set_global_transform(Transform2D::make(current.origin, radians, current.scale()));
}

void Node2D::look_at(Vec2 global_point) {
    // A point at the node's own position gives no direction, so the rotation stays as it is.
    if (!finite(global_point) || global_point == global_position()) return;
    set_global_rotation(angle_to_point(global_point));
}

void Node2D::rebuild_local() {
    // Compared by bits, so -0 and 0 keep their own bases (memcpy: the web build's library has no bit_cast).
    uint64_t bits = 0;
    std::memcpy(&bits, &rotation_, sizeof bits);
    if (bits != basis_rotation_bits_) {
        rotation_basis_ = Transform2D::make({}, rotation_, {1.0, 1.0});
        basis_rotation_bits_ = bits;
    }
    // The same products as Transform2D::make, as its unit basis times the scale is exact.
    set_local_transform({rotation_basis_.x * scale_.x, rotation_basis_.y * scale_.y, position_});
}

}  // namespace engine
