// Small value types for 2D geometry: vectors, colours and affine transforms.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    // Multiplies component by component, as for a per-axis scale; dot() and cross() give the
    // scalar products.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    double length() const { return std::hypot(x, y); }
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when the turn from this vector to `o` goes from +x toward +y: (1, 0) cross (0, 1)
    // is 1. Zero means the two are parallel or one of them is zero.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double angle() const { return std::atan2(y, x); }
    Vec2 normalized() const {
        const double l = length();
        // A zero vector has no direction and stays zero instead of dividing by zero, so
        // direction_to() between equal points is zero too.
        return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
    }
    Vec2 direction_to(Vec2 o) const { return (o - *this).normalized(); }
    Vec2 rotated(double radians) const {
        const double c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // Moves toward `to` by at most `delta`, never past it.
    Vec2 move_toward(Vec2 to, double delta) const {
        const Vec2 d = to - *this;
        const double l = d.length();
        // The second test matters when `delta` is negative: the first then never holds, and a zero
        // length would reach the division below. From (0, 0) to (10, 0), a delta of 3 gives (3, 0)
        // and 12 gives (10, 0).
        if (l <= delta || l <= 1e-12) return to;
        return *this + d / l * delta;
    }
};

constexpr Vec2 operator*(double s, Vec2 v) { return v * s; }

struct Color {
    double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect2 {
    Vec2 position;
    Vec2 size;
    constexpr Vec2 end() const { return position + size; }
    constexpr bool contains(Vec2 p) const {
        // The far edges are excluded, so a point on the border shared by two adjoining rectangles
        // belongs to only one, and a zero or negative size contains nothing.
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    constexpr bool operator==(const Rect2&) const = default;
};

// Column-major 2x3 affine transform: x axis, y axis, origin.
struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin{};

    static Transform2D make(Vec2 position, double rotation, Vec2 scale) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        // Scale applies first, then rotation, then the move to `position`, so the scale follows
        // the object's own axes.
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }
    constexpr Vec2 xform(Vec2 v) const { return {x.x * v.x + y.x * v.y + origin.x, x.y * v.x + y.y * v.y + origin.y}; }
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    // The product applies `o` first and then this one, so a parent's transform goes on the left.
    // The axes of `o` are directions and skip the origin; its origin is a point and takes it.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    Transform2D affine_inverse() const {
        const double det = determinant();
        // A zero determinant has no inverse; the result then has zero axes and sends every point
        // to zero, without infinities.
        const double inv = det != 0.0 ? 1.0 / det : 0.0;
        Transform2D t{{y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {}};
        // Needs the inverted axes set above. With both axes scaled by 2 and origin (10, 0), the
        // axes become 0.5 and the origin (-5, 0), so (12, 0) maps back to (1, 0).
        t.origin = -t.basis_xform(origin);
        return t;
    }
    double rotation() const { return std::atan2(x.y, x.x); }
    Vec2 scale() const {
        // A mirror is always reported on y, because rotation() reads the x axis alone: a scale of
        // (-1, 1) reads back as half a turn with scale (1, -1), which describes the same axes.
        const double sign = determinant() < 0.0 ? -1.0 : 1.0;
        return {x.length(), sign * y.length()};
    }
};

constexpr double deg_to_rad(double d) { return d * std::numbers::pi / 180.0; }
constexpr double rad_to_deg(double r) { return r * 180.0 / std::numbers::pi; }

}  // namespace engine
