// Overlap shapes for Area2D, and their exact overlap tests once placed in world space.
// Shapes are open: touching edges do not overlap, and a shape with no area overlaps nothing it
// merely touches.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "engine/base/math.hpp"

namespace engine {

struct CircleShape {
    double radius = 0.0;
    Vec2 offset{};
};

// A rectangle of `size` centred on `offset`.
struct RectShape {
    Vec2 size{};
    Vec2 offset{};
};

using Shape = std::variant<CircleShape, RectShape>;

// A shape under a global transform. Circles scale by the larger axis scale; rectangles become
// oriented boxes (parallelograms under a skewing transform).
struct PlacedShape {
    enum class Kind : uint8_t { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 center{};
    double radius = 0.0;  // circle
    Vec2 half_x{};        // box: half-extent vectors along its two edges
    Vec2 half_y{};
    Vec2 normal_x{};  // box: normals of its edges (not unit length)
    Vec2 normal_y{};
    Vec2 min{};  // bounds
    Vec2 max{};
};

// Null for a shape that cannot be placed: non-finite numbers, or a transform that flattens it.
// Negative sizes count as their magnitude.
std::optional<PlacedShape> place_shape(const Shape& shape, const Transform2D& global);
// The same, written into `out` (false where the above gives null), for callers that keep their
// placed shapes in place. A circle leaves the box's fields of `out` as they were.
bool place_shape_into(const Shape& shape, const Transform2D& global, PlacedShape& out);
bool placed_shapes_overlap(const PlacedShape& a, const PlacedShape& b);
bool shapes_overlap(const Shape& a, const Transform2D& a_global, const Shape& b, const Transform2D& b_global);

}  // namespace engine
