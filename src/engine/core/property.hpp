// Property: a typed reference to one value of a node, reached through a getter and a setter and
// guarded by a handle, so whoever drives it (animations, sound fades) never touches a freed node.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/anchor.hpp"
#include "engine/core/node.hpp"

namespace engine {

// One value of one node.
template <class T>
struct Property {
    Handle<Node> target;  // empty once the node is freed: whoever drives it stops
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
