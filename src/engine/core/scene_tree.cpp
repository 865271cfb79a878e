#include "engine/core/scene_tree.hpp"

#include <algorithm>
#include <atomic>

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
    root_->tree_ = nullptr;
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
    for (std::size_t i = walk_list_.size(); i-- > 0;) {
        Node* n = walk_list_[i];
        if (n && n->tree_ == this && !(n->skips_ & Node::SKIPS_INPUT) && n->input(event)) break;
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

void SceneTree::collect(Node& node, bool parent_runs) {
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
    if (runs) node.runs_epoch_ = walk_epoch_;
    // A node whose type has none of the per-frame hooks is left out.
    if (runs && node.skips_ != Node::SKIPS_ALL) {
        node.walk_slot_ = walk_list_.size();
        node.walk_epoch_ = walk_epoch_;
        walk_list_.push_back(&node);
    }
    for (auto& c : node.children_) collect(*c, runs);
}

void SceneTree::refresh_walk_list() {
    // A list in use by an outer walk stays as it is; that walk skips what left the tree.
    if (!walk_dirty_ || walking_) return;
    walk_dirty_ = false;
    walk_list_.clear();
    // Unique across trees, so what a node learned in one tree never matches another's list.
    static std::atomic<uint64_t> epochs{0};
    walk_epoch_ = epochs.fetch_add(1, std::memory_order_relaxed) + 1;
    collect(*root_, !paused_);
}

void SceneTree::walk(Walk kind, double delta) {
    refresh_walk_list();
    const bool outer = walking_;
    walking_ = true;
    const uint8_t skip = kind == Walk::Process ? Node::SKIPS_PROCESS : Node::SKIPS_PHYSICS;
    for (std::size_t i = 0; i < walk_list_.size(); ++i) {
        Node* n = walk_list_[i];
        if (!n || n->tree_ != this || (n->skips_ & skip)) continue;
        if (kind == Walk::Process)
            n->process(delta);
        else
            n->physics_process(delta);
    }
    walking_ = outer;
}

void SceneTree::walk_list_changed() {
    static std::atomic<uint64_t> versions{0};
    walk_dirty_ = true;
    structure_version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SceneTree::node_exiting(Node& node) {
    walk_list_changed();
    if (node.walk_epoch_ == walk_epoch_ && node.walk_slot_ < walk_list_.size() && walk_list_[node.walk_slot_] == &node)
        walk_list_[node.walk_slot_] = nullptr;
    for (auto& s : systems_) s->node_exiting(node);
}

void SceneTree::tick_timers(double delta, double real_delta) {
    // Timers made while firing start counting next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<SceneTreeTimer> t = timers_[i];
        if (!t->process_always() && paused_) continue;
        t->tick(t->ignore_time_scale() ? real_delta : delta);
    }
    std::erase_if(timers_, [](const std::shared_ptr<SceneTreeTimer>& t) { return t->finished(); });
}

void SceneTree::call_deferred(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

void SceneTree::queue_delete(Node* node) {
    if (!node || node == root_.get()) return;
    node->queued_free_ = true;
    delete_queue_.emplace_back(node);
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always, bool ignore_time_scale) {
    auto t = std::make_shared<SceneTreeTimer>(seconds, process_always, ignore_time_scale);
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

Node* SceneTree::get_first_node_in_group(std::string_view tag) const {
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
