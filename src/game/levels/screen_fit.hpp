// Screen fitting for text that lives in the world but must read the same whatever the camera:
// the transform from a node's parent to the screen, and font sizes in world pixels that give a
// wanted size on screen.
#pragma once

#include <optional>

#include "engine/base/math.hpp"
#include "engine/scene2d/node2d.hpp"

namespace game {

struct ScreenFit {
    engine::Transform2D to_screen;  // from the node's parent to the visible area
    double zoom = 1.0;              // screen pixels per parent unit
};

// None outside a tree or while the transform is degenerate.
std::optional<ScreenFit> screen_fit_of(const engine::Node2D& node);

// A world font size for `screen_size` pixels on screen at `zoom`, in steps of 8, so a zooming
// camera makes few distinct glyph sizes; the node's scale makes up the rest.
int world_font_size(double screen_size, double zoom);

}  // namespace game
