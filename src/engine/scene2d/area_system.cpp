#include "engine/scene2d/area_system.hpp"

#include <algorithm>
#include <iterator>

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
        reserve_buffers();
    }
    slots_[slot].area = &area;
    slots_[slot].placed_transform = 0;
    // A newcomer's process state is not known yet.
    checked_structure_ = 0;
    area.system_ = this;
    area.slot_ = slot;
}

void AreaSystem::reserve_buffers() {
    const std::size_t n = slots_.capacity();
    if (order_.capacity() >= n) return;
    order_.reserve(n);
    merged_.reserve(n);
    entry_kind_.reserve(n);
    kinds_.reserve(MAX_KINDS);
    meets_.reserve(MAX_KINDS * MAX_KINDS);
    if (open_.size() < MAX_KINDS) open_.resize(MAX_KINDS);
    for (std::vector<uint32_t>& open : open_) open.reserve(n);
    // Overlaps are not bounded by the areas, but a few per area covers play.
    for (auto* pairs : {&next_, &current_}) pairs->reserve(2 * n);
    for (auto* changes : {&exits_, &enters_}) changes->reserve(2 * n);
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

void AreaSystem::physics_step(SceneTree& tree, double) {
    // A handler that steps the tree again would deliver changes under the ones being delivered.
    if (delivering_) return;
    stats_ = {};
    place_areas(tree);
    sort_entries();
    sweep();
    diff();

    delivering_ = true;
    for (const Change& c : exits_) deliver_exit(c);
    for (const Change& c : enters_) deliver_enter(c);
    delivering_ = false;
    stats_.overlaps = current_.size();
}

void AreaSystem::place_areas(const SceneTree& tree) {
    // Whether an area can process changes only with the tree's structure, a process mode or the
    // pause, and each of those gives the tree a new structure version.
    const bool recheck = tree.structure_version() != checked_structure_;
    checked_structure_ = tree.structure_version();
    taking_part_ = 0;
    newcomers_ = 0;
    sum_x_ = sum_y_ = sq_x_ = sq_y_ = 0.0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.area) continue;
        if (recheck) s.active = s.area->can_process();
        s.taking_part = false;
        if (!s.active) continue;
        ++stats_.areas;
        const Area2D& area = *s.area;
        s.seeks = area.monitoring_ ? area.collision_mask_ : 0;
        s.shows = area.monitorable_ ? area.collision_layer_ : 0;
        // It can neither see nor be seen: no pair to find, so it is not even placed. Its
        // overlaps from before end in the diff like those of any area that met nothing.
        if ((s.seeks | s.shows) == 0) continue;
        // Placed again only when its transform or shapes changed; the check stays in this loop.
        const uint64_t transform = area.global_transform_version();
        if (transform != s.placed_transform || area.shape_changes_ != s.placed_shapes) place(s, transform);
        if (s.placed_count == 0) continue;
        s.taking_part = true;
        ++taking_part_;
        const Vec2 c = (s.min + s.max) * 0.5;
        sum_x_ += c.x;
        sum_y_ += c.y;
        sq_x_ += c.x * c.x;
        sq_y_ += c.y * c.y;
        if (!s.listed) {
            s.listed = true;
            order_.push_back({0.0, 0.0, 0.0, 0.0, i, 0, 0});
            ++newcomers_;
        }
    }
}

void AreaSystem::place(Slot& s, uint64_t transform) {
    const Area2D& area = *s.area;
    s.placed_transform = transform;
    s.placed_shapes = area.shape_changes_;
    const Transform2D& global = area.global_transform();
    // Placed straight into the kept records; the vector of the rest only grows.
    if (area.shapes_.size() > s.more_placed.size() + 1) s.more_placed.resize(area.shapes_.size() - 1);
    uint32_t n = 0;
    for (std::size_t k = 0; k < area.shapes_.size(); ++k) {
        if (area.is_shape_disabled(k)) continue;
        PlacedShape& placed = s.placed(n);
        if (!place_shape_into(area.shapes_[k], global, placed)) continue;
        if (n == 0) {
            s.min = placed.min;
            s.max = placed.max;
        } else {
            s.min = {std::min(s.min.x, placed.min.x), std::min(s.min.y, placed.min.y)};
            s.max = {std::max(s.max.x, placed.max.x), std::max(s.max.y, placed.max.y)};
        }
        ++n;
    }
    s.placed_count = n;
}

void AreaSystem::sort_entries() {
    // Sweep along the axis where the areas are most spread out, so fewer intervals stay open.
    const double n = static_cast<double>(taking_part_);
    const bool along_x = taking_part_ == 0 || sq_x_ - sum_x_ * sum_x_ / n >= sq_y_ - sum_y_ * sum_y_ / n;
    // Areas that no longer take part leave the order (newcomers were put at its end); the rest
    // get this step's bounds.
    std::size_t kept = 0;
    for (const Entry& e : order_) {
        Slot& s = slots_[e.slot];
        if (!s.area || !s.taking_part) {
            s.listed = false;
            continue;
        }
        order_[kept++] = along_x ? Entry{s.min.x, s.max.x, s.min.y, s.max.y, e.slot, s.seeks, s.shows}
                                 : Entry{s.min.y, s.max.y, s.min.x, s.max.x, e.slot, s.seeks, s.shows};
    }
    order_.resize(kept);
    auto before = [](const Entry& a, const Entry& b) { return a.lo < b.lo || (a.lo == b.lo && a.slot < b.slot); };
    if (along_x != sorted_along_x_) {
        std::sort(order_.begin(), order_.end(), before);
        sorted_along_x_ = along_x;
        return;
    }
    // Areas move little in a step, so last step's order is nearly right: an insertion sort.
    // Newcomers, at the end, could belong anywhere; in a long order they are sorted apart and
    // merged in, one pass over it instead of one each.
    const bool merge = newcomers_ > 1 && order_.size() >= MERGE_FROM;
    const auto known = order_.end() - static_cast<std::ptrdiff_t>(merge ? newcomers_ : 0);
    for (auto it = order_.begin() + (order_.empty() ? 0 : 1); it < known; ++it) {
        if (!before(*it, *(it - 1))) continue;
        const Entry e = *it;
        auto j = it;
        for (; j != order_.begin() && before(e, *(j - 1)); --j) *j = *(j - 1);
        *j = e;
    }
    if (!merge) return;
    std::sort(known, order_.end(), before);
    merged_.clear();
    std::merge(order_.begin(), known, known, order_.end(), std::back_inserter(merged_), before);
    order_.swap(merged_);
}

uint32_t AreaSystem::kind_of(const Entry& entry) {
    const uint32_t seeks = entry.seeks;
    const uint32_t shows = entry.shows;
    for (uint32_t k = 0; k < kinds_.size(); ++k)
        if (kinds_[k].meets_all || (kinds_[k].seeks == seeks && kinds_[k].shows == shows)) return k;
    kinds_.push_back(Kind{seeks, shows, kinds_.size() + 1 == MAX_KINDS});
    return static_cast<uint32_t>(kinds_.size() - 1);
}

bool AreaSystem::kinds_meet(uint32_t a, uint32_t b) const {
    const Kind& ka = kinds_[a];
    const Kind& kb = kinds_[b];
    return ka.meets_all || kb.meets_all || (ka.seeks & kb.shows) != 0 || (kb.seeks & ka.shows) != 0;
}

namespace {

// Meets `ea` with the open entries still reaching it, dropping those that end before it; `meet`
// gets those whose bounds also meet across the sweep axis. A template of this file, so the scan
// is inlined into each sweep, where it runs once per entry.
template <class Entry, class Meet>
void meet_open(std::vector<uint32_t>& open, const std::vector<Entry>& order, const Entry& ea, Meet&& meet) {
    for (std::size_t k = 0; k < open.size();) {
        const Entry& eb = order[open[k]];
        if (eb.hi < ea.lo) {
            open[k] = open.back();
            open.pop_back();
            continue;
        }
        ++k;
        if (ea.cross_hi < eb.cross_lo || eb.cross_hi < ea.cross_lo) continue;
        meet(eb);
    }
}

}  // namespace

void AreaSystem::meet(const Entry& ea, const Entry& eb) {
    // Two entries are two areas, so this is can_detect as of the step's start.
    const bool a_sees_b = (ea.seeks & eb.shows) != 0;
    const bool b_sees_a = (eb.seeks & ea.shows) != 0;
    if (!a_sees_b && !b_sees_a) return;
    const uint32_t a = ea.slot, b = eb.slot;
    ++stats_.exact_tests;
    if (!areas_overlap(slots_[a], slots_[b])) return;
    if (a_sees_b) next_.push_back(key(a, b));
    if (b_sees_a) next_.push_back(key(b, a));
}

void AreaSystem::sweep() {
    next_.clear();
    if (order_.size() < 2) return;
    if (open_.empty()) open_.resize(1);
    if (order_.size() < KINDS_FROM) {
        std::vector<uint32_t>& open = open_[0];
        open.clear();
        for (uint32_t ia = 0; ia < order_.size(); ++ia) {
            const Entry& ea = order_[ia];
            meet_open(open, order_, ea, [&](const Entry& eb) { meet(ea, eb); });
            open.push_back(ia);
        }
    } else {
        sweep_by_kind();
    }
    std::sort(next_.begin(), next_.end());
}

void AreaSystem::sweep_by_kind() {
    kinds_.clear();
    entry_kind_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) entry_kind_[i] = kind_of(order_[i]);
    const std::size_t kinds = kinds_.size();
    meets_.resize(kinds * kinds);
    for (uint32_t a = 0; a < kinds; ++a)
        for (uint32_t b = 0; b < kinds; ++b) meets_[a * kinds + b] = kinds_meet(a, b);
    if (open_.size() < kinds) open_.resize(kinds);
    for (std::size_t k = 0; k < kinds; ++k) open_[k].clear();
    for (uint32_t ia = 0; ia < order_.size(); ++ia) {
        const Entry& ea = order_[ia];
        const uint32_t ka = entry_kind_[ia];
        for (uint32_t kb = 0; kb < kinds; ++kb)
            if (meets_[ka * kinds + kb]) meet_open(open_[kb], order_, ea, [&](const Entry& eb) { meet(ea, eb); });
        open_[ka].push_back(ia);
    }
}

bool AreaSystem::areas_overlap(const Slot& a, const Slot& b) {
    for (uint32_t i = 0; i < a.placed_count; ++i)
        for (uint32_t j = 0; j < b.placed_count; ++j) {
            const PlacedShape& pa = a.placed(i);
            const PlacedShape& pb = b.placed(j);
            if (pa.max.x < pb.min.x || pb.max.x < pa.min.x || pa.max.y < pb.min.y || pb.max.y < pa.min.y) continue;
            if (placed_shapes_overlap(pa, pb)) return true;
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
