// CanvasItem: the base of everything drawn on a 2D canvas. It holds visibility and colour
// modulation, and the cached global transform that Node2D builds on (a plain CanvasItem has an
// identity transform of its own and passes its parent's on). Subclasses overriding enter_tree
// call the base; one that does not stays correct, only slower.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/node.hpp"

namespace engine {
class Canvas;
}

namespace engine {

class CanvasLayer;

class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = "CanvasItem");

    // --- visibility
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    // In the tree, shown, and no CanvasItem above it (up to the nearest CanvasLayer, which counts
    // too) is hidden.
    bool is_visible_in_tree() const;

    // --- colour
    // Modulate tints this item and its CanvasItem children; self_modulate tints this item only.
    Color modulate() const { return modulate_; }
    void set_modulate(Color color) { modulate_ = color; }
    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color color) { self_modulate_ = color; }
    // Shorthand for the modulate alpha, clamped to [0, 1].
    double opacity() const { return modulate_.a; }
    void set_opacity(double opacity);
    // The colour this item is drawn with: modulates multiplied up the CanvasItem chain (stopping at
    // a CanvasLayer or a plain Node), times this item's self_modulate.
    Color effective_modulate() const;
    double effective_opacity() const { return effective_modulate().a; }

    // Draw order among siblings' subtrees; higher draws later.
    int z_index() const { return z_index_; }
    void set_z_index(int z) { z_index_ = z; }

    // --- placement
    // From this item's space to its canvas: the world, or the screen space of its CanvasLayer.
    // The chain restarts from the identity below a plain Node and from the offset of a CanvasLayer.
    const Transform2D& global_transform() const;
    // Changes whenever global_transform() gives a different value (and sometimes when it does
    // not), so what is built from the transform can tell whether it is still current.
    uint64_t global_transform_version() const {
        global_transform();
        return global_version_;
    }
    // The nearest CanvasLayer above this item (through any node type), or null for the world canvas.
    CanvasLayer* canvas_layer() const;

    void enter_tree() override;

    // Records what this item shows, in its own coordinates; the renderer has set the canvas's
    // transform and modulate. Children are drawn after (above) their parent.
    virtual void draw(Canvas& /*canvas*/) const {}
    // The shader effect's "intensity" this item is drawn with; negative: none.
    double shader_intensity() const { return shader_intensity_; }
    void set_shader_intensity(double intensity) { shader_intensity_ = intensity; }
    bool has_shader_effect() const { return shader_intensity_ >= 0.0; }

protected:
    // Node2D keeps its local transform here.
    void set_local_transform(const Transform2D& local);
    const Transform2D& local_transform() const { return local_; }
    // What this item's chain starts from: the parent item's global transform, the layer's
    // transform, or the identity.
    Transform2D parent_global_transform() const;
    // What a node type must undo as it leaves a tree, whatever the exit_tree overrides below it
    // do: run from the item's own tree_exiting connection, after its parent links are dropped.
    // Overrides are final, so nothing further down can skip them.
    virtual void leaving_tree() {}

private:
    double shader_intensity_ = -1.0;
    friend class CanvasLayer;

    // A process-wide stamp for a transform: two different transforms never share one. Layers
    // take one whenever their transform changes, which also counts as a move (below).
    static uint64_t next_transform_version();
    // The stamp for a newly computed global transform; unlike a layer's change it moves nothing.
    static uint64_t next_global_version();
    // Counts every change anywhere that can move an item: a local transform, a layer's transform,
    // an item entering a tree. While it stays the same, every global transform checked since
    // is still current.
    static uint64_t moves();
    static void count_move();
    void drop_parent_links();
    void parent_links(const CanvasItem*& item, const CanvasLayer*& layer) const;

    bool visible_ = true;
    Color modulate_{};
    Color self_modulate_{};
    int z_index_ = 0;

    Transform2D local_{};
    mutable bool local_changed_ = true;
    // The global transform is recomputed when the local one changed or the transform it was
    // built on (parent item or layer, by version) is not the one seen last time. Reads walk up
    // the chain, unless nothing has moved since this item was last checked; writes are O(1).
    mutable Transform2D global_{};
    mutable uint64_t global_version_ = 0;  // 0: never computed
    mutable uint64_t seen_parent_version_ = 0;
    // moves() when the chain was last checked. Trusted only with the parent links cached: out of
    // the tree, or after an enter_tree that skipped the base, a parent can change unseen.
    mutable uint64_t checked_moves_ = 0;
    // The parent's kind, cached between enter_tree and tree exit (where the parent cannot
    // change); outside the tree it is looked up on each call.
    bool links_cached_ = false;
    const CanvasItem* parent_item_ = nullptr;
    const CanvasLayer* parent_layer_ = nullptr;
};

// The node as a CanvasItem, or null: a dynamic_cast by the node's kind tag.
inline CanvasItem* as_canvas_item(Node* node) {
    return node && (node->kind() == NodeKind::CanvasItem || node->kind() == NodeKind::Control) ? static_cast<CanvasItem*>(node) : nullptr;
}
inline const CanvasItem* as_canvas_item(const Node* node) {
    return node && (node->kind() == NodeKind::CanvasItem || node->kind() == NodeKind::Control) ? static_cast<const CanvasItem*>(node) : nullptr;
}

}  // namespace engine
