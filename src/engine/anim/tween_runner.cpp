#include "engine/anim/tween_runner.hpp"

#include <algorithm>

#include "engine/core/recycling_allocator.hpp"

namespace engine {
namespace {

// Tweens whose node is not (or no longer) inside the tree that could drive them. Per thread,
// because trees are not shared between threads.
std::vector<std::shared_ptr<Tween>>& waiting_tweens() {
    thread_local std::vector<std::shared_ptr<Tween>> waiting;
    return waiting;
}

void drop_ended_waiting() {
    auto& waiting = waiting_tweens();
    for (std::size_t i = 0; i < waiting.size();) {
        if (waiting[i]->is_valid()) {
            ++i;
            continue;
        }
        std::shared_ptr<Tween> ended = std::move(waiting[i]);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        ended->kill();
    }
}

// `owner` is the tween's bound node, or null. Asked for every live tween each frame: inline.
[[gnu::always_inline]] inline bool may_advance(const Tween& tween, const Node* owner, const SceneTree& tree) {
    // A node on its way out is as good as gone; its tweens end with it at the end of the frame.
    if (owner && owner->is_queued_for_deletion()) return false;
    switch (tween.pause_mode()) {
        case TweenPauseMode::Bound:
            if (!owner) return !tree.paused();
            return owner->tree() == &tree && owner->can_process();
        case TweenPauseMode::Stop:
            return !tree.paused();
        case TweenPauseMode::Process:
            return true;
    }
    return false;
}

}  // namespace

void TweenRunner::add(std::shared_ptr<Tween> tween, const SceneTree& tree) {
    if (!tween) return;
    // A tween newer than every one ever held cannot be held already: the usual case, a new tween,
    // skips the search.
    if (tween->serial() <= newest_serial_)
        for (const Entry& e : entries_)
            if (e.tween == tween) return;
    insert_in_creation_order(std::move(tween), tree.frame());
}

void TweenRunner::insert_in_creation_order(std::shared_ptr<Tween> tween, uint64_t frame) {
    const uint64_t serial = tween->serial();
    newest_serial_ = std::max(newest_serial_, serial);
    // New tweens are the newest, so they go last. During a step nothing is inserted in the middle:
    // that would shift the entries under the stepping loop.
    if (stepping_ || entries_.empty() || !entries_.back().tween || entries_.back().tween->serial() < serial) {
        entries_.push_back(Entry{std::move(tween), frame});
        return;
    }
    auto at = std::upper_bound(entries_.begin(), entries_.end(), serial,
                               [](uint64_t s, const Entry& e) { return e.tween && s < e.tween->serial(); });
    entries_.insert(at, Entry{std::move(tween), frame});
}

void TweenRunner::adopt_waiting(SceneTree& tree) {
    drop_ended_waiting();
    auto& waiting = waiting_tweens();
    for (std::size_t i = 0; i < waiting.size();) {
        Node* owner = waiting[i]->bound_node();
        if (!owner || owner->tree() != &tree) {
            ++i;
            continue;
        }
        std::shared_ptr<Tween> tween = std::move(waiting[i]);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        insert_in_creation_order(std::move(tween), tree.frame());
    }
}

void TweenRunner::prefetch_ahead(std::size_t i) const {
    // Each tween, its node's anchor and the node lie apart on the heap, and reaching each needs
    // the one before: ask for them some entries ahead, so the waits overlap.
    constexpr std::size_t TWEEN_AHEAD = 8, ANCHOR_AHEAD = 4, NODE_AHEAD = 2;
    const std::size_t n = entries_.size();
    if (i + TWEEN_AHEAD < n) __builtin_prefetch(entries_[i + TWEEN_AHEAD].tween.get());
    if (i + ANCHOR_AHEAD < n)
        if (const Tween* t = entries_[i + ANCHOR_AHEAD].tween.get()) __builtin_prefetch(t->bound_.anchor_address());
    if (i + NODE_AHEAD < n)
        if (const Tween* t = entries_[i + NODE_AHEAD].tween.get())
            if (const Anchor* a = t->bound_.anchor_address(); a && a->node) a->node->prefetch_tree_state();
}

void TweenRunner::process_step(SceneTree& tree, double delta, double real_delta) {
    if (stepping_) return;
    adopt_waiting(tree);
    stepping_ = true;
    const uint64_t frame = tree.frame();
    // Entries are read by index throughout: callbacks may create tweens and so grow the list.
    // Tweens created during this loop were added in this frame, so they wait for the next.
    // A few tweens stay in the cache from frame to frame; fetching ahead pays from a crowd on.
    const bool crowd = entries_.size() >= PREFETCH_FROM;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (crowd) prefetch_ahead(i);
        if (entries_[i].added_in_frame >= frame) continue;
        // The entry keeps the tween alive through its callbacks (entries are dropped only below),
        // so a plain pointer is enough and the shared count is left alone.
        Tween* tween = entries_[i].tween.get();
        if (!tween || !tween->is_valid()) continue;
        Node* owner = tween->bound_node();
        if (owner && owner->tree() && owner->tree() != &tree) {
            // Its node now lives in another tree, whose runner takes it from the waiting list.
            waiting_tweens().push_back(std::move(entries_[i].tween));
            continue;
        }
        // A tween inside one of its own steps (stepped by hand, the step stepping the tree) is left as is.
        if (!tween->running_ || tween->in_step_ || !may_advance(*tween, owner, tree)) continue;
        const double d = tween->ignore_time_scale_ ? real_delta : delta;
        tween->advance_valid(d * tween->speed_scale_);
    }
    // Out of the loop so no tween is destroyed while its own callbacks run. One pass keeps the
    // live entries in order and sets the ended ones aside; ended_ is kept between frames so the
    // steady state allocates nothing.
    ended_.clear();
    std::size_t kept = 0;
    // Nothing in this pass calls out, so the count holds.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.tween) continue;
        if (!e.tween->is_valid()) {
            ended_.push_back(std::move(e.tween));
            continue;
        }
        if (kept != i) entries_[kept] = std::move(e);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // kill() lets go of what an ended tween holds (a tween whose node was freed is not yet killed).
    for (auto& t : ended_) t->kill();
    ended_.clear();
    stepping_ = false;
}

void TweenRunner::kill_all() {
    // Indexed, and erasing only in the outermost call: a kill may release steps whose destruction
    // creates or kills tweens.
    const bool outermost = !killing_;
    killing_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::shared_ptr<Tween> tween = entries_[i].tween;
        if (tween) tween->kill();
    }
    if (!outermost) return;
    killing_ = false;
    if (!stepping_) std::erase_if(entries_, [](const Entry& e) { return !e.tween || !e.tween->is_valid(); });
}

std::size_t TweenRunner::running_count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return e.tween && e.tween->is_running(); }));
}

std::shared_ptr<Tween> create_tween(Node& owner) {
    auto tween = std::allocate_shared<Tween>(RecyclingAllocator<Tween>{}, &owner);
    if (SceneTree* tree = owner.tree()) {
        tree->system<TweenRunner>().add(tween, *tree);
    } else {
        drop_ended_waiting();
        waiting_tweens().push_back(tween);
    }
    return tween;
}

void kill_all_tweens(SceneTree& tree) {
    tree.system<TweenRunner>().kill_all();
}

std::size_t running_tween_count(SceneTree& tree) {
    return tree.system<TweenRunner>().running_count();
}

}  // namespace engine
