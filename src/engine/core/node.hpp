// Node: the unit of the object tree. A node owns its children, has a name that is unique among
// its siblings, carries tags, and receives the tree's hooks (enter, ready, exit, frame, fixed step,
// input) while it is inside a SceneTree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/group_id.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

class SceneTree;
class SiblingNames;

enum class ProcessMode : uint8_t {
    Inherit,   // as the parent (the root counts as Pausable)
    Pausable,  // stops while the tree is paused
    Always,    // keeps running while the tree is paused
    Disabled,  // never processes
};

// What a node is, as far as the per-frame paths (drawing, visibility) need to know, so they can
// tell without a dynamic_cast on every node. Set by the node types themselves.
// A Control is also a CanvasItem.
enum class NodeKind : uint8_t { Plain = 0, CanvasItem = 1, CanvasLayer = 2, Control = 3 };

class Node : public Anchored {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity
    const std::string& name() const { return name_; }
    void set_name(std::string name);

    // --- hierarchy
    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t index_in_parent() const;
    bool is_ancestor_of(const Node* other) const;

    // Adds a child at the end. A name already taken among the siblings gets a numbered suffix; a
    // sibling queued for freeing no longer holds its name.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <class T, class... A>
    T* emplace_child(A&&... args) {
        return add(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Detaches a child and hands ownership back (exit hooks run first). Null if not a child.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a child to `index` among its siblings (clamped).
    void move_child(Node* child, std::size_t index);
    // Moves this node under `new_parent`; with keep_global the on-screen transform is kept.
    void reparent(Node* new_parent, bool keep_global = true);

    // Path lookup: "A/B", "..", "../Sibling"; an absolute path starts at the tree's root ("/root/A").
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    Node* find_child(std::string_view name) const;
    std::string path() const;

    // --- tags. The forms taking a name intern it; loops that ask every frame keep a GroupId.
    void add_to_group(std::string_view tag) { add_to_group(GroupId(tag)); }
    void add_to_group(GroupId tag);
    void remove_from_group(std::string_view tag);
    void remove_from_group(GroupId tag);
    bool is_in_group(std::string_view tag) const;
    bool is_in_group(GroupId tag) const {
        for (const GroupId g : groups_)
            if (g == tag) return true;
        return false;
    }
    const std::vector<GroupId>& groups() const { return groups_; }

    // --- processing
    ProcessMode process_mode() const { return process_mode_; }
    void set_process_mode(ProcessMode mode);
    // Whether the frame and fixed hooks run now (pause and process modes).
    bool can_process() const;

    // --- life cycle
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }
    // Freed at the end of the current frame.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    // Asks the cache for the fields read first of a node (its tree, process mode, deletion flag),
    // for loops that reach many nodes one after another.
    void prefetch_tree_state() const { __builtin_prefetch(&tree_); }

    // Emitted by a node when a direct child of it enters the tree.
    Signal<Node*> child_entered_tree;
    // Emitted by the node itself as it leaves the tree.
    Signal<> tree_exiting;

    // --- hooks, overridden by node types
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    // The base versions of the three per-frame hooks do nothing but note that the node's type
    // does not override them, so the tree's walks pass the node by from then on. Overrides never
    // call them.
    virtual void process(double delta);
    virtual void physics_process(double delta);
    // Return true to stop the event from reaching further nodes.
    virtual bool input(const InputEvent& event);

    NodeKind kind() const { return kind_; }

    // Reparenting support for transformed nodes.
    virtual std::optional<Transform2D> global_transform_for_reparent() const { return std::nullopt; }
    virtual void restore_global_transform(const Transform2D&) {}

protected:
    void set_kind(NodeKind kind) { kind_ = kind; }
    // Called by an input hook that does nothing (and returns false) whenever the tree's input gate
    // says an event passes: the input walk then asks the gate once for a run of such nodes instead
    // of calling each. Learned for the node's type, like the base hooks.
    void input_follows_gate();

private:
    friend class SceneTree;

    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    // `wanted` itself when no other sibling holds it, else wanted@2, wanted@3, ...: the first free.
    std::string unique_child_name(std::string wanted, const Node* ignore) const;
    // Keep the children's name index (once there is one) in step with who holds which name.
    void hold_child_name(Node& child);
    void release_child_name(Node& child);
    // Queued for freeing: the name is given up at once.
    void mark_queued_free();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    // Made once the children reach INDEXED_SIBLINGS; below that a pass over them is cheaper.
    std::unique_ptr<SiblingNames> names_;
    static constexpr std::size_t INDEXED_SIBLINGS = 32;
    std::vector<GroupId> groups_;
    SceneTree* tree_ = nullptr;
    ProcessMode process_mode_ = ProcessMode::Inherit;
    NodeKind kind_ = NodeKind::Plain;
    // The per-frame hooks, each with a walk list of its own in the tree.
    static constexpr int HOOK_PROCESS = 0, HOOK_PHYSICS = 1, HOOK_INPUT = 2, HOOKS = 3;
    // Hooks the node's type leaves to the base (bit 1 << HOOK_*), learned on their first call by
    // a node of the type, so a node whose type was met before never has the base hooks called.
    // hook_skips() adds what the type is known for, once (SKIPS_LOOKED_UP).
    static constexpr uint8_t SKIPS_LOOKED_UP = 0x80;
    uint8_t hook_skips();
    // The base hook was called: from now on the tree's walks of `hook` pass the node by.
    void learn_skips(int hook);
    uint8_t skips_ = 0;
    // In skips_: the type's input hook follows the tree's input gate (input_follows_gate).
    static constexpr uint8_t INPUT_GATED = 0x40;
    bool ready_done_ = false;
    bool queued_free_ = false;
    // Position in each of the tree's walk lists (NOT_LISTED: not in it), for walk_epoch_, so a
    // node that leaves mid-walk has its entries cleared.
    static constexpr uint32_t NOT_LISTED = UINT32_MAX;
    uint32_t walk_slots_[HOOKS] = {NOT_LISTED, NOT_LISTED, NOT_LISTED};
    uint64_t walk_epoch_ = 0;
    // The walk list's epoch when it last found this node running (hooks or not).
    uint64_t runs_epoch_ = 0;
    // Listed among the roots of subtrees waiting to go into the tree's walk list.
    bool walk_entered_ = false;
};

}  // namespace engine
