// CanvasLayer: a screen-space layer for HUDs and overlays. Its children are drawn in the order of
// `layer`, measured from the layer's offset, and by default the camera does not move them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/node.hpp"
#include "engine/scene2d/canvas_item.hpp"

namespace engine {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer");

    // Draw order index: higher layers draw over lower ones; the world canvas counts as 0.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    // Screen-space offset of everything below. Non-finite values are ignored.
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    Transform2D transform() const { return Transform2D{{1.0, 0.0}, {0.0, 1.0}, offset_}; }

    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }

    // When true the camera's canvas transform applies to this layer's children as to the world.
    bool follow_viewport() const { return follow_viewport_; }
    void set_follow_viewport(bool follow) { follow_viewport_ = follow; }

private:
    friend class CanvasItem;

    int layer_ = 1;
    Vec2 offset_{};
    bool visible_ = true;
    bool follow_viewport_ = false;
    // Changes with the offset, so the items below recompute.
    uint64_t transform_version_ = CanvasItem::next_transform_version();
};

// The node as a CanvasLayer, or null: a dynamic_cast by the node's kind tag.
inline CanvasLayer* as_canvas_layer(Node* node) {
    return node && node->kind() == NodeKind::CanvasLayer ? static_cast<CanvasLayer*>(node) : nullptr;
}
inline const CanvasLayer* as_canvas_layer(const Node* node) {
    return node && node->kind() == NodeKind::CanvasLayer ? static_cast<const CanvasLayer*>(node) : nullptr;
}

}  // namespace engine
