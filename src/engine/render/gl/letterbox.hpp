// Letterbox: where the visible area lands in a window or framebuffer of another shape. The area
// is scaled by the largest whole factor that fits and centred; the rest is bars. A whole factor
// keeps every pixel of the art the same width under nearest filtering; only a surface smaller than
// the area itself is scaled down by a fraction, with its aspect kept. Used by the renderer for
// the GL viewport and by the desktop back end to bring pointer positions back to the visible area.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"

namespace engine {

struct Letterbox {
    // In the outer surface's pixels, from its top-left corner.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Vec2 visible{};

    bool empty() const { return width <= 0 || height <= 0; }

    // A point of the outer surface in visible-area coordinates. Points in the bars land outside
    // [0, visible) and are passed on as they are; an empty box maps everything to the origin.
    Vec2 to_visible(Vec2 outer) const {
        if (empty()) return {};
        return {(outer.x - x) * visible.x / width, (outer.y - y) * visible.y / height};
    }
    Vec2 to_outer(Vec2 v) const {
        if (visible.x <= 0.0 || visible.y <= 0.0) return {};
        return {x + v.x * width / visible.x, y + v.y * height / visible.y};
    }
};

// A length for a window or canvas in whole pixels, from 1 to 16384; NaN gives 1.
inline int whole_pixels(double length) {
    if (!(length >= 1.0)) return 1;
    return static_cast<int>(std::lround(std::min(length, 16384.0)));
}

// The visible area fitted into an outer surface of outer_width x outer_height pixels. Sizes that
// are not positive (a minimised window) give an empty box.
inline Letterbox fit_letterbox(int outer_width, int outer_height, Vec2 visible) {
    Letterbox box;
    box.visible = visible;
    if (outer_width <= 0 || outer_height <= 0 || !(visible.x > 0.0) || !(visible.y > 0.0)) return box;
    const double fit = std::min(outer_width / visible.x, outer_height / visible.y);
    // A hair under a whole factor (a framebuffer rounded down) still counts as that factor.
    const double scale = fit >= 1.0 ? std::floor(fit + 1e-9) : fit;
    box.width = std::clamp(static_cast<int>(std::lround(visible.x * scale)), 1, outer_width);
    box.height = std::clamp(static_cast<int>(std::lround(visible.y * scale)), 1, outer_height);
    box.x = (outer_width - box.width) / 2;
    box.y = (outer_height - box.height) / 2;
    return box;
}

}  // namespace engine
