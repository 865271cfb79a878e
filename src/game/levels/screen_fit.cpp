/*
 * Measures how a node's parent maps to the screen, and divides a wanted screen size by that zoom
 * to get a world font size.
 */
#include "game/levels/screen_fit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"

namespace game {

std::optional<ScreenFit> screen_fit_of(const engine::Node2D& node) {
    if (!node.is_inside_tree()) return std::nullopt;
    const engine::CanvasItem* parent = engine::as_canvas_item(node.parent());
    const engine::Transform2D parent_global = parent ? parent->global_transform() : engine::Transform2D{};
    ScreenFit fit;
    fit.to_screen = node.tree()->system<engine::Viewport>().canvas_transform() * parent_global;
    fit.zoom = fit.to_screen.x.length();
    // Rejecting a zoom near zero here keeps callers from dividing by it.
    if (!std::isfinite(fit.zoom) || fit.zoom <= 1e-6) return std::nullopt;
    return fit;
}

int world_font_size(double screen_size, double zoom) {
    constexpr int STEP = 8;
    const double wanted = screen_size / zoom;
    // 46 pixels at zoom 2 want 23, which rounds up to 3 steps, or 24. The cap of 2048 bounds the
    // result at tiny zooms.
    const int steps = static_cast<int>(std::ceil(std::min(wanted, 2048.0) / STEP));
    return std::max(STEP, steps * STEP);
}

}  // namespace game
