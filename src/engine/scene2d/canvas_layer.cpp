/*
 * Builds a canvas layer and restamps its transform when the offset changes.
 */
#include "engine/scene2d/canvas_layer.hpp"

#include <cmath>

namespace engine {

CanvasLayer::CanvasLayer(std::string name) : Node(std::move(name)) {
    set_kind(NodeKind::CanvasLayer);
}

void CanvasLayer::set_offset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == offset_) return;
    offset_ = offset;
    // Also counts a move; without it items below would keep returning cached transforms.
    transform_version_ = CanvasItem::next_transform_version();
}

}  // namespace engine
