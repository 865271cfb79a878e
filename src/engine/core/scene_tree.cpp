#include "engine/core/scene_tree.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/recycling_allocator.hpp"
#include "engine/core/sibling_names.hpp"

namespace engine {

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->process_mode_ = ProcessMode::Pausable;
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Exit hooks run while the tree and its systems still exist.
    for (std::size_t i = root_->children_.size(); i-- > 0;) root_->children_[i]->propagate_exit();
    root_->children_.clear();
    root_->names_.reset();
    root_->tree_ = nullptr;
}

std::size_t SceneTree::next_system_slot() {
    static std::atomic<std::size_t> slots{0};
    return slots.fetch_add(1, std::memory_order_relaxed);
}

void SceneTree::begin_frame() {
    if (frame_begun_) return;
    frame_begun_ = true;
    ++frame_;
    input_state_.begin_frame(frame_);
}

void SceneTree::push_input(const InputEvent& event) {
    begin_frame();
    input_state_.feed(event, input_map_);
    // Nodes drawn last see the event first; a node that handles it stops it.
    refresh_walk_list();
    const bool outer = walking_;
    walking_ = true;
    Node* const* const listed = walk_lists_[Node::HOOK_INPUT].nodes.data();  // fixed while walking
    // The gate's answer holds until a node's hook runs (which may move the focus), so a run of
    // nodes that follow it costs one question.
    const InputGate* const gate = input_gate_;
    enum { UNASKED, PASSES, ROUTED } gated = UNASKED;
    for (std::size_t i = walk_lists_[Node::HOOK_INPUT].nodes.size(); i-- > 0;) {
        Node* n = listed[i];
        if (!n) continue;
        if (gate && (n->skips_ & Node::INPUT_GATED)) {
            if (gated == UNASKED) gated = gate->passes(event) ? PASSES : ROUTED;
            if (gated == PASSES) continue;
        }
        gated = UNASKED;
        if (n->input(event)) break;
    }
    walking_ = outer;
}

void SceneTree::step(double real_delta) {
    begin_frame();
    advance(real_delta);
}

void SceneTree::advance(double real_delta) {
    begin_frame();
    if (!(real_delta >= 0.0)) real_delta = 0.0;  // also rejects NaN
    real_delta_ = real_delta;
    const double delta = real_delta * time_scale_;

    physics_accumulator_ += delta;
    int steps = 0;
    while (physics_accumulator_ >= PHYSICS_DELTA - 1e-9 && steps < max_physics_steps_per_frame) {
        physics_accumulator_ -= PHYSICS_DELTA;
        walk(Walk::Physics, PHYSICS_DELTA);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physics_step(*this, PHYSICS_DELTA);
        ++physics_frames_;
        ++steps;
    }
    // After a long frame the rest is dropped instead of snowballing into the next frames.
    if (steps == max_physics_steps_per_frame && physics_accumulator_ >= PHYSICS_DELTA) physics_accumulator_ = 0.0;
    if (physics_accumulator_ < 0.0) physics_accumulator_ = 0.0;

    walk(Walk::Process, delta);
    tick_timers(delta, real_delta);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->process_step(*this, delta, real_delta);

    game_time_ += delta;
    real_time_ += real_delta;
    flush_end_of_frame();
    frame_begun_ = false;
}

void SceneTree::collect(Node& node, bool parent_runs, WalkLists& out) {
    bool runs = parent_runs;
    switch (node.process_mode_) {
        case ProcessMode::Disabled:
            runs = false;
            break;
        case ProcessMode::Always:
            runs = true;
            break;
        case ProcessMode::Pausable:
            runs = !paused_;
            break;
        case ProcessMode::Inherit:
            break;
    }
    // A node that entered again may carry what it learned at an earlier place in this list.
    node.runs_epoch_ = runs ? walk_epoch_ : 0;
    // A list leaves out the nodes whose type leaves its hook to the base.
    node.walk_epoch_ = walk_epoch_;
    const uint8_t skips = node.hook_skips();
    for (int hook = 0; hook < Node::HOOKS; ++hook) {
        std::vector<Node*>& listed = out[hook].nodes;
        if (runs && !((skips >> hook) & 1)) {
            node.walk_slots_[hook] = static_cast<uint32_t>(listed.size());
            listed.push_back(&node);
        } else {
            node.walk_slots_[hook] = Node::NOT_LISTED;
        }
    }
    for (auto& c : node.children_) collect(*c, runs, out);
}

bool SceneTree::modes_let_run(const Node& node) const {
    for (const Node* n = &node; n; n = n->parent_) {
        switch (n->process_mode_) {
            case ProcessMode::Disabled:
                return false;
            case ProcessMode::Always:
                return true;
            case ProcessMode::Pausable:
                return !paused_;
            case ProcessMode::Inherit:
                break;
        }
    }
    return !paused_;
}

namespace {

std::size_t depth_of(const Node* n) {
    std::size_t depth = 0;
    for (; n->parent(); n = n->parent()) ++depth;
    return depth;
}

// Whether `a` comes before `b` in tree order: a parent before its children, siblings in their order.
bool comes_before(const Node* a, const Node* b) {
    std::size_t da = depth_of(a), db = depth_of(b);
    for (; da > db; --da) a = a->parent();
    bool a_deeper = false;
    for (; db > da; --db) {
        b = b->parent();
        a_deeper = true;
    }
    if (a == b) return a_deeper;  // one is the other's ancestor (or they are the same node)
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    // From the back: the nodes entering are most often among the children added last, so the
    // pass is short however many siblings they have.
    const auto& siblings = a->parent()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (it->get() == b) return true;
        if (it->get() == a) return false;
    }
    return false;
}

// The node before `n` in tree order: the last of the previous sibling's subtree, or the parent.
const Node* tree_predecessor(const Node* n) {
    const Node* parent = n->parent();
    if (!parent) return nullptr;
    // From the back: entering nodes are most often among the children added last.
    const auto& siblings = parent->children();
    std::size_t i = siblings.size();
    while (i > 0 && siblings[i - 1].get() != n) --i;
    if (i <= 1) return parent;
    const Node* last = siblings[i - 2].get();
    while (last->child_count() > 0) last = last->children().back().get();
    return last;
}

}  // namespace

std::pair<std::size_t, std::size_t> SceneTree::place_in_list(const Node& node, int hook) const {
    const std::vector<Node*>& listed = walk_lists_[hook].nodes;
    const std::vector<Node*>& gathered = walk_scratch_[hook].nodes;
    const std::vector<Entering>& batch = walk_batch_[hook];
    // Most often the listed node just before the subtree in tree order is a few steps back: the
    // subtree goes right after it. That node may be in the list or in a subtree gathered before in
    // this refresh (then this one follows that subtree). A node the list may hold but not at its
    // noted slot (moved when holes went) ends the shortcut.
    const Node* at = &node;
    for (int step = 0; step < 16; ++step) {
        at = tree_predecessor(at);
        if (!at || at->walk_epoch_ != walk_epoch_) break;
        const uint32_t slot = at->walk_slots_[hook];
        if (slot == Node::NOT_LISTED) continue;
        if (slot < listed.size() && listed[slot] == at) return {slot + 1, NONE};
        if (slot < gathered.size() && gathered[slot] == at) {
            const auto holder = std::upper_bound(batch.begin(), batch.end(), std::size_t{slot},
                                                 [](std::size_t s, const Entering& e) { return s < e.begin; });
            const std::size_t index = static_cast<std::size_t>(holder - batch.begin()) - 1;
            return {batch[index].place, index};
        }
        break;
    }
    // The list holds none of this subtree yet, so everything before the subtree's place comes
    // before its root.
    const auto at_place =
        std::partition_point(listed.begin(), listed.end(), [&node](const Node* n) { return comes_before(n, &node); });
    return {static_cast<std::size_t>(at_place - listed.begin()), NONE};
}

void SceneTree::gather_entered(Node& node) {
    std::size_t begins[Node::HOOKS];
    for (int hook = 0; hook < Node::HOOKS; ++hook) begins[hook] = walk_scratch_[hook].nodes.size();
    collect(node, node.parent_ ? modes_let_run(*node.parent_) : !paused_, walk_scratch_);
    for (int hook = 0; hook < Node::HOOKS; ++hook) {
        const std::size_t end = walk_scratch_[hook].nodes.size();
        if (end == begins[hook]) continue;
        // Its own nodes never precede it, so what it may follow is in the list or the batch so far.
        const auto [place, after] = place_in_list(node, hook);
        std::vector<Entering>& batch = walk_batch_[hook];
        batch.push_back(Entering{&node, begins[hook], end, place, batch.size(), after});
    }
}

std::size_t SceneTree::merge_entered(int hook) {
    std::vector<Entering>& batch = walk_batch_[hook];
    std::vector<Node*>& listed = walk_lists_[hook].nodes;
    const std::vector<Node*>& gathered = walk_scratch_[hook].nodes;
    if (batch.empty()) return listed.size();
    // By place, then in the order gathered. Subtrees entering at one place most often came one
    // after another (each found its place from the one before); the places where they did not
    // are put in tree order.
    std::sort(batch.begin(), batch.end(), [](const Entering& a, const Entering& b) {
        return a.place != b.place ? a.place < b.place : a.gathered < b.gathered;
    });
    for (std::size_t from = 0; from < batch.size();) {
        std::size_t to = from + 1;
        bool chained = true;
        for (; to < batch.size() && batch[to].place == batch[from].place; ++to)
            chained = chained && batch[to].after == batch[to - 1].gathered;
        if (!chained)
            std::sort(batch.begin() + static_cast<std::ptrdiff_t>(from),
                      batch.begin() + static_cast<std::ptrdiff_t>(to),
                      [](const Entering& a, const Entering& b) { return comes_before(a.root, b.root); });
        from = to;
    }
    // From the back, so each node moves once.
    const std::size_t old_size = listed.size();
    listed.resize(old_size + gathered.size());
    auto write = listed.end();
    auto read = listed.begin() + static_cast<std::ptrdiff_t>(old_size);
    for (std::size_t i = batch.size(); i-- > 0;) {
        const Entering& e = batch[i];
        const auto place = listed.begin() + static_cast<std::ptrdiff_t>(e.place);
        write = std::move_backward(place, read, write);
        read = place;
        write = std::copy_backward(gathered.begin() + static_cast<std::ptrdiff_t>(e.begin),
                                   gathered.begin() + static_cast<std::ptrdiff_t>(e.end), write);
    }
    const std::size_t first = batch.front().place;
    batch.clear();
    return first;
}

void SceneTree::rebuild_walk_list() {
    walk_dirty_ = false;
    for (Node* n : walk_entered_) n->walk_entered_ = false;
    walk_entered_.clear();
    for (WalkList& list : walk_lists_) {
        list.nodes.clear();  // keeps its room: the next frames refill it to about the same size
        list.holes = 0;
    }
    // Unique across trees, so what a node learned in one tree never matches another's list.
    static std::atomic<uint64_t> epochs{0};
    walk_epoch_ = epochs.fetch_add(1, std::memory_order_relaxed) + 1;
    collect(*root_, !paused_, walk_lists_);
}

void SceneTree::refresh_walk_list() {
    // A list in use by an outer walk stays as it is; that walk skips what left the tree.
    if (walking_) return;
    if (walk_dirty_) {
        rebuild_walk_list();
        return;
    }
    const bool holes = walk_lists_[0].holes > 0 || walk_lists_[1].holes > 0 || walk_lists_[2].holes > 0;
    if (!holes && walk_entered_.empty()) return;
    // Slots before the first change stay as they are.
    std::size_t changed[Node::HOOKS];
    for (int hook = 0; hook < Node::HOOKS; ++hook) {
        WalkList& list = walk_lists_[hook];
        changed[hook] = list.nodes.size();
        if (list.holes == 0) continue;
        const auto first = std::find(list.nodes.begin(), list.nodes.end(), nullptr);
        changed[hook] = static_cast<std::size_t>(first - list.nodes.begin());
        list.nodes.erase(std::remove(first, list.nodes.end(), nullptr), list.nodes.end());
        list.holes = 0;
    }
    for (WalkList& scratch : walk_scratch_) scratch.nodes.clear();
    for (Node* n : walk_entered_) {
        // A subtree that entered inside another one that entered comes in with it.
        bool inside_other = false;
        for (const Node* p = n->parent_; p && !inside_other; p = p->parent_) inside_other = p->walk_entered_;
        if (!inside_other) gather_entered(*n);
    }
    for (Node* n : walk_entered_) n->walk_entered_ = false;
    walk_entered_.clear();
    for (int hook = 0; hook < Node::HOOKS; ++hook) changed[hook] = std::min(changed[hook], merge_entered(hook));
    for (int hook = 0; hook < Node::HOOKS; ++hook) {
        const std::vector<Node*>& listed = walk_lists_[hook].nodes;
        for (std::size_t i = changed[hook]; i < listed.size(); ++i)
            listed[i]->walk_slots_[hook] = static_cast<uint32_t>(i);
    }
}

void SceneTree::walk(Walk kind, double delta) {
    refresh_walk_list();
    const bool outer = walking_;
    walking_ = true;
    if (kind == Walk::Process && !outer)
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->process_walk_starting(*this, delta);
    // The list neither grows nor moves during a walk (only a refresh changes it, and none runs
    // while walking; nodes that leave only clear their entries), so an entry stays put across the
    // hook it calls and the loop may keep the list's bounds.
    const int hook = kind == Walk::Process ? Node::HOOK_PROCESS : Node::HOOK_PHYSICS;
    Node* const* const listed = walk_lists_[hook].nodes.data();
    const std::size_t count = walk_lists_[hook].nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* n = listed[i];
        if (!n) continue;
        if (kind == Walk::Process)
            n->process(delta);
        else
            n->physics_process(delta);
    }
    walking_ = outer;
}

void SceneTree::structure_changed() {
    static std::atomic<uint64_t> versions{0};
    structure_version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SceneTree::walk_list_changed() {
    structure_changed();
    walk_dirty_ = true;
}

void SceneTree::node_entering(Node& node) {
    structure_changed();
    if (walk_dirty_ || (node.parent_ && node.parent_->walk_entered_)) return;
    node.walk_entered_ = true;
    walk_entered_.push_back(&node);
}

void SceneTree::drop_from_walk(Node& node) {
    if (node.walk_entered_) {
        node.walk_entered_ = false;
        std::erase(walk_entered_, &node);
    }
    for (int hook = 0; hook < Node::HOOKS; ++hook) drop_from_hook(node, hook);
    node.walk_epoch_ = 0;
    node.runs_epoch_ = 0;
}

void SceneTree::drop_from_hook(Node& node, int hook) {
    const uint32_t slot = node.walk_slots_[hook];
    node.walk_slots_[hook] = Node::NOT_LISTED;
    if (node.walk_epoch_ != walk_epoch_) return;
    WalkList& list = walk_lists_[hook];
    if (slot < list.nodes.size() && list.nodes[slot] == &node) {
        list.nodes[slot] = nullptr;
        ++list.holes;
    }
}

void SceneTree::node_exiting(Node& node) {
    structure_changed();
    drop_from_walk(node);
    for (auto& s : systems_) s->node_exiting(node);
}

void SceneTree::tick_timers(double delta, double real_delta) {
    // Timers made while firing start counting next frame. The list only grows while timers fire
    // (finished ones go after the outermost pass), so each timer outlives its own tick.
    const std::size_t count = timers_.size();
    ++ticking_;
    for (std::size_t i = 0; i < count; ++i) {
        SceneTreeTimer* t = timers_[i].get();
        if (!t->process_always() && paused_) continue;
        t->tick(t->ignore_time_scale() ? real_delta : delta);
    }
    if (--ticking_ > 0) return;
    std::erase_if(timers_, [](const std::shared_ptr<SceneTreeTimer>& t) { return t->finished(); });
}

void SceneTree::call_deferred(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

void SceneTree::queue_delete(Node* node) {
    if (!node || node == root_.get()) return;
    node->mark_queued_free();
    delete_queue_.emplace_back(node);
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always, bool ignore_time_scale) {
    auto t = std::allocate_shared<SceneTreeTimer>(RecyclingAllocator<SceneTreeTimer>{}, seconds, process_always,
                                                  ignore_time_scale);
    timers_.push_back(t);
    return t;
}

void SceneTree::flush_end_of_frame() {
    // Deferred calls may defer more; a bounded number of rounds keeps a loop from hanging the frame.
    // The lists swap with scratch ones kept between frames, so neither allocates once grown; a
    // flush nested in a deferred call (a test stepping the tree) uses lists of its own.
    const bool outer = !flushing_;
    flushing_ = true;
    std::vector<std::function<void()>> nested_calls;
    std::vector<Handle<Node>> nested_doomed;
    std::vector<std::function<void()>>& calls = outer ? deferred_running_ : nested_calls;
    std::vector<Handle<Node>>& doomed = outer ? doomed_ : nested_doomed;
    for (int round = 0; round < 16 && !deferred_.empty(); ++round) {
        calls.clear();
        calls.swap(deferred_);
        for (auto& fn : calls) fn();
        calls.clear();
    }
    doomed.clear();
    doomed.swap(delete_queue_);
    for (auto& h : doomed) {
        Node* n = h.get();
        if (!n) continue;
        if (Node* p = n->parent()) p->remove_child(n);  // the returned owner destroys it here
    }
    doomed.clear();
    if (outer) flushing_ = false;
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view tag) const {
    const auto id = GroupId::find(tag);
    return id ? get_nodes_in_group(*id) : std::vector<Node*>{};
}

Node* SceneTree::get_first_node_in_group(std::string_view tag) const {
    const auto id = GroupId::find(tag);
    return id ? get_first_node_in_group(*id) : nullptr;
}

std::vector<Node*> SceneTree::get_nodes_in_group(GroupId tag) const {
    std::vector<Node*> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(tag)) out.push_back(n);
        for (std::size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
    }
    return out;
}

Node* SceneTree::get_first_node_in_group(GroupId tag) const {
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(tag)) return n;
        for (std::size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
    }
    return nullptr;
}

std::size_t SceneTree::node_count() const {
    std::size_t count = 0;
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++count;
        for (const auto& c : n->children_) stack.push_back(c.get());
    }
    return count;
}

}  // namespace engine
