#include "engine/core/node.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/scene_tree.hpp"
#include "engine/core/sibling_names.hpp"

namespace engine {

Node::Node(std::string name) : name_(name.empty() ? std::string("Node") : std::move(name)) {
    bind_anchor(this);
}

Node::~Node() {
    // Handles and connections see the node as gone before its children are torn down.
    anchor()->node = nullptr;
    if (tree_) {
        tree_->walk_list_changed();
        tree_->drop_from_walk(*this);
    }
    children_.clear();
}

void Node::set_name(std::string name) {
    if (name.empty()) name = "Node";
    if (!parent_) {
        name_ = std::move(name);
        return;
    }
    parent_->release_child_name(*this);
    name_ = parent_->unique_child_name(std::move(name), this);
    parent_->hold_child_name(*this);
}

void Node::hold_child_name(Node& child) {
    if (!names_) return;
    if (child.queued_free_)
        names_->hand_back(child.name_);
    else
        names_->hold(child);
}

void Node::release_child_name(Node& child) {
    if (names_) names_->release(child);
}

void Node::mark_queued_free() {
    if (queued_free_) return;
    if (parent_) parent_->release_child_name(*this);
    queued_free_ = true;
}

std::size_t Node::index_in_parent() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

std::string Node::unique_child_name(std::string wanted, const Node* ignore) const {
    // The index has given up `ignore`'s name already (set_name releases it first).
    if (names_) return names_->holder(wanted) ? names_->numbered(wanted) : wanted;
    // A sibling queued for freeing has given its name up already.
    auto holds_name = [ignore](const std::unique_ptr<Node>& c) { return c.get() != ignore && !c->queued_free_; };
    if (std::none_of(children_.begin(), children_.end(),
                     [&](const std::unique_ptr<Node>& c) { return holds_name(c) && c->name_ == wanted; }))
        return wanted;
    // The first free number from 2 up; one pass over the siblings notes the numbers in use. Below
    // INDEXED_SIBLINGS siblings the first free number is always among them.
    static_assert(INDEXED_SIBLINGS + 2 <= 2 + 64 * 4);
    std::array<uint64_t, 4> used{};  // numbers 2 to 257
    for (const auto& c : children_) {
        if (!holds_name(c)) continue;
        const auto numbered = split_numbered_name(c->name_);
        if (!numbered || numbered->base != wanted || numbered->number >= 2 + 64 * used.size()) continue;
        const uint32_t bit = numbered->number - 2;
        used[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    uint32_t first_free = 0;
    while (first_free + 1 < 64 * used.size() && (used[first_free / 64] >> (first_free % 64) & 1)) ++first_free;
    return wanted + "@" + std::to_string(first_free + 2);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child || child.get() == this || child->parent_ || child->is_ancestor_of(this)) return nullptr;
    Node* raw = child.get();
    raw->name_ = unique_child_name(std::move(raw->name_), nullptr);
    raw->parent_ = this;
    // Room for a few at once: most nodes with children have two to four.
    if (children_.capacity() == 0) children_.reserve(4);
    children_.push_back(std::move(child));
    if (names_) {
        hold_child_name(*raw);
    } else if (children_.size() >= INDEXED_SIBLINGS) {
        names_ = std::make_unique<SiblingNames>();
        for (const auto& c : children_) hold_child_name(*c);
    }
    if (tree_) {
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    if (tree_) child->propagate_exit();
    release_child_name(*child);
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::move_child(Node* child, std::size_t index) {
    if (!child || child->parent_ != this) return;
    const std::size_t from = child->index_in_parent();
    index = std::min(index, children_.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> owned = std::move(children_[from]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    if (tree_) tree_->walk_list_changed();
}

void Node::set_process_mode(ProcessMode mode) {
    if (mode != process_mode_ && tree_) tree_->walk_list_changed();
    process_mode_ = mode;
}

void Node::reparent(Node* new_parent, bool keep_global) {
    if (!new_parent || new_parent == parent_ || new_parent == this || is_ancestor_of(new_parent)) return;
    const std::optional<Transform2D> global = keep_global ? global_transform_for_reparent() : std::nullopt;
    std::unique_ptr<Node> self = parent_ ? parent_->remove_child(this) : nullptr;
    if (!self) return;  // a root-less node is owned by someone else; it cannot be moved from here
    new_parent->add_child(std::move(self));
    if (global) restore_global_transform(*global);
}

Node* Node::find_child(std::string_view name) const {
    // The live holder of a name comes before a sibling that gave it up on being queued for freeing.
    if (names_)
        if (Node* live = names_->holder(name)) return live;
    Node* queued = nullptr;
    for (const auto& c : children_) {
        if (c->name_ != name) continue;
        if (!c->queued_free_) return c.get();
        if (!queued) queued = c.get();
    }
    return queued;
}

Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        if (!tree_) return nullptr;
        at = &tree_->root();
        path.remove_prefix(1);
        // The root itself is named in absolute paths: "/root/A".
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        if (first != at->name_) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->parent_ : at->find_child(part);
    }
    return const_cast<Node*>(at);
}

std::string Node::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

void Node::add_to_group(GroupId tag) {
    if (!is_in_group(tag)) groups_.push_back(tag);
}

void Node::remove_from_group(GroupId tag) {
    std::erase(groups_, tag);
}

// A name never interned is no node's group.
void Node::remove_from_group(std::string_view tag) {
    if (const auto id = GroupId::find(tag)) remove_from_group(*id);
}

bool Node::is_in_group(std::string_view tag) const {
    if (groups_.empty()) return false;
    const auto id = GroupId::find(tag);
    return id && is_in_group(*id);
}

namespace {

// Per thread, so no lock: a thread that has not met a type learns it again from its first node.
std::unordered_map<const std::type_info*, uint8_t>& skips_by_type() {
    thread_local std::unordered_map<const std::type_info*, uint8_t> known;
    return known;
}

}  // namespace

uint8_t Node::hook_skips() {
    if (!(skips_ & SKIPS_LOOKED_UP)) {
        const auto& known = skips_by_type();
        if (const auto it = known.find(&typeid(*this)); it != known.end()) skips_ |= it->second;
        skips_ |= SKIPS_LOOKED_UP;
    }
    return skips_;
}

void Node::learn_skips(int hook) {
    const auto bit = static_cast<uint8_t>(1u << hook);
    skips_ |= bit;
    skips_by_type()[&typeid(*this)] |= bit;
    if (tree_) tree_->drop_from_hook(*this, hook);
}

void Node::input_follows_gate() {
    if (skips_ & INPUT_GATED) return;
    skips_ |= INPUT_GATED;
    skips_by_type()[&typeid(*this)] |= INPUT_GATED;
}

void Node::process(double) {
    learn_skips(HOOK_PROCESS);
}
void Node::physics_process(double) {
    learn_skips(HOOK_PHYSICS);
}
bool Node::input(const InputEvent&) {
    learn_skips(HOOK_INPUT);
    return false;
}

bool Node::can_process() const {
    if (!tree_) return false;
    // A current walk list already worked this out for every node in the tree.
    if (tree_->walk_list_current()) return runs_epoch_ == tree_->walk_epoch_;
    return tree_->modes_let_run(*this);
}

void Node::queue_free() {
    if (queued_free_) return;
    mark_queued_free();
    if (tree_) tree_->queue_delete(this);
}

// Enter runs parent first; the parent announces each child right after the child's own enter.
void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    tree->node_entering(*this);
    // A node queued for freeing while outside the tree goes at the end of this frame.
    if (queued_free_) tree->queue_delete(this);
    enter_tree();
    if (parent_) parent_->child_entered_tree.emit(this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        if (c->tree_ != tree) c->propagate_enter(tree);
    }
}

// Ready runs children first, once per node.
void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        ready();
    }
}

// Exit runs children first.
void Node::propagate_exit() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_exit();
    if (!tree_) return;
    tree_exiting.emit();
    exit_tree();
    tree_->node_exiting(*this);
    tree_ = nullptr;
}

}  // namespace engine
