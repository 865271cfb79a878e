// The value arithmetic that animations need: interpolation (lerp_value) and the sum used by
// relative steps (add_values), for the node properties (core/property.hpp) they drive.
#pragma once

#include <concepts>

#include "engine/base/math.hpp"
#include "engine/core/property.hpp"

namespace engine {

// --- interpolation: exact at t = 0 and t = 1; t outside [0, 1] extrapolates (overshooting curves).
inline double lerp_value(double a, double b, double t) {
    return (1.0 - t) * a + t * b;
}
inline Vec2 lerp_value(const Vec2& a, const Vec2& b, double t) {
    return {lerp_value(a.x, b.x, t), lerp_value(a.y, b.y, t)};
}
inline Color lerp_value(const Color& a, const Color& b, double t) {
    return {lerp_value(a.r, b.r, t), lerp_value(a.g, b.g, t), lerp_value(a.b, b.b, t), lerp_value(a.a, b.a, t)};
}

// --- sums for relative steps ("move by" instead of "move to").
inline double add_values(double a, double b) {
    return a + b;
}
inline Vec2 add_values(const Vec2& a, const Vec2& b) {
    return a + b;
}
inline Color add_values(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// A value type animations can drive. Other types join by providing both functions (found by ADL).
template <class T>
concept Tweenable = std::copy_constructible<T> && requires(const T& a, const T& b, double t) {
    { lerp_value(a, b, t) } -> std::convertible_to<T>;
    { add_values(a, b) } -> std::convertible_to<T>;
};

}  // namespace engine
