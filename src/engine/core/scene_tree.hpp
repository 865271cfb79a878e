// SceneTree: owns the root node and drives a frame: input dispatch, fixed 60 Hz steps with a
// bounded catch-up, the frame hook, timers, tree systems (animations, overlaps), deferred calls
// and deferred frees, all under a global pause and time scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_tree_timer.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/input_state.hpp"

namespace engine {

// A per-tree service that takes part in the frame (property animations, overlap detection).
class TreeSystem {
public:
    virtual ~TreeSystem() = default;
    virtual void physics_step(SceneTree&, double /*delta*/) {}
    // `delta` is game time (scaled); `real_delta` ignores the time scale.
    virtual void process_step(SceneTree&, double /*delta*/, double /*real_delta*/) {}
    // Called as the frame's walk starts, before any node's process hook, with the walk's delta.
    virtual void process_walk_starting(SceneTree&, double /*delta*/) {}
    // Called when a node leaves the tree, so systems drop what belongs to it.
    virtual void node_exiting(Node&) {}
};

// Answers for a kind of node whether an event would reach none of them (the interface's focus
// manager for its controls).
class InputGate {
public:
    virtual ~InputGate() = default;
    virtual bool passes(const InputEvent& event) const = 0;
};

class SceneTree {
public:
    static constexpr double PHYSICS_DELTA = 1.0 / 60.0;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *root_; }
    Node* current_scene() const { return current_scene_.get(); }
    void set_current_scene(Node* scene) { current_scene_ = scene; }

    // --- one frame. begin_frame, then push_input for each event, then advance.
    void begin_frame();
    void push_input(const InputEvent& event);
    void advance(double real_delta);
    // begin_frame + advance, for callers with no events.
    void step(double real_delta);

    uint64_t frame() const { return frame_; }
    double game_time() const { return game_time_; }
    double real_time() const { return real_time_; }
    // Real seconds of the frame being run (the time scale left out).
    double real_delta() const { return real_delta_; }
    uint64_t physics_frame() const { return physics_frames_; }
    int max_physics_steps_per_frame = 8;

    // --- pause and time scale
    bool paused() const { return paused_; }
    void set_paused(bool paused) {
        if (paused != paused_) walk_list_changed();
        paused_ = paused;
    }
    double time_scale() const { return time_scale_; }
    void set_time_scale(double scale) { time_scale_ = scale < 0.0 ? 0.0 : scale; }

    // --- deferred work, run at the end of the frame
    void call_deferred(std::function<void()> fn);
    void queue_delete(Node* node);

    // A one-shot wait. process_always: keeps counting while paused. ignore_time_scale: real time.
    std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_always = true,
                                                 bool ignore_time_scale = false);

    // --- tags
    // In tree order. The forms taking a name look its id up once.
    std::vector<Node*> get_nodes_in_group(GroupId tag) const;
    std::vector<Node*> get_nodes_in_group(std::string_view tag) const;
    Node* get_first_node_in_group(GroupId tag) const;
    Node* get_first_node_in_group(std::string_view tag) const;

    // --- shared services
    Random& random() { return random_; }
    InputMap& input_map() { return input_map_; }
    InputState& input() { return input_state_; }

    // Looked up by exact type, in one step: the interface asks for its systems on every event.
    template <class T>
    T& system() {
        const std::size_t slot = system_slot<T>();
        if (slot < systems_by_slot_.size())
            if (TreeSystem* made = systems_by_slot_[slot]) return static_cast<T&>(*made);
        return make_system<T>(slot);
    }

    // The gate that nodes whose input follows it (Node::input_follows_gate) answer to; it lives as
    // long as the tree.
    void set_input_gate(const InputGate* gate) { input_gate_ = gate; }

    // --- quitting
    void quit(int exit_code = 0) {
        quit_requested_ = true;
        exit_code_ = exit_code;
    }
    bool quit_requested() const { return quit_requested_; }
    // The status the program ends with, set before it is asked to end (a failure shown first).
    void set_exit_code(int exit_code) { exit_code_ = exit_code; }

    // --- the window or page lost the focus (the back end tells the main loop)
    void notify_focus_lost() { focus_lost.emit(); }
    Signal<> focus_lost;
    int exit_code() const { return exit_code_; }

    // Changes whenever a node enters, leaves or moves among its siblings, or a process mode or
    // the pause changes: what caches of the tree's shape compare against. Unique across trees, so
    // a cache never mistakes a new tree at an old one's address for it.
    uint64_t structure_version() const { return structure_version_; }

    // Number of nodes in the tree, root included.
    std::size_t node_count() const;

    // During the frame's walk: whether it will still reach or has reached `node`'s process hook.
    // Inline: tree systems ask it for each of their nodes every frame.
    bool in_walk(const Node& node) const {
        if (!walking_ || node.tree_ != this || node.walk_epoch_ != walk_epoch_) return false;
        const std::vector<Node*>& listed = walk_lists_[Node::HOOK_PROCESS].nodes;
        const uint32_t slot = node.walk_slots_[Node::HOOK_PROCESS];
        return slot < listed.size() && listed[slot] == &node;
    }

private:
    friend class Node;

    enum class Walk { Process, Physics };
    void walk(Walk kind, double delta);
    // The walk lists are kept between frames. Subtrees that entered are inserted at their place in
    // tree order and nodes that left are dropped; only a change of a process mode, the pause or the
    // order of siblings rebuilds them from the root.
    void refresh_walk_list();
    void rebuild_walk_list();
    // An entered subtree's running nodes of one hook, gathered in the scratch list at
    // [begin, end), on their way to `place` in the hook's list as it was before the refresh.
    struct Entering {
        const Node* root;
        std::size_t begin, end, place;
        std::size_t gathered;  // its turn in the gathering
        std::size_t after;     // the turn of the subtree right before it at the same place, or NONE
    };
    static constexpr std::size_t NONE = SIZE_MAX;
    // Gathers an entered subtree's running nodes into the batch of each hook.
    void gather_entered(Node& node);
    // Where an entering subtree rooted at `node` goes in a hook's list, and which batch entry, if
    // any, it follows there.
    std::pair<std::size_t, std::size_t> place_in_list(const Node& node, int hook) const;
    // Puts a hook's batch into its list in one pass; returns the first slot that moved.
    std::size_t merge_entered(int hook);
    // The running nodes of one hook (Node::HOOK_*) in tree order, less those whose type was seen to
    // leave that hook to the base: a walk calls every entry that is not null. An entry is cleared
    // (and counted a hole) when its node leaves the tree or is seen to skip the hook; holes go at
    // the next refresh, never during a walk, so an entry stays put across the hook it calls.
    struct WalkList {
        std::vector<Node*> nodes;
        std::size_t holes = 0;
    };
    using WalkLists = WalkList[Node::HOOKS];
    void collect(Node& node, bool parent_runs, WalkLists& out);
    // Whether the process modes of `node` and its ancestors let it run, worked out from scratch.
    bool modes_let_run(const Node& node) const;
    bool walk_list_current() const { return !walk_dirty_ && walk_entered_.empty(); }
    void structure_changed();
    void walk_list_changed();
    void node_entering(Node& node);
    void node_exiting(Node& node);
    void drop_from_walk(Node& node);
    // `node`'s type leaves `hook` to the base: its entry in that hook's list goes.
    void drop_from_hook(Node& node, int hook);
    void tick_timers(double delta, double real_delta);
    void flush_end_of_frame();

    std::unique_ptr<Node> root_;
    Handle<Node> current_scene_;
    uint64_t frame_ = 0;
    bool frame_begun_ = false;
    double game_time_ = 0.0;
    double real_time_ = 0.0;
    double real_delta_ = 0.0;
    double physics_accumulator_ = 0.0;
    uint64_t physics_frames_ = 0;
    bool paused_ = false;
    double time_scale_ = 1.0;
    bool quit_requested_ = false;
    int exit_code_ = 0;

    WalkLists walk_lists_;
    uint64_t walk_epoch_ = 0;
    bool walk_dirty_ = true;           // a rebuild from the root is due
    std::vector<Node*> walk_entered_;  // roots of subtrees that entered since the last refresh
    WalkLists walk_scratch_;           // the entered subtrees' nodes, on their way into the lists
    std::vector<Entering> walk_batch_[Node::HOOKS];  // where each entered subtree's nodes go
    uint64_t structure_version_ = 0;
    bool walking_ = false;
    const InputGate* input_gate_ = nullptr;

    std::vector<std::function<void()>> deferred_;
    std::vector<Handle<Node>> delete_queue_;
    std::vector<std::function<void()>> deferred_running_;  // scratch for flush_end_of_frame
    std::vector<Handle<Node>> doomed_;                     // scratch for flush_end_of_frame
    bool flushing_ = false;
    std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
    int ticking_ = 0;  // tick_timers calls under way (a handler may step the tree)
    // Each system type gets a slot number of its own, the same in every tree.
    static std::size_t next_system_slot();
    // Out of line, so the lookup above stays a few instructions where it is inlined.
    template <class T>
    [[gnu::noinline]] T& make_system(std::size_t slot) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        if (slot >= systems_by_slot_.size()) systems_by_slot_.resize(slot + 1, nullptr);
        systems_by_slot_[slot] = &ref;
        return ref;
    }
    template <class T>
    static std::size_t system_slot() {
        static const std::size_t slot = next_system_slot();
        return slot;
    }
    std::vector<TreeSystem*> systems_by_slot_;            // by type slot; null where not made
    std::vector<std::unique_ptr<TreeSystem>> systems_;  // in the order made, the order they run

    Random random_;
    InputMap input_map_;
    InputState input_state_;
};

}  // namespace engine
