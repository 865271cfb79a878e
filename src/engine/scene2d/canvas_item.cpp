#include "engine/scene2d/canvas_item.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/scene2d/canvas_layer.hpp"

namespace engine {

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {
    set_kind(NodeKind::CanvasItem);
    // Connected to our own signal rather than done in exit_tree, so an override that forgets the
    // base call cannot leave stale parent links, or a subclass's registrations, behind.
    tree_exiting.connect(*this, [this] {
        drop_parent_links();
        leaving_tree();
    });
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree() || !visible_) return false;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (const auto* layer = as_canvas_layer(n)) return layer->visible();
        if (const auto* item = as_canvas_item(n); item && !item->visible_) return false;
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
    const uint64_t moves_now = moves();
    if (links_cached_ && checked_moves_ == moves_now) return global_;
    const CanvasItem* item = nullptr;
    const CanvasLayer* layer = nullptr;
    parent_links(item, layer);
    const Transform2D* base = nullptr;
    uint64_t parent_version = 0;  // the identity
    if (item) {
        base = &item->global_transform();
        parent_version = item->global_version_;
    } else if (layer) {
        parent_version = layer->transform_version_;
    }
    if (global_version_ == 0 || local_changed_ || parent_version != seen_parent_version_) {
        global_ = (base ? *base : layer ? layer->transform() : Transform2D{}) * local_;
        global_version_ = next_global_version();
        seen_parent_version_ = parent_version;
        local_changed_ = false;
    }
    checked_moves_ = moves_now;
    return global_;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* layer = as_canvas_layer(n)) return layer;
    return nullptr;
}

void CanvasItem::enter_tree() {
    parent_item_ = as_canvas_item(parent());
    parent_layer_ = parent_item_ ? nullptr : as_canvas_layer(parent());
    links_cached_ = true;
    // A new parent: what was checked under the old one no longer holds.
    count_move();
}

void CanvasItem::set_local_transform(const Transform2D& local) {
    local_ = local;
    local_changed_ = true;
    // A check passes through every item above, so only an item checked since the last move can
    // have something below relying on it; for any other the count has moved on already.
    if (!links_cached_ || checked_moves_ == moves()) count_move();
}

Transform2D CanvasItem::parent_global_transform() const {
    const CanvasItem* item = nullptr;
    const CanvasLayer* layer = nullptr;
    parent_links(item, layer);
    if (item) return item->global_transform();
    if (layer) return layer->transform();
    return {};
}

namespace {

std::atomic<uint64_t> transform_versions{0};
// Starts above the 0 of an item never checked.
std::atomic<uint64_t> move_count{1};

}  // namespace

uint64_t CanvasItem::next_transform_version() {
    count_move();
    return next_global_version();
}

uint64_t CanvasItem::next_global_version() {
    // Taken from the shared count a block at a time: each thread's stamps stay unique without a
    // shared write per transform.
    constexpr uint64_t BLOCK = 1024;
    thread_local uint64_t next = 0, end = 0;
    if (next == end) {
        next = transform_versions.fetch_add(BLOCK, std::memory_order_relaxed) + 1;
        end = next + BLOCK;
    }
    return next++;
}

uint64_t CanvasItem::moves() { return move_count.load(std::memory_order_relaxed); }

void CanvasItem::count_move() { move_count.fetch_add(1, std::memory_order_relaxed); }

void CanvasItem::drop_parent_links() {
    links_cached_ = false;
    parent_item_ = nullptr;
    parent_layer_ = nullptr;
}

void CanvasItem::parent_links(const CanvasItem*& item, const CanvasLayer*& layer) const {
    if (links_cached_) {
        item = parent_item_;
        layer = parent_layer_;
        return;
    }
    item = as_canvas_item(parent());
    layer = item ? nullptr : as_canvas_layer(parent());
}

}  // namespace engine
