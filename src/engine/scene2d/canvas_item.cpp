#include "engine/scene2d/canvas_item.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene2d/canvas_layer.hpp"

namespace engine {

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {
    // Connected to our own signal rather than done in exit_tree, so an override that forgets the
    // base call cannot leave a stale cache behind.
    tree_exiting.connect(*this, [this] { leaving_tree(); });
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree() || !visible_) return false;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(n)) return layer->visible();
        if (const auto* item = dynamic_cast<const CanvasItem*>(n); item && !item->visible_) return false;
    }
    return true;
}

void CanvasItem::set_opacity(double opacity) {
    if (std::isnan(opacity)) return;
    modulate_.a = std::clamp(opacity, 0.0, 1.0);
}

Color CanvasItem::effective_modulate() const {
    Color result = self_modulate_;
    for (const CanvasItem* item = this; item;) {
        result = result * item->modulate_;
        const CanvasItem* next = nullptr;
        const CanvasLayer* layer = nullptr;
        item->parent_links(next, layer);
        item = next;
    }
    return result;
}

const Transform2D& CanvasItem::global_transform() const {
    if (cache_allowed_ && !global_dirty_) return global_;
    global_ = parent_global_transform() * local_;
    if (cache_allowed_ && is_inside_tree()) global_dirty_ = false;
    return global_;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* layer = dynamic_cast<CanvasLayer*>(n)) return layer;
    return nullptr;
}

void CanvasItem::enter_tree() {
    parent_item_ = dynamic_cast<const CanvasItem*>(parent());
    parent_layer_ = parent_item_ ? nullptr : dynamic_cast<const CanvasLayer*>(parent());
    cache_allowed_ = true;
    global_dirty_ = true;
}

void CanvasItem::set_local_transform(const Transform2D& local) {
    local_ = local;
    invalidate_global();
}

Transform2D CanvasItem::parent_global_transform() const {
    const CanvasItem* item = nullptr;
    const CanvasLayer* layer = nullptr;
    parent_links(item, layer);
    if (item) return item->global_transform();
    if (layer) return layer->transform();
    return {};
}

void CanvasItem::invalidate_global() {
    // A cached, stale item already has stale items below it, so the walk can stop there. Items
    // outside the cache never stop it: items below them may still hold a cache.
    if (global_dirty_ && cache_allowed_) return;
    global_dirty_ = true;
    for (const auto& child : children())
        if (auto* item = dynamic_cast<CanvasItem*>(child.get())) item->invalidate_global();
}

void CanvasItem::leaving_tree() {
    cache_allowed_ = false;
    parent_item_ = nullptr;
    parent_layer_ = nullptr;
    invalidate_global();
}

void CanvasItem::parent_links(const CanvasItem*& item, const CanvasLayer*& layer) const {
    if (cache_allowed_) {
        item = parent_item_;
        layer = parent_layer_;
        return;
    }
    item = dynamic_cast<const CanvasItem*>(parent());
    layer = item ? nullptr : dynamic_cast<const CanvasLayer*>(parent());
}

}  // namespace engine
