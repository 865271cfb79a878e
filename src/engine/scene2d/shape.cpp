#include "engine/scene2d/shape.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }

// Half-width of a box's shadow on `axis` (scaled by the axis length, like every projection here).
double box_reach(const PlacedShape& box, Vec2 axis) {
    return std::abs(box.half_x.dot(axis)) + std::abs(box.half_y.dot(axis));
}

double reach(const PlacedShape& s, Vec2 axis) {
    return s.kind == PlacedShape::Kind::Circle ? s.radius * axis.length() : box_reach(s, axis);
}

bool separated_on(const PlacedShape& a, const PlacedShape& b, Vec2 axis) {
    return std::abs((b.center - a.center).dot(axis)) >= reach(a, axis) + reach(b, axis);
}

bool circles_overlap(const PlacedShape& a, const PlacedShape& b) {
    const double r = a.radius + b.radius;
    return (b.center - a.center).length_squared() < r * r;
}

// Separating axes for a circle and a convex polygon: the polygon's edge normals and the axis
// from the circle centre to the polygon's nearest corner.
bool circle_box_overlap(const PlacedShape& circle, const PlacedShape& box) {
    if (separated_on(circle, box, box.normal_x) || separated_on(circle, box, box.normal_y)) return false;
    Vec2 nearest = box.center;
    double best = INFINITY;
    for (const double sx : {-1.0, 1.0})
        for (const double sy : {-1.0, 1.0}) {
            const Vec2 corner = box.center + box.half_x * sx + box.half_y * sy;
            const double d = (corner - circle.center).length_squared();
            if (d < best) {
                best = d;
                nearest = corner;
            }
        }
    const Vec2 axis = nearest - circle.center;
    if (axis.length_squared() == 0.0) return circle.radius > 0.0;  // the centre sits on the corner
    return !separated_on(circle, box, axis);
}

bool boxes_overlap(const PlacedShape& a, const PlacedShape& b) {
    return !separated_on(a, b, a.normal_x) && !separated_on(a, b, a.normal_y) && !separated_on(a, b, b.normal_x) &&
           !separated_on(a, b, b.normal_y);
}

}  // namespace

std::optional<PlacedShape> place_shape(const Shape& shape, const Transform2D& global) {
    PlacedShape out;
    if (!place_shape_into(shape, global, out)) return std::nullopt;
    return out;
}

namespace {

bool place_circle(const CircleShape& circle, const Transform2D& global, PlacedShape& out) {
    // Most circles sit on their area's origin under a move alone; the general form below gives
    // the same numbers there, for less.
    const bool moved_only = global.x.x == 1.0 && global.x.y == 0.0 && global.y.x == 0.0 && global.y.y == 1.0;
    const bool centred = circle.offset.x == 0.0 && circle.offset.y == 0.0;
    if (moved_only && centred) {
        out.kind = PlacedShape::Kind::Circle;
        out.center = global.origin;
        out.radius = std::abs(circle.radius);
        const Vec2 r{out.radius, out.radius};
        out.min = out.center - r;
        out.max = out.center + r;
        // Finite bounds need a finite centre and radius, so this is every check below.
        return finite(out.min) && finite(out.max);
    }
    if (!finite(global.origin) || !std::isfinite(circle.radius) || !finite(circle.offset)) return false;
    if (!moved_only && (!finite(global.x) || !finite(global.y))) return false;
    out.kind = PlacedShape::Kind::Circle;
    out.center = centred ? global.origin : global.xform(circle.offset);
    out.radius = std::abs(circle.radius);
    if (!moved_only) out.radius *= std::sqrt(std::max(global.x.length_squared(), global.y.length_squared()));
    const Vec2 r{out.radius, out.radius};
    out.min = out.center - r;
    out.max = out.center + r;
    return finite(out.min) && finite(out.max) && std::isfinite(out.radius);
}

bool place_box(const RectShape& rect, const Transform2D& global, PlacedShape& out) {
    if (!finite(global.x) || !finite(global.y) || !finite(global.origin)) return false;
    if (!finite(rect.size) || !finite(rect.offset)) return false;
    // A zero axis would give a zero normal, which separates nothing from anything.
    if (global.x.length_squared() == 0.0 || global.y.length_squared() == 0.0 || global.determinant() == 0.0)
        return false;
    out.kind = PlacedShape::Kind::Box;
    out.center = global.xform(rect.offset);
    out.radius = 0.0;
    out.half_x = global.x * (std::abs(rect.size.x) * 0.5);
    out.half_y = global.y * (std::abs(rect.size.y) * 0.5);
    out.normal_x = perpendicular(global.y);  // the edges along y face x
    out.normal_y = perpendicular(global.x);
    const Vec2 extent{std::abs(out.half_x.x) + std::abs(out.half_y.x), std::abs(out.half_x.y) + std::abs(out.half_y.y)};
    out.min = out.center - extent;
    out.max = out.center + extent;
    return finite(out.min) && finite(out.max);
}

}  // namespace

bool place_shape_into(const Shape& shape, const Transform2D& global, PlacedShape& out) {
    if (const auto* circle = std::get_if<CircleShape>(&shape)) return place_circle(*circle, global, out);
    return place_box(std::get<RectShape>(shape), global, out);
}

bool placed_shapes_overlap(const PlacedShape& a, const PlacedShape& b) {
    using Kind = PlacedShape::Kind;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) return circles_overlap(a, b);
    if (a.kind == Kind::Circle) return circle_box_overlap(a, b);
    if (b.kind == Kind::Circle) return circle_box_overlap(b, a);
    return boxes_overlap(a, b);
}

bool shapes_overlap(const Shape& a, const Transform2D& a_global, const Shape& b, const Transform2D& b_global) {
    const auto pa = place_shape(a, a_global);
    const auto pb = place_shape(b, b_global);
    return pa && pb && placed_shapes_overlap(*pa, *pb);
}

}  // namespace engine
