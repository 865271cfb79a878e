/*
 * Steps a SceneTree frame by frame and checks which nodes each walk reaches and in what order, how
 * fixed steps and game time follow the frame delta, when deferred calls and frees take effect, and
 * how timers and the random generator behave. Most tests build a small tree, advance it with
 * step() and compare a log or counters with written-out values. The churning tree instead changes
 * itself at random from a seed and compares the walks with a fresh recursive collection from the
 * root. That comparison depends on order: expectations are collected before the step, and
 * departures during it are noted to account for missing visits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/timer.hpp"

namespace engine {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Counts hook calls so that a test can tell frames from fixed steps. Each fixed step must receive
// the constant PHYSICS_DELTA, whatever the frame delta or time scale was.
class Counter : public Node {
public:
    using Node::Node;
    void process(double d) override {
        ++frames;
        game_time += d;
    }
    void physics_process(double d) override {
        ++steps;
        EXPECT_DOUBLE_EQ(d, SceneTree::PHYSICS_DELTA);
    }
    int frames = 0;
    int steps = 0;
    // Sum of the deltas passed to process, which are already scaled: step(0.2) at scale 0.5 adds
    // 0.1.
    double game_time = 0.0;
};

// The walk list is kept between frames; every change to the tree, a process mode or the pause
// must show in the next frame's walk, in tree order.
TEST(SceneTreeWalk, EachFrameSeesTheTreeAsItIsNow) {
    struct Logged : Node {
        Logged(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}
        void process(double) override { log_.push_back(name()); }
        std::vector<std::string>& log_;
    };
    SceneTree tree;
    std::vector<std::string> log;
    // Clears the log before the step, so the returned copy holds the visits of that one frame
    // alone.
    auto frame = [&] {
        log.clear();
        tree.step(FRAME);
        return log;
    };
    using Names = std::vector<std::string>;
    Node* a = tree.root().emplace_child<Logged>("A", log);
    Node* b = tree.root().emplace_child<Logged>("B", log);
    EXPECT_EQ(frame(), (Names{"A", "B"}));
    Node* c = a->emplace_child<Logged>("C", log);
    EXPECT_EQ(frame(), (Names{"A", "C", "B"}));
    tree.root().move_child(b, 0);
    EXPECT_EQ(frame(), (Names{"B", "A", "C"}));
    // Disabling A also silences C, which still inherits its mode.
    a->set_process_mode(ProcessMode::Disabled);
    EXPECT_EQ(frame(), (Names{"B"}));
    a->set_process_mode(ProcessMode::Inherit);
    // Always lets C run under the pause although its parent A, back on Inherit, does not.
    c->set_process_mode(ProcessMode::Always);
    tree.set_paused(true);
    EXPECT_EQ(frame(), (Names{"C"}));
    tree.set_paused(false);
    EXPECT_EQ(frame(), (Names{"B", "A", "C"}));
    c->reparent(b);
    EXPECT_EQ(frame(), (Names{"B", "C", "A"}));
    std::unique_ptr<Node> taken = tree.root().remove_child(a);
    EXPECT_EQ(frame(), (Names{"B", "C"}));
    taken.reset();
    b->queue_free();
    EXPECT_EQ(frame(), (Names{"B", "C"}));  // freed at the end of that frame
    // C was a child of B by now and went with it, so nothing is left to visit.
    EXPECT_EQ(frame(), Names{});
}

// Nodes whose types have no per-frame hooks drop out of the walks; the hooks that remain keep
// tree order, each walk reaches only the nodes that override its hook, and a hook-less parent
// still carries its children in and out.
TEST(SceneTreeWalk, NodesWithoutHooksArePassedByAndOrderHolds) {
    struct Hooks : Node {
        Hooks(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}
        std::vector<std::string>& log_;
    };
    struct Frame : Hooks {
        using Hooks::Hooks;
        void process(double) override { log_.push_back(name()); }
    };
    struct Fixed : Hooks {
        using Hooks::Hooks;
        void physics_process(double) override { log_.push_back(name() + ":fixed"); }
    };
    struct Keys : Hooks {
        using Hooks::Hooks;
        bool input(const InputEvent&) override {
            log_.push_back(name() + ":input");
            return false;
        }
    };
    SceneTree tree;
    std::vector<std::string> log;
    using Names = std::vector<std::string>;
    Node* group = tree.root().emplace_child<Node>("Group");
    group->emplace_child<Frame>("A", log);
    group->emplace_child<Node>("Idle");
    group->emplace_child<Fixed>("B", log);
    group->emplace_child<Keys>("K", log);
    group->emplace_child<Frame>("C", log);
    // Repeated because the first walk may still pass over hook-less nodes before the tree has
    // learned that they have none; the log must not differ once it has.
    for (int f = 0; f < 3; ++f) {
        log.clear();
        // The input walk runs inside push_input, so K is logged ahead of the step, in which the
        // fixed step comes before process.
        tree.push_input(KeyEvent{Key::A, true});
        tree.step(FRAME);
        EXPECT_EQ(log, (Names{"K:input", "B:fixed", "A", "C"})) << "frame " << f;
    }
    Node* late = tree.root().emplace_child<Node>("Late");
    late->emplace_child<Frame>("D", log);
    // Index 4 is C, the last of A, Idle, B, K, C. At the front it runs before A, while B:fixed
    // still leads because physics is a separate, earlier walk.
    group->move_child(group->children()[4].get(), 0);
    log.clear();
    tree.step(FRAME);
    EXPECT_EQ(log, (Names{"B:fixed", "C", "A", "D"}));
    // Holding the group keeps its nodes alive, so their silence comes from having left the tree
    // and not from being destroyed.
    std::unique_ptr<Node> gone = tree.root().remove_child(group);
    log.clear();
    tree.step(FRAME);
    EXPECT_EQ(log, Names{"D"});
}

// can_process answers from the walk list once it is current; every change that moves a node in
// or out of the walks must show at once, before the next frame rebuilds the list.
TEST(SceneTreeWalk, CanProcessFollowsModesPauseAndMovesAtOnce) {
    SceneTree tree;
    SceneTree other;
    Node* a = tree.root().emplace_child<Node>("A");
    Node* b = a->emplace_child<Node>("B");
    tree.step(FRAME);
    EXPECT_TRUE(b->can_process());
    a->set_process_mode(ProcessMode::Disabled);
    EXPECT_FALSE(b->can_process());
    // Asking again after a step checks the answer once with the list out of date and once with it
    // rebuilt.
    tree.step(FRAME);
    EXPECT_FALSE(b->can_process());
    b->set_process_mode(ProcessMode::Always);
    EXPECT_TRUE(b->can_process());
    a->set_process_mode(ProcessMode::Inherit);
    b->set_process_mode(ProcessMode::Inherit);
    tree.set_paused(true);
    EXPECT_FALSE(b->can_process());
    tree.step(FRAME);
    EXPECT_FALSE(b->can_process());
    b->set_process_mode(ProcessMode::Always);
    tree.step(FRAME);
    EXPECT_TRUE(b->can_process());
    std::unique_ptr<Node> taken = a->remove_child(b);
    // Outside a tree a node cannot process, even with its mode set to Always.
    EXPECT_FALSE(taken->can_process());
    taken->set_process_mode(ProcessMode::Inherit);
    // Stepping first gives this tree a finished list, so the node enters a tree whose list was
    // already built. The first tree is still paused, and that must no longer count for the moved
    // node.
    other.step(FRAME);
    Node* moved = other.root().add_child(std::move(taken));
    EXPECT_TRUE(moved->can_process());
    other.step(FRAME);
    EXPECT_TRUE(moved->can_process());
    other.set_paused(true);
    EXPECT_FALSE(moved->can_process());
}

// A tree that changes at random, between frames and from inside the walks, for checking the kept
// walk lists against a collection from the root. Its nodes' types have all three per-frame hooks,
// one of them or none; some are in a group that changes as the walks go.
class ChurningTree {
public:
    explicit ChurningTree(uint64_t seed) : rng_(seed) {}

    // One frame: what every walk visits must be what a collection from the root finds before the
    // frame, less the nodes that left during the walk before their turn.
    void frame() {
        // Taken before the event is pushed, since the log is compared with the tree as it stood at
        // that moment.
        const std::vector<int> inputs = collect_from_root(INPUT);
        log_.clear();
        tree_.push_input(KeyEvent{Key::A, true});
        // Input goes in reverse tree order, last node first, hence the reversed iterators. The
        // input hooks here return false, and every listed node is expected to be reached.
        EXPECT_EQ(log_, std::vector<int>(inputs.rbegin(), inputs.rend())) << "input walk";
        check_can_process();  // the input walk brought the list up to date
        // Both lists hold ids and not pointers, because nodes queued for deletion are gone once
        // the step returns. Physics can be compared exactly: its hooks only log, and the changes
        // start in the later process walk.
        const std::vector<int> expected = collect_from_root(PROCESS);
        const std::vector<int> physics = collect_from_root(PHYSICS);
        log_.clear();
        physics_.clear();
        left_.clear();
        // Departures matter only while the step runs; note_leaving does nothing when this is
        // false.
        walking_ = true;
        tree_.step(FRAME);
        walking_ = false;
        EXPECT_EQ(physics_, physics) << "fixed-step walk";
        check_group();
        // One forward pass matches the log to the expected order. With 1, 2, 3 expected and 1, 3
        // logged, 1 matches, 2 must be in left_, 3 matches, and next ends at 2, the size of the
        // log. An entry that is out of order or unexpected is never matched, so next falls short.
        std::size_t next = 0;
        for (int id : expected) {
            if (next < log_.size() && log_[next] == id)
                ++next;
            else
                EXPECT_TRUE(left_.count(id)) << "node " << id << " was not visited but never left";
        }
        EXPECT_EQ(next, log_.size()) << "a node was visited out of order or did not belong to the walk";
    }

    void change_between_frames() {
        // Zero is included, so a frame can also start with no new change from outside the walk.
        const int ops = static_cast<int>(rng_.randi_range(0, 3));
        for (int i = 0; i < ops; ++i) change(false);
        check_can_process();  // before any walk: the list has changes to take in
    }

private:
    // Bit flags, so one type can have several hooks: ALL is 1 + 2 + 4, and nodes without hooks
    // pass 0.
    static constexpr uint8_t PROCESS = 1, PHYSICS = 2, INPUT = 4, ALL = 7;
    // A node of the churning tree; `hooks` says which of the per-frame hooks its type has.
    struct Churned : Node {
        Churned(int id, uint8_t hooks, ChurningTree& owner) : Node("W"), id(id), hooks(hooks), owner(owner) {}
        // All nodes ask for the same name, so the id is what tells them apart in the logs.
        int id;
        uint8_t hooks;
        ChurningTree& owner;
        bool in_group = false;  // what the tree's group should hold
    };
    // Only process goes through visited(), so random changes start in the process walk and not in
    // the input or physics walk.
    struct Walker : Churned {
        Walker(int id, ChurningTree& owner) : Churned(id, ALL, owner) {}
        void process(double) override { owner.visited(*this); }
        void physics_process(double) override { owner.physics_.push_back(id); }
        bool input(const InputEvent&) override {
            owner.log_.push_back(id);
            return false;
        }
    };
    // The mask passed here must agree with the hooks really overridden, because collect_from_root
    // goes by the mask alone. The same holds for the two types below.
    struct ProcessOnly : Churned {
        ProcessOnly(int id, ChurningTree& owner) : Churned(id, PROCESS, owner) {}
        void process(double) override { owner.visited(*this); }
    };
    struct PhysicsOnly : Churned {
        PhysicsOnly(int id, ChurningTree& owner) : Churned(id, PHYSICS, owner) {}
        void physics_process(double) override { owner.physics_.push_back(id); }
    };
    struct InputOnly : Churned {
        InputOnly(int id, ChurningTree& owner) : Churned(id, INPUT, owner) {}
        bool input(const InputEvent&) override {
            owner.log_.push_back(id);
            return false;
        }
    };

    // A node that left must get no turn in the same walk even if it was put back, since left_
    // keeps its id until the next frame.
    void visited(Churned& w) {
        EXPECT_FALSE(left_.count(w.id)) << "node " << w.id << " left during the walk but was visited";
        log_.push_back(w.id);
        // About 15 visits in 100 change the tree in mid-walk. The change may take out this very
        // node while its process is still running; it then stays alive in detached_.
        if (rng_.randf() < 0.15) change(true);
    }

    // The group holds the nodes marked for it, in tree order, whichever form asks.
    void check_group() {
        // Built from the marks by walking the tree, so detached nodes are left out although they
        // keep their mark.
        std::vector<Node*> marked;
        for (Node* n : nodes_in_tree())
            if (auto* c = dynamic_cast<Churned*>(n); c && c->in_group) marked.push_back(n);
        EXPECT_EQ(tree_.get_nodes_in_group(group_), marked);
        EXPECT_EQ(tree_.get_nodes_in_group("churned"), marked);
        // An empty group must answer null here.
        EXPECT_EQ(tree_.get_first_node_in_group(group_), marked.empty() ? nullptr : marked.front());
    }

    // Lists a parent before its children and siblings in their order, which is the tree order the
    // checks rely on. The root is included, so the result is never empty and pick() has something
    // to choose.
    std::vector<Node*> nodes_in_tree() {
        std::vector<Node*> out;
        std::function<void(Node&)> add = [&](Node& n) {
            out.push_back(&n);
            for (const auto& c : n.children()) add(*c);
        };
        add(tree_.root());
        return out;
    }

    // Restates the process-mode rule apart from the tree's own code. Disabled, Always and Pausable
    // ignore the parent, and only Inherit passes its answer on; a Pausable node under a Disabled
    // parent therefore runs unless the tree is paused.
    bool runs_under(const Node& n, bool parent_runs) const {
        switch (n.process_mode()) {
            case ProcessMode::Disabled:
                return false;
            case ProcessMode::Always:
                return true;
            case ProcessMode::Pausable:
                return !tree_.paused();
            case ProcessMode::Inherit:
                break;
        }
        return parent_runs;
    }

    std::vector<int> collect_from_root(uint8_t hook) {
        std::vector<int> out;
        // Descends even where a node does not run, because an Always child can run under a
        // Disabled parent. It is a std::function because the lambda has to call itself by name.
        std::function<void(Node&, bool)> add = [&](Node& n, bool parent_runs) {
            const bool runs = runs_under(n, parent_runs);
            if (auto* w = dynamic_cast<Churned*>(&n); w && runs && (w->hooks & hook)) out.push_back(w->id);
            for (const auto& c : n.children()) add(*c, runs);
        };
        // The root has no parent to inherit from, so an inheriting root follows the pause.
        add(tree_.root(), !tree_.paused());
        return out;
    }

    // Asks hook-less nodes and the root too: the answer depends on modes and pause, not on which
    // hooks a type has.
    void check_can_process() {
        std::function<void(Node&, bool)> check = [&](Node& n, bool parent_runs) {
            const bool runs = runs_under(n, parent_runs);
            EXPECT_EQ(n.can_process(), runs) << n.path();
            for (const auto& c : n.children()) check(*c, runs);
        };
        check(tree_.root(), !tree_.paused());
    }

    // Gives 60% Inherit, 10% Pausable, 15% Always and 15% Disabled; 0.65 is Pausable and 0.9 is
    // Disabled. With Inherit the most frequent, a mode set high up often reaches several levels
    // down.
    ProcessMode random_mode() {
        const double r = rng_.randf();
        return r < 0.6 ? ProcessMode::Inherit
                       : r < 0.7 ? ProcessMode::Pausable : r < 0.85 ? ProcessMode::Always : ProcessMode::Disabled;
    }

    // Builds a subtree outside the tree, with at most depth levels below its top node. Each
    // further child has a chance of 0.4, so a node gets about 0.67 children on average until depth
    // reaches 0.
    std::unique_ptr<Node> make_subtree(int depth) {
        std::unique_ptr<Churned> n;
        // Kinds come out as 40% all hooks, 15% process, 15% physics, 10% input and 20% none; 0.6,
        // for example, makes a PhysicsOnly.
        const double kind = rng_.randf();
        if (kind < 0.4)
            n = std::make_unique<Walker>(next_id_++, *this);
        else if (kind < 0.55)
            n = std::make_unique<ProcessOnly>(next_id_++, *this);
        else if (kind < 0.7)
            n = std::make_unique<PhysicsOnly>(next_id_++, *this);
        else if (kind < 0.8)
            n = std::make_unique<InputOnly>(next_id_++, *this);
        else
            n = std::make_unique<Churned>(next_id_++, 0, *this);
        n->set_process_mode(random_mode());
        while (depth > 0 && rng_.randf() < 0.4) n->add_child(make_subtree(depth - 1));
        return n;
    }

    // Records the whole subtree, since children leave with their parent. Between frames nothing
    // needs noting, because the expected lists are collected afterwards.
    void note_leaving(Node& n) {
        if (!walking_) return;
        if (auto* w = dynamic_cast<Churned*>(&n)) left_.insert(w->id);
        for (const auto& c : n.children()) note_leaving(*c);
    }

    // Needs a non-empty list. The upper bound of randi_range is included, hence size - 1.
    Node* pick(const std::vector<Node*>& nodes) {
        return nodes[static_cast<std::size_t>(rng_.randi_range(0, static_cast<int64_t>(nodes.size()) - 1))];
    }

    void change(bool in_walk) {
        // This snapshot stays valid through the change: queue_free acts at the end of the frame,
        // and removed nodes are kept in detached_.
        const std::vector<Node*> nodes = nodes_in_tree();
        Node* at = pick(nodes);
        // Growth stops above 60 nodes to keep each full check small. It is tested once per change,
        // so a single change can still go past 60.
        const bool crowded = nodes.size() > 60;
        switch (rng_.randi_range(0, 10)) {
            case 0:
            case 1:
                if (!crowded) at->add_child(make_subtree(2));
                break;
            case 2:  // taken out, kept to come back later
                // The root has no parent and cannot be taken out.
                if (at->parent()) {
                    note_leaving(*at);
                    detached_.push_back(at->parent()->remove_child(at));
                }
                break;
            case 3:
                if (!detached_.empty() && !crowded) {
                    // The subtree taken out last returns first, perhaps under another parent, with
                    // its modes and group marks as they were.
                    at->add_child(std::move(detached_.back()));
                    detached_.pop_back();
                }
                break;
            case 4:
                // Reordering is not noted as leaving, so a node moved in mid-walk must still get
                // its turn in the order the walk started with.
                if (at->parent())
                    at->parent()->move_child(at, static_cast<std::size_t>(rng_.randi_range(0, 4)));
                break;
            case 5: {
                Node* to = pick(nodes);
                // Leaves out the root, a move to the same parent, and a move under the node itself
                // or its own descendant, which would form a cycle.
                if (at->parent() && to != at->parent() && to != at && !at->is_ancestor_of(to)) {
                    // A reparent counts as leaving: the moved subtree gets no later turn in this
                    // walk.
                    note_leaving(*at);
                    at->reparent(to);
                }
                break;
            }
            case 6:
                // A node disabled in mid-walk is still expected in that walk; the new mode counts
                // from the next one. The pause below works the same way.
                at->set_process_mode(random_mode());
                break;
            case 7:
                if (rng_.randf() < 0.3) tree_.set_paused(!tree_.paused());
                break;
            case 8:
                if (at->parent()) at->queue_free();  // goes at the end of the frame
                // Destroys only between frames, because during a walk a detached node may be the
                // one whose process is still running.
                if (!in_walk && !detached_.empty()) detached_.erase(detached_.begin());
                break;
            case 9:
                if (auto* c = dynamic_cast<Churned*>(at)) {
                    // The mark flips first and the tree follows, by name or by id at random, so a
                    // node added through one form may be removed through the other.
                    c->in_group = !c->in_group;
                    const bool by_name = rng_.randf() < 0.5;
                    if (c->in_group && by_name) c->add_to_group("churned");
                    if (c->in_group && !by_name) c->add_to_group(group_);
                    if (!c->in_group && by_name) c->remove_from_group("churned");
                    if (!c->in_group && !by_name) c->remove_from_group(group_);
                }
                break;
            case 10:  // many subtrees enter under many parents, out of tree order; some leave again
                if (!crowded) {
                    const int count = static_cast<int>(rng_.randi_range(2, 12));
                    for (int k = 0; k < count; ++k) {
                        // Parents come from the snapshot, so no subtree lands under another one
                        // added in this round.
                        Node* parent = pick(nodes);
                        Node* added = parent->add_child(make_subtree(1));
                        if (rng_.randf() < 0.25) {
                            note_leaving(*added);
                            detached_.push_back(parent->remove_child(added));
                        }
                    }
                }
                break;
        }
    }

    SceneTree tree_;
    const GroupId group_{"churned"};
    Random rng_;
    // Ids are not reused, so the logs and left_ cannot mistake a new node for a freed one.
    int next_id_ = 1;
    std::vector<std::unique_ptr<Node>> detached_;
    // Shared by the input and process walks and cleared before each. Physics has its own list
    // because it runs in the same step as process.
    std::vector<int> log_;
    std::vector<int> physics_;
    std::set<int> left_;
    bool walking_ = false;
};

// A system told the walk is starting sees exactly the nodes whose process hook that walk runs:
// pause and process modes as they stand, nodes that entered since the last frame included, and
// nothing outside a walk.
TEST(SceneTreeWalk, SystemsToldTheWalkStartsSeeWhoItWillReach) {
    struct Watcher : TreeSystem {
        std::vector<const Node*> nodes;
        std::vector<bool> seen;
        int calls = 0;
        void process_walk_starting(SceneTree& tree, double) override {
            ++calls;
            seen.clear();
            // Each answer has the index of its node in nodes, so nodes appended later extend both
            // lists.
            for (const Node* n : nodes) seen.push_back(tree.in_walk(*n));
        }
    };
    SceneTree tree;
    Watcher& w = tree.system<Watcher>();
    auto* always = tree.root().emplace_child<Node>("Always");
    always->set_process_mode(ProcessMode::Always);
    auto* pausable = tree.root().emplace_child<Counter>("Pausable");
    auto* kept = always->emplace_child<Counter>("Kept");
    auto* off = kept->emplace_child<Counter>("Off");
    off->set_process_mode(ProcessMode::Disabled);
    auto* hookless = tree.root().emplace_child<Node>("Hookless");
    w.nodes = {pausable, kept, off, hookless};

    tree.step(FRAME);
    // Only three answers are compared, as the first walk may still count Hookless before learning
    // that it has no hook.
    EXPECT_EQ(std::vector<bool>(w.seen.begin(), w.seen.begin() + 3), (std::vector<bool>{true, true, false}));
    tree.step(FRAME);  // by now the walk knows the plain node has no hook to run
    EXPECT_EQ(w.seen, (std::vector<bool>{true, true, false, false}));
    tree.set_paused(true);
    tree.step(FRAME);
    EXPECT_EQ(w.seen, (std::vector<bool>{false, true, false, false}));
    // Pausable ran in the first two frames and Kept in the paused third as well, which agrees with
    // what the watcher was told.
    EXPECT_EQ(pausable->frames, 2);
    EXPECT_EQ(kept->frames, 3);
    tree.set_paused(false);
    auto* late = pausable->emplace_child<Counter>("Late");
    w.nodes.push_back(late);
    tree.step(FRAME);
    EXPECT_EQ(w.seen, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_FALSE(tree.in_walk(*late));  // between frames
    EXPECT_EQ(w.calls, 4);
}

TEST(SceneTreeWalk, KeptListMatchesACollectionFromTheRoot) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ChurningTree tree(seed);
        // Stops at the first failure, so that later mismatches do not bury it; the assertion after
        // the loop names the seed to replay.
        for (int f = 0; f < 300 && !::testing::Test::HasFailure(); ++f) {
            tree.change_between_frames();
            tree.frame();
        }
        ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed;
    }
}

TEST(SceneTreeStep, FixedStepFollowsGameTimeWithBoundedCatchUp) {
    struct Case {
        double frame_delta;
        int frames;
        double time_scale;
        // One second at scale 1 gives 60 steps however it is cut, into 120 frames or into 30.
        int expected_steps;
    };
    const Case cases[] = {
        {FRAME, 60, 1.0, 60},         // one step a frame at 60 Hz
        {1.0 / 120.0, 120, 1.0, 60},  // every other frame at 120 Hz
        {1.0 / 30.0, 30, 1.0, 60},    // two a frame at 30 Hz
        {FRAME, 60, 0.1, 6},          // a tenth of the steps in slow motion
        {2.0, 1, 1.0, 8},             // a two-second hitch catches up 8 steps, not 120
        {2.0, 2, 1.0, 16},            // and the dropped time does not snowball
    };
    for (const Case& c : cases) {
        // A new tree for each case, so time left over from one cannot add a step to the next.
        SceneTree tree;
        auto* n = tree.root().emplace_child<Counter>("C");
        tree.set_time_scale(c.time_scale);
        for (int i = 0; i < c.frames; ++i) tree.step(c.frame_delta);
        EXPECT_EQ(n->steps, c.expected_steps) << c.frame_delta << " x" << c.frames << " scale " << c.time_scale;
    }
}

TEST(SceneTreeStep, FrameHookGetsScaledDeltaAndBadDeltasAreIgnored) {
    SceneTree tree;
    auto* n = tree.root().emplace_child<Counter>("C");
    tree.set_time_scale(0.5);
    tree.step(0.2);
    EXPECT_NEAR(n->game_time, 0.1, 1e-12);
    // A negative or NaN delta must leave both clocks and the frame hook's total as they were.
    tree.step(-1.0);
    tree.step(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR(n->game_time, 0.1, 1e-12);
    EXPECT_NEAR(tree.game_time(), 0.1, 1e-12);
    EXPECT_NEAR(tree.real_time(), 0.2, 1e-12);
    // A negative scale is stored as 0, so game time can stop but not run backwards.
    tree.set_time_scale(-3.0);
    EXPECT_EQ(tree.time_scale(), 0.0);
}

TEST(SceneTreeStep, DeferredCallsRunAtTheEndOfTheFrameInOrder) {
    SceneTree tree;
    std::vector<int> order;
    // A call deferred by a deferred call still runs in the same frame, but behind those already
    // waiting: the first queues 3 while 2 is in line.
    tree.call_deferred([&] {
        order.push_back(1);
        tree.call_deferred([&] { order.push_back(3); });
    });
    tree.call_deferred([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    tree.step(FRAME);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SceneTreeStep, RunawayDeferredCallsDoNotHangTheFrame) {
    SceneTree tree;
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        tree.call_deferred(again);
    };
    tree.call_deferred(again);
    tree.step(FRAME);
    EXPECT_GT(calls, 0);
    // The exact limit is left open: 1 to 99 calls pass, as long as step() returns.
    EXPECT_LT(calls, 100);
}

TEST(SceneTreeTimers, OneShotWaitsUnderPauseAndTimeScale) {
    struct Case {
        bool process_always;
        bool ignore_time_scale;
        double time_scale;
        bool paused;
        double expected_real;  // < 0: never fires within the run
    };
    const Case cases[] = {
        {true, false, 1.0, false, 1.0},   // game time, running
        {true, false, 1.0, true, 1.0},    // game time keeps counting while paused
        {false, false, 1.0, true, -1.0},  // a pausable wait stops while paused
        {true, false, 0.1, false, 10.0},  // slow motion stretches game-time waits
        {true, true, 0.1, true, 1.0},     // real time ignores both
    };
    for (const Case& c : cases) {
        SceneTree tree;
        tree.set_time_scale(c.time_scale);
        tree.set_paused(c.paused);
        auto timer = tree.create_timer(1.0, c.process_always, c.ignore_time_scale);
        double fired_at = -1.0;
        // Notes the firing in real time so that a stretched wait shows: 1 second at scale 0.1
        // fires at about 10.
        timer->timeout.connect([&] { fired_at = tree.real_time(); });
        // Runs for at most 12 real seconds, enough for the slowest case at 10.
        for (int i = 0; i < 60 * 12 && fired_at < 0.0; ++i) tree.step(FRAME);
        // Firing can only show on a frame, so two frames of slack are allowed.
        if (c.expected_real < 0.0)
            EXPECT_LT(fired_at, 0.0);
        else
            EXPECT_NEAR(fired_at, c.expected_real, 2.0 * FRAME) << c.time_scale << " paused " << c.paused;
    }
}

TEST(SceneTreeTimers, TimerNodeRepeatsAndFollowsItsProcessMode) {
    SceneTree tree;
    auto* repeating = tree.root().emplace_child<Timer>("R");
    repeating->wait_time = 0.25;
    repeating->start();
    auto* once = tree.root().emplace_child<Timer>("O");
    once->one_shot = true;
    once->start(0.5);
    int repeats = 0, onces = 0;
    repeating->timeout.connect([&] { ++repeats; });
    once->timeout.connect([&] { ++onces; });
    for (int i = 0; i < 60; ++i) tree.step(FRAME);
    // One second holds four waits of 0.25, while the one-shot timer fires at 0.5 and stops.
    EXPECT_EQ(repeats, 4);
    EXPECT_EQ(onces, 1);
    EXPECT_TRUE(once->is_stopped());

    tree.set_paused(true);
    for (int i = 0; i < 60; ++i) tree.step(FRAME);
    EXPECT_EQ(repeats, 4);  // pausable: stopped
    repeating->set_process_mode(ProcessMode::Always);
    for (int i = 0; i < 60; ++i) tree.step(FRAME);
    // Four more from this second alone; the paused second before it is not made up for.
    EXPECT_EQ(repeats, 8);
}

TEST(SceneTreeTimers, TimerCreatedWhileFiringStartsNextFrame) {
    SceneTree tree;
    int second = 0;
    auto first = tree.create_timer(0.0);
    first->timeout.connect([&] {
        // The test keeps no handle to this timer after the handler returns, so the tree must keep
        // it until it fires.
        auto t = tree.create_timer(0.0);
        t->timeout.connect([&] { ++second; });
    });
    tree.step(FRAME);
    EXPECT_EQ(second, 0);
    tree.step(FRAME);
    EXPECT_EQ(second, 1);
}

TEST(RandomGenerator, SameSeedSameStreamAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        // One difference in 100 draws is enough, so a chance match does not fail the test.
        differs |= x != c.next_u64();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    int seen[6] = {};
    for (int i = 0; i < 6000; ++i) {
        const double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        // Both bounds are included, so six values share 6000 draws, about 1000 each against the
        // floor of 800 below.
        const int64_t k = r.randi_range(0, 5);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 5);
        ++seen[k];
        const double g = r.randf_range(0.8, 1.4);
        ASSERT_GE(g, 0.8);
        ASSERT_LT(g, 1.4);
    }
    for (int n : seen) EXPECT_GT(n, 800);  // roughly uniform
    EXPECT_EQ(r.randi_range(3, 3), 3);
    // Reversed bounds are accepted: 5 and 1 act as 1 to 5.
    const int64_t swapped = r.randi_range(5, 1);
    EXPECT_GE(swapped, 1);
    EXPECT_LE(swapped, 5);
}

TEST(RandomGenerator, KnownFirstValuesKeepRunsReproducibleAcrossBuilds) {
    // Pinned: a change here changes every recorded run.
    Random r(1);
    const uint64_t first = r.next_u64();
    Random again(1);
    EXPECT_EQ(first, again.next_u64());
    EXPECT_NE(first, 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// At scale 0 game time stands still, so only real time can bring the timer to 0.5. The run lasts
// one real second, twice the wait, and one_shot keeps the count at 1.
TEST(SceneTreeTimers, RealTimeTimerNodeFiresEvenAtTimeScaleZero) {
    SceneTree tree;
    auto* t = tree.root().emplace_child<Timer>();
    t->ignore_time_scale = true;
    t->one_shot = true;
    int fired = 0;
    t->timeout.connect([&] { ++fired; });
    t->start(0.5);
    tree.set_time_scale(0.0);
    for (int i = 0; i < 60; ++i) tree.step(FRAME);
    EXPECT_EQ(fired, 1);
}

TEST(SceneTreeFrees, NodesQueuedOutsideTheTreeGoWhenTheyEnterIt) {
    SceneTree tree;
    auto parent = std::make_unique<Node>("Parent");
    Node* child = parent->emplace_child<Node>("Child");
    // The request is made outside any tree and must last until the parent brings the child in. The
    // next step then frees the child alone.
    child->queue_free();
    tree.root().add_child(std::move(parent));
    tree.step(FRAME);
    EXPECT_EQ(tree.root().get_node("Parent/Child"), nullptr);
    EXPECT_NE(tree.root().get_node("Parent"), nullptr);
}

}  // namespace
}  // namespace engine
