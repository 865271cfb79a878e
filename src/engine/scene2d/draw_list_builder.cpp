#include "engine/scene2d/draw_list_builder.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_item.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {

void DrawListBuilder::collect_layers(Node& node) {
    for (const auto& child : node.children()) {
        if (auto* layer = as_canvas_layer(child.get())) layers_.push_back(layer);
        collect_layers(*child);
    }
}

namespace {

bool is_white(const Color& c) {
    return c.r == 1.0 && c.g == 1.0 && c.b == 1.0 && c.a == 1.0;
}

}  // namespace

void DrawListBuilder::draw_subtree(Node& node, const Transform2D& base, Canvas& canvas, bool in_layer) {
    // The modulates of the items above this node, nearest last, those of exact white left out.
    const std::size_t chain_begin = chain_begin_;
    const std::size_t chain_end = tints_.size();
    auto* item = as_canvas_item(&node);
    if (item) {
        if (!item->visible()) return;
        canvas.set_base_transform(base);
        canvas.set_transform(base * item->global_transform());
        // As CanvasItem::effective_modulate multiplies, nearest first; a product by white is exact.
        Color tint = item->self_modulate() * item->modulate();
        for (std::size_t i = chain_end; i > chain_begin; --i) tint = tint * tints_[i - 1];
        canvas.set_modulate(tint);
        canvas.set_effect(item->shader_intensity());
        item->draw(canvas);
        if (!is_white(item->modulate())) tints_.push_back(item->modulate());
    } else {
        // Below a plain node the chain starts again.
        chain_begin_ = tints_.size();
    }
    draw_children(node, base, canvas, in_layer);
    tints_.resize(chain_end);
    chain_begin_ = chain_begin;
}

void DrawListBuilder::draw_children(Node& node, const Transform2D& base, Canvas& canvas, bool in_layer) {
    const auto& children = node.children();
    bool any_z = false;
    for (const auto& c : children)
        if (auto* ci = as_canvas_item(c.get()); ci && ci->z_index() != 0) any_z = true;
    auto visit = [&](Node* child) {
        // A layer is drawn on its own, in its place among the layers.
        if (as_canvas_layer(child)) return;
        draw_subtree(*child, base, canvas, in_layer);
    };
    if (!any_z) {
        for (std::size_t i = 0; i < children.size(); ++i) visit(children[i].get());
        return;
    }
    // Each sibling list with z indices sorts its own stretch at the end of the shared buffer, so no
    // frame allocates once the buffer has grown; ties keep tree order by the index in the key.
    const std::size_t begin = order_.size();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto* ci = as_canvas_item(children[i].get());
        order_.push_back({ci ? ci->z_index() : 0, i, children[i].get()});
    }
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.end(),
              [](const ZOrder& a, const ZOrder& b) { return a.z != b.z ? a.z < b.z : a.index < b.index; });
    // By position: the children's own lists grow the buffer while they are drawn.
    const std::size_t end = order_.size();
    for (std::size_t i = begin; i < end; ++i) visit(order_[i].node);
    order_.resize(begin);
}

void DrawListBuilder::build(SceneTree& tree, DrawList& out) {
    out.clear();
    tints_.clear();
    chain_begin_ = 0;
    // A backdrop of the last frame may have set it.
    out.clear_color = DrawList{}.clear_color;
    Canvas canvas(out);
    // A tree given no visible size has no view to leave anything out of.
    const Vec2 visible = tree.system<Viewport>().visible_size();
    if (culling_ && visible.x > 0.0 && visible.y > 0.0) canvas.set_view({{0.0, 0.0}, visible});
    if (layers_tree_ != &tree || layers_version_ != tree.structure_version()) {
        layers_.clear();
        collect_layers(tree.root());
        tree_order_layers_ = layers_;
        layers_tree_ = &tree;
        layers_version_ = tree.structure_version();
    }
    // Sorted from tree order every frame: a layer's index may change without the tree changing.
    layers_.assign(tree_order_layers_.begin(), tree_order_layers_.end());
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layer() < b->layer(); });
    const Transform2D world = tree.system<Viewport>().canvas_transform();
    bool world_drawn = false;
    auto draw_world = [&] {
        world_drawn = true;
        draw_subtree(tree.root(), world, canvas, false);
    };
    for (CanvasLayer* layer : layers_) {
        if (!world_drawn && layer->layer() >= 0) draw_world();
        if (!layer->visible()) continue;
        const Transform2D base = layer->follow_viewport() ? world : Transform2D{};
        // A layer starts the chain of modulates of its items.
        chain_begin_ = tints_.size();
        for (const auto& child : layer->children())
            if (!as_canvas_layer(child.get())) draw_subtree(*child, base, canvas, true);
    }
    if (!world_drawn) draw_world();
}

}  // namespace engine
