// Property: a typed reference to one value of a node, reached through a getter and a setter and
// guarded by a handle, so an animation never touches a freed node. Also the value arithmetic that
// animations need: interpolation (lerp_value) and the sum used by relative steps (add_values).
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/math.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/node.hpp"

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

// One animatable value of one node.
template <class T>
struct Property {
    Handle<Node> target;  // empty once the node is freed: the animation then ends
    std::function<T(Node&)> get;
    std::function<void(Node&, const T&)> set;

    // Whether the property can be read and written right now.
    bool valid() const { return target && get && set; }
};

// Property of `node` through `get` (T(N&)) and `set` (void(N&, const T&)). The handle is to that
// very node, so the downcast back to N is always exact.
template <class T, class N, class Get, class Set>
Property<T> make_property(N* node, Get get, Set set) {
    static_assert(std::is_base_of_v<Node, N>, "a property belongs to a node type");
    static_assert(std::is_invocable_r_v<T, Get&, N&>, "get must be callable as T(N&)");
    static_assert(std::is_invocable_v<Set&, N&, const T&>, "set must be callable as void(N&, const T&)");
    Property<T> p;
    p.target = Handle<Node>(node);
    p.get = [get = std::move(get)](Node& n) -> T { return std::invoke(get, static_cast<N&>(n)); };
    p.set = [set = std::move(set)](Node& n, const T& v) { std::invoke(set, static_cast<N&>(n), v); };
    return p;
}

// Property for a plain data member: make_property(node, &Sprite::alpha).
template <class T, class N, class C>
requires(!std::is_function_v<T>) Property<T> make_property(N* node, T C::*member) {
    static_assert(std::is_base_of_v<C, N>, "the member must belong to the node's type");
    if (!member) return Property<T>{Handle<Node>(node), {}, {}};  // never valid: a step on it ends at once
    return make_property<T>(
        node, [member](N& n) -> T { return n.*member; }, [member](N& n, const T& v) { n.*member = v; });
}

}  // namespace engine
