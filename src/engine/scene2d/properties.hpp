// The animatable properties of canvas items and 2D nodes, for property animations:
// tween->tween_property(props::opacity(sprite), 1.0, 0.15).
#pragma once

#include "engine/anim/property.hpp"
#include "engine/scene2d/canvas_item.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine::props {

// Writes both components at once, so when this and position_y run on the same node, the last write
// decides y.
inline Property<Vec2> position(Node2D* n) {
    // Neither lambda captures anything: each gets the node as its argument, so the target comes
    // only from `n`.
    return make_property<Vec2>(
        n, [](Node2D& x) { return x.position(); }, [](Node2D& x, const Vec2& v) { x.set_position(v); });
}

inline Property<Vec2> scale(Node2D* n) {
    return make_property<Vec2>(
        n, [](Node2D& x) { return x.scale(); }, [](Node2D& x, const Vec2& v) { x.set_scale(v); });
}

// Radians.
inline Property<double> rotation(Node2D* n) {
    // Angles pass through unwrapped, so 0 and a full turn stay different values here.
    return make_property<double>(
        n, [](Node2D& x) { return x.rotation(); }, [](Node2D& x, const double& v) { x.set_rotation(v); });
}

inline Property<double> position_y(Node2D* n) {
    // The setter reads x afresh at each write, so sideways movement made meanwhile is kept: at (3,
    // 5), writing 9 gives (3, 9).
    return make_property<double>(
        n, [](Node2D& x) { return x.position().y; },
        [](Node2D& x, const double& v) { x.set_position({x.position().x, v}); });
}

inline Property<double> opacity(CanvasItem* n) {
    return make_property<double>(
        n, [](CanvasItem& x) { return x.opacity(); }, [](CanvasItem& x, const double& v) { x.set_opacity(v); });
}

inline Property<Color> modulate(CanvasItem* n) {
    return make_property<Color>(
        n, [](CanvasItem& x) { return x.modulate(); }, [](CanvasItem& x, const Color& v) { x.set_modulate(v); });
}

}  // namespace engine::props
