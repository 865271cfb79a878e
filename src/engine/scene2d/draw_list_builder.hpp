// Turns the scene tree into one frame's DrawList: the world canvas through the current camera,
// then each CanvasLayer in screen space, ordered by layer index (the world counts as layer 0);
// within a canvas, tree order with z_index among siblings. Hidden subtrees are skipped.
// Headless runs build the same list, so draw-call counts are measured without a GPU. What cannot
// be seen is left out (see Canvas::set_view): quads outside the visible area, and whatever an
// opaque full-screen rectangle drawn later hides, such as the play field under a menu's backdrop.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/canvas.hpp"

namespace engine {

class SceneTree;
class Node;
class CanvasLayer;

class DrawListBuilder {
public:
    void build(SceneTree& tree, DrawList& out);
    // On by default; off builds every quad, for comparing the two.
    void set_culling(bool on) { culling_ = on; }

private:
    void collect_layers(Node& node);
    void draw_subtree(Node& node, const Transform2D& base, Canvas& canvas, bool in_layer);
    void draw_children(Node& node, const Transform2D& base, Canvas& canvas, bool in_layer);

    std::vector<CanvasLayer*> layers_;
    // The layers, in tree order, are collected again only when the tree's shape changed since.
    std::vector<CanvasLayer*> tree_order_layers_;
    const SceneTree* layers_tree_ = nullptr;
    uint64_t layers_version_ = 0;
    struct ZOrder {
        int z;
        std::size_t index;  // among its siblings
        Node* node;
    };
    std::vector<ZOrder> order_;  // the sibling lists with z indices being drawn, nested
    // The modulates other than white of the items above the one being drawn, and where its
    // chain starts (a layer or a plain node above ends it).
    std::vector<Color> tints_;
    std::size_t chain_begin_ = 0;
    bool culling_ = true;
};

}  // namespace engine
