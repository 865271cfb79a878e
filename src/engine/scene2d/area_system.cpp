#include "engine/scene2d/area_system.hpp"

#include <algorithm>

#include "engine/scene2d/area2d.hpp"

namespace engine {

AreaSystem::~AreaSystem() {
    for (Slot& s : slots_)
        if (s.area) s.area->system_ = nullptr;
}

void AreaSystem::add(Area2D& area) {
    if (area.system_ == this) return;
    if (area.system_) area.system_->remove(area, true);
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].area = &area;
    slots_[slot].active = false;
    slots_[slot].shape_count = 0;
    area.system_ = this;
    area.slot_ = slot;
}

void AreaSystem::remove(Area2D& area, bool notify) {
    if (area.system_ != this) return;
    const uint32_t slot = area.slot_;
    // Its own view goes silently; the others' views of it become exits.
    const auto first = std::lower_bound(current_.begin(), current_.end(), key(slot, 0));
    const auto last = std::lower_bound(first, current_.end(), key(slot, 0) + (uint64_t{1} << 32));
    current_.erase(first, last);
    std::vector<Change> watchers;
    std::erase_if(current_, [&](uint64_t k) {
        if (static_cast<uint32_t>(k) != slot) return false;
        const auto observer = static_cast<uint32_t>(k >> 32);
        watchers.push_back({observer, slot, slots_[observer].generation, 0});
        return true;
    });
    slots_[slot].area = nullptr;
    ++slots_[slot].generation;
    free_.push_back(slot);
    area.system_ = nullptr;
    if (!notify) return;
    // A handler may free further areas, so each watcher is checked again before it is told.
    for (const Change& w : watchers)
        if (alive(w.observer, w.observer_generation)) slots_[w.observer].area->area_exited.emit(&area);
}

std::vector<Area2D*> AreaSystem::overlapping(const Area2D& area) const {
    std::vector<Area2D*> out;
    const uint32_t slot = area.slot_;
    for (auto it = std::lower_bound(current_.begin(), current_.end(), key(slot, 0));
         it != current_.end() && static_cast<uint32_t>(*it >> 32) == slot; ++it)
        out.push_back(slots_[static_cast<uint32_t>(*it)].area);
    return out;
}

bool AreaSystem::has_overlaps(const Area2D& area) const {
    const auto it = std::lower_bound(current_.begin(), current_.end(), key(area.slot_, 0));
    return it != current_.end() && static_cast<uint32_t>(*it >> 32) == area.slot_;
}

bool AreaSystem::overlaps(const Area2D& observer, const Area2D& other) const {
    return std::binary_search(current_.begin(), current_.end(), key(observer.slot_, other.slot_));
}

void AreaSystem::physics_step(SceneTree&, double) {
    // A handler that steps the tree again would deliver changes under the ones being delivered.
    if (delivering_) return;
    stats_ = {};
    place_areas();
    sweep();
    diff();

    delivering_ = true;
    for (const Change& c : exits_) deliver_exit(c);
    for (const Change& c : enters_) deliver_enter(c);
    delivering_ = false;
    stats_.overlaps = current_.size();
}

void AreaSystem::place_areas() {
    placed_.clear();
    order_.clear();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.active = false;
        s.shape_count = 0;
        if (!s.area) continue;
        const Area2D& area = *s.area;
        s.active = area.can_process();
        if (!s.active) continue;
        ++stats_.areas;
        const Transform2D& global = area.global_transform();
        s.first_shape = static_cast<uint32_t>(placed_.size());
        for (std::size_t k = 0; k < area.shapes_.size(); ++k) {
            if (area.disabled_[k]) continue;
            const auto placed = place_shape(area.shapes_[k], global);
            if (!placed) continue;
            if (s.shape_count == 0) {
                s.min = placed->min;
                s.max = placed->max;
            } else {
                s.min = {std::min(s.min.x, placed->min.x), std::min(s.min.y, placed->min.y)};
                s.max = {std::max(s.max.x, placed->max.x), std::max(s.max.y, placed->max.y)};
            }
            placed_.push_back(*placed);
            ++s.shape_count;
        }
        if (s.shape_count > 0) order_.push_back(i);
    }
}

void AreaSystem::sweep() {
    next_.clear();
    if (order_.size() < 2) return;

    // Sweep along the axis where the areas are most spread out, so fewer intervals stay open.
    double sum_x = 0.0, sum_y = 0.0, sq_x = 0.0, sq_y = 0.0;
    for (const uint32_t i : order_) {
        const Vec2 c = (slots_[i].min + slots_[i].max) * 0.5;
        sum_x += c.x;
        sum_y += c.y;
        sq_x += c.x * c.x;
        sq_y += c.y * c.y;
    }
    const double n = static_cast<double>(order_.size());
    const bool along_x = sq_x - sum_x * sum_x / n >= sq_y - sum_y * sum_y / n;
    auto lo = [along_x](const Slot& s) { return along_x ? s.min.x : s.min.y; };
    auto hi = [along_x](const Slot& s) { return along_x ? s.max.x : s.max.y; };
    auto cross_lo = [along_x](const Slot& s) { return along_x ? s.min.y : s.min.x; };
    auto cross_hi = [along_x](const Slot& s) { return along_x ? s.max.y : s.max.x; };

    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const double la = lo(slots_[a]), lb = lo(slots_[b]);
        return la < lb || (la == lb && a < b);
    });

    open_.clear();
    for (const uint32_t a : order_) {
        const Slot& sa = slots_[a];
        const double start = lo(sa);
        for (std::size_t k = 0; k < open_.size();) {
            if (hi(slots_[open_[k]]) < start) {
                open_[k] = open_.back();
                open_.pop_back();
                continue;
            }
            const uint32_t b = open_[k++];
            const Slot& sb = slots_[b];
            if (cross_hi(sa) < cross_lo(sb) || cross_hi(sb) < cross_lo(sa)) continue;
            const bool a_sees_b = sa.area->can_detect(*sb.area);
            const bool b_sees_a = sb.area->can_detect(*sa.area);
            if (!a_sees_b && !b_sees_a) continue;
            ++stats_.exact_tests;
            if (!areas_overlap(sa, sb)) continue;
            if (a_sees_b) next_.push_back(key(a, b));
            if (b_sees_a) next_.push_back(key(b, a));
        }
        open_.push_back(a);
    }
    std::sort(next_.begin(), next_.end());
}

bool AreaSystem::areas_overlap(const Slot& a, const Slot& b) const {
    for (uint32_t i = 0; i < a.shape_count; ++i) {
        const PlacedShape& pa = placed_[a.first_shape + i];
        for (uint32_t j = 0; j < b.shape_count; ++j) {
            const PlacedShape& pb = placed_[b.first_shape + j];
            if (pa.max.x < pb.min.x || pb.max.x < pa.min.x || pa.max.y < pb.min.y || pb.max.y < pa.min.y) continue;
            if (placed_shapes_overlap(pa, pb)) return true;
        }
    }
    return false;
}

AreaSystem::Change AreaSystem::change_for(uint64_t k) const {
    const auto observer = static_cast<uint32_t>(k >> 32);
    const auto other = static_cast<uint32_t>(k);
    return {observer, other, slots_[observer].generation, slots_[other].generation};
}

void AreaSystem::diff() {
    exits_.clear();
    enters_.clear();
    auto cur = current_.begin();
    auto nxt = next_.begin();
    while (cur != current_.end() || nxt != next_.end()) {
        if (nxt == next_.end() || (cur != current_.end() && *cur < *nxt)) {
            // Overlapping before, not now. A pair with a paused side stays as it was.
            const Change c = change_for(*cur);
            if (slots_[c.observer].active && slots_[c.other].active) exits_.push_back(c);
            ++cur;
        } else if (cur == current_.end() || *nxt < *cur) {
            enters_.push_back(change_for(*nxt));
            ++nxt;
        } else {
            ++cur;
            ++nxt;
        }
    }
}

void AreaSystem::deliver_exit(const Change& c) {
    if (!alive(c.observer, c.observer_generation) || !alive(c.other, c.other_generation)) return;
    const uint64_t k = key(c.observer, c.other);
    const auto it = std::lower_bound(current_.begin(), current_.end(), k);
    if (it == current_.end() || *it != k) return;
    current_.erase(it);
    slots_[c.observer].area->area_exited.emit(slots_[c.other].area);
}

void AreaSystem::deliver_enter(const Change& c) {
    if (!alive(c.observer, c.observer_generation) || !alive(c.other, c.other_generation)) return;
    Area2D* observer = slots_[c.observer].area;
    Area2D* other = slots_[c.other].area;
    // An earlier handler in this step may have turned detection off.
    if (!observer->can_detect(*other)) return;
    const uint64_t k = key(c.observer, c.other);
    const auto it = std::lower_bound(current_.begin(), current_.end(), k);
    if (it != current_.end() && *it == k) return;
    current_.insert(it, k);
    observer->area_entered.emit(other);
}

}  // namespace engine
