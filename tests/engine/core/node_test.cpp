/*
 * Exercises the node tree: hook order, sibling names, path lookup, moving, groups, deferred
 * freeing and pausing. Most tests build a small tree under the root of a SceneTree, act on it, and
 * then compare a log, a name or a lookup result. Hooks are observed through Probe nodes that write
 * to a log owned by the test, and a call to step() runs one frame, at whose end queued nodes are
 * freed. Naming and reordering are also checked on a bare parent outside any tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Records the hooks it receives into a shared log.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}
    void enter_tree() override { log_.push_back("enter " + name()); }
    void ready() override { log_.push_back("ready " + name()); }
    void exit_tree() override { log_.push_back("exit " + name()); }
    void process(double) override { log_.push_back("process " + name()); }

private:
    // Held by reference, so the log must outlive the probe. The tests declare it ahead of the tree
    // for that reason, as locals are destroyed in reverse order.
    std::vector<std::string>& log_;
};

TEST(NodeTree, HooksRunParentFirstOnEnterChildrenFirstOnReadyAndExit) {
    std::vector<std::string> log;
    SceneTree tree;
    auto parent = std::make_unique<Probe>("P", log);
    // The subtree is built while detached, so no hook runs until P is added to the root.
    parent->emplace_child<Probe>("A", log)->emplace_child<Probe>("A1", log);
    parent->emplace_child<Probe>("B", log);
    std::vector<std::string> entered;
    // The signal reports direct children only: A1 enters as well, but below A, so it is missing
    // from the expected list.
    parent->child_entered_tree.connect([&](Node* n) { entered.push_back(n->name()); });

    // Ownership moves into the tree and leaves parent empty, so the returned pointer is the one to
    // use from here on.
    Node* p = tree.root().add_child(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B", "ready A1", "ready A",
                                             "ready B", "ready P"}));
    EXPECT_EQ(entered, (std::vector<std::string>{"A", "B"}));

    log.clear();
    // The caller gets ownership back, which keeps the subtree alive so that it can be added again
    // below.
    auto owned = tree.root().remove_child(p);
    EXPECT_EQ(log, (std::vector<std::string>{"exit A1", "exit A", "exit B", "exit P"}));
    EXPECT_FALSE(owned->is_inside_tree());

    // Ready runs once per node, even when it enters again.
    log.clear();
    tree.root().add_child(std::move(owned));
    EXPECT_EQ(log, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B"}));
}

TEST(NodeTree, SiblingNamesStayUnique) {
    Node parent("P");
    Node* a = parent.emplace_child<Node>("Enemy");
    Node* b = parent.emplace_child<Node>("Enemy");
    Node* c = parent.emplace_child<Node>("Enemy");
    EXPECT_EQ(a->name(), "Enemy");
    EXPECT_NE(b->name(), a->name());
    EXPECT_NE(c->name(), b->name());
    EXPECT_NE(c->name(), a->name());
    // Renaming follows the same rule as adding: a name held by a live sibling is not handed out
    // twice.
    b->set_name("Enemy");
    EXPECT_NE(b->name(), "Enemy");
    EXPECT_EQ(parent.find_child(c->name()), c);
}

// A taken name gets the first free number from 2 up. Names that only look numbered (a leading
// zero, a stray character, another base) hold no number, and a sibling queued for freeing or the
// node being renamed holds none either.
TEST(NodeTree, TakenNamesGetTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> siblings;  // a trailing '~' marks one queued for freeing
        std::string wanted;
        std::string expected;
    };
    // Gaps are filled first, so E and E@3 give E@2. The wanted name is taken whole as the base, so
    // a second "E@2" becomes "E@2@2" and not "E@3". 4294967298 is 2^32 + 2, too large for 32 bits,
    // and must not disturb the search, which still finds 3 free.
    const Case cases[] = {
        {{}, "E", "E"},
        {{"E"}, "E", "E@2"},
        {{"E", "E@2", "E@3"}, "E", "E@4"},
        {{"E", "E@3"}, "E", "E@2"},
        {{"E", "E@2", "E@02", "E@3x", "Ex@3", "E@"}, "E", "E@3"},
        {{"E", "E@2~"}, "E", "E@2"},
        {{"E~"}, "E", "E"},
        {{"E@2"}, "E@2", "E@2@2"},
        {{"E", "E@2", "E@4294967298"}, "E", "E@3"},
    };
    for (const Case& c : cases) {
        Node parent("P");
        for (const std::string& name : c.siblings) {
            // The mark is stripped before the node is named. Sibling names in the table must not
            // be empty, since back() on an empty string is undefined.
            const bool queued = name.back() == '~';
            Node* sibling = parent.emplace_child<Node>(queued ? name.substr(0, name.size() - 1) : name);
            if (queued) sibling->queue_free();
        }
        EXPECT_EQ(parent.emplace_child<Node>(c.wanted)->name(), c.expected) << c.wanted;
    }
    // Well past the numbers one pass notes down.
    Node crowd("P");
    // The first child keeps "E" and the next ones get E@2, E@3 and so on, so the child at index i
    // is named E@(i + 1): index 299 holds E@300 and index 5 holds E@6.
    for (int i = 0; i < 300; ++i) crowd.emplace_child<Node>("E");
    EXPECT_EQ(crowd.children().back()->name(), "E@300");
    Node* renamed = crowd.child(5);
    renamed->set_name("E");
    EXPECT_EQ(renamed->name(), "E@6");  // its own name does not count against it
}

TEST(NodeTree, PathLookup) {
    SceneTree tree;
    Node* world = tree.root().emplace_child<Node>("World");
    Node* light = world->emplace_child<Node>("Light");
    Node* circle = light->emplace_child<Node>("Circle");
    Node* timer = world->emplace_child<Node>("Timer");

    struct Case {
        Node* from;
        const char* path;
        Node* expected;
    };
    // An absolute path starts with the root's own name, so "/nope/World" fails at its first part.
    // An empty path means the node itself, and going above the root gives null, as does a missing
    // part at any depth shown.
    const Case cases[] = {
        {world, "Light/Circle", circle}, {world, "Light", light},     {circle, "..", light},
        {circle, "../../Timer", timer},  {circle, "/root/World/Timer", timer},
        {world, "Missing", nullptr},     {world, "Light/Missing", nullptr}, {world, "", world},
        {world, "/nope/World", nullptr}, {&tree.root(), "..", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.expected) << c.path;
    // The result has the same absolute form that get_node accepts above.
    EXPECT_EQ(circle->path(), "/root/World/Light/Circle");
}

TEST(NodeTree, MoveChildReordersAndRejectsCycles) {
    Node parent("P");
    Node* a = parent.emplace_child<Node>("A");
    Node* b = parent.emplace_child<Node>("B");
    Node* c = parent.emplace_child<Node>("C");
    // Moving to the front shifts the others back without changing their order: A, B, C becomes C,
    // A, B.
    parent.move_child(c, 0);
    EXPECT_EQ(parent.child(0), c);
    EXPECT_EQ(parent.child(1), a);
    EXPECT_EQ(parent.child(2), b);
    // An index past the end is brought back to the last place, giving A, B, C again.
    parent.move_child(c, 99);
    EXPECT_EQ(parent.child(2), c);

    // A node cannot become its own descendant: the move is refused and nothing is lost.
    Node* x = parent.emplace_child<Node>("X");
    Node* y = x->emplace_child<Node>("Y");
    // If this went through, x and y would own each other and hang from no parent.
    x->reparent(y);
    EXPECT_EQ(x->parent(), &parent);
    EXPECT_EQ(y->parent(), x);
    x->reparent(x);
    EXPECT_EQ(x->parent(), &parent);
    // Adding an empty pointer is accepted and reported as null.
    EXPECT_EQ(x->add_child(std::unique_ptr<Node>()), nullptr);
}

TEST(NodeTree, TagsAndGroupLookupInTreeOrder) {
    SceneTree tree;
    Node* a = tree.root().emplace_child<Node>("A");
    Node* a1 = a->emplace_child<Node>("A1");
    Node* b = tree.root().emplace_child<Node>("B");
    a1->add_to_group("enemies");
    b->add_to_group("enemies");
    // Joining twice is one membership, so the single removal or the size check below sees no
    // duplicate.
    b->add_to_group("enemies");
    // A1 comes before B because A's whole subtree is visited before A's next sibling.
    EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{a1, b}));
    EXPECT_EQ(tree.get_first_node_in_group("enemies"), a1);
    a1->remove_from_group("enemies");
    EXPECT_EQ(tree.get_first_node_in_group("enemies"), b);
    EXPECT_EQ(b->groups().size(), 1u);
}

// A group's id is the same for its name each time and in every thread; the forms of the calls
// that take a name and those that take an id see one membership, which moves with the node when
// it is moved and goes when it is freed.
TEST(NodeTree, GroupIdsAreStableAndAgreeWithTheirNames) {
    const GroupId enemies("enemies");
    EXPECT_EQ(GroupId("enemies"), enemies);
    EXPECT_NE(GroupId("enemies_too"), enemies);
    EXPECT_EQ(enemies.name(), "enemies");
    EXPECT_EQ(GroupId::find("enemies"), enemies);

    std::vector<uint32_t> seen(4);
    std::vector<std::thread> threads;
    // All threads intern the same 200 names at once and then one more, so the ids are handed out
    // under contention. Each thread writes only its own slot of seen, which needs no lock, and the
    // slots are read after the joins.
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] {
            for (int k = 0; k < 200; ++k) (void)GroupId(std::to_string(k).append("_of_many"));
            seen[t] = GroupId("shared_by_threads").value();
        });
    for (auto& t : threads) t.join();
    for (uint32_t v : seen) EXPECT_EQ(v, GroupId("shared_by_threads").value());
    EXPECT_EQ(GroupId("199_of_many").name(), "199_of_many");

    SceneTree tree;
    Node* a = tree.root().emplace_child<Node>("A");
    Node* b = tree.root().emplace_child<Node>("B");
    // Asking after a name no node was ever given does not intern it.
    EXPECT_FALSE(a->is_in_group("never_given_to_a_node"));
    a->remove_from_group("never_given_to_a_node");
    EXPECT_TRUE(tree.get_nodes_in_group("never_given_to_a_node").empty());
    EXPECT_FALSE(GroupId::find("never_given_to_a_node").has_value());

    a->add_to_group(enemies);
    b->add_to_group("enemies");
    b->add_to_group(enemies);
    // Asks by id and by name, so a membership recorded under just one form would show up.
    auto agree = [&](Node* n, bool expected) {
        EXPECT_EQ(n->is_in_group(enemies), expected) << n->name();
        EXPECT_EQ(n->is_in_group("enemies"), expected) << n->name();
    };
    agree(a, true);
    agree(b, true);
    EXPECT_EQ(b->groups().size(), 1u);
    EXPECT_EQ(tree.get_nodes_in_group(enemies), (std::vector<Node*>{a, b}));
    EXPECT_EQ(tree.get_nodes_in_group("enemies"), tree.get_nodes_in_group(enemies));

    a->reparent(b);
    agree(a, true);
    // A joined first but now lies under B, so the order follows the tree and not the time of
    // joining.
    EXPECT_EQ(tree.get_nodes_in_group(enemies), (std::vector<Node*>{b, a}));
    EXPECT_EQ(tree.get_first_node_in_group("enemies"), b);

    b->remove_from_group("enemies");
    agree(b, false);
    // Membership is not shared between parent and child: A stays in the group though its parent
    // has left it.
    EXPECT_EQ(tree.get_first_node_in_group(enemies), a);
    b->add_to_group("enemies");
    b->queue_free();  // a goes with it
    // Queued nodes are freed in this step, after which the group must hold no pointer to either of
    // them.
    tree.step(1.0 / 60.0);
    EXPECT_TRUE(tree.get_nodes_in_group(enemies).empty());
    EXPECT_EQ(tree.get_first_node_in_group("enemies"), nullptr);
}

TEST(NodeTree, QueuedNodeGivesUpItsNameAtOnce) {
    SceneTree tree;
    Node* old = tree.root().emplace_child<Node>("Widget");
    Node* other = tree.root().emplace_child<Node>("Other");
    old->queue_free();
    // Added and renamed siblings alike take the name while the old holder waits for the frame end.
    Node* added = tree.root().emplace_child<Node>("Widget");
    EXPECT_EQ(added->name(), "Widget");
    EXPECT_EQ(tree.root().find_child("Widget"), added);
    // The name belongs to a live node again, so this one has to take another.
    Node* second = tree.root().emplace_child<Node>("Widget");
    EXPECT_NE(second->name(), "Widget");
    added->queue_free();
    other->set_name("Widget");
    EXPECT_EQ(other->name(), "Widget");
    EXPECT_EQ(tree.root().find_child("Widget"), other);
    // Old and added are freed here, which leaves second and other as the two children.
    tree.step(1.0 / 60.0);
    EXPECT_EQ(tree.root().child_count(), 2u);
    EXPECT_EQ(tree.root().find_child("Widget"), other);
}

TEST(NodeTree, QueuedNodeIsFoundWhileNoLiveSiblingHasItsName) {
    SceneTree tree;
    Node* hint = tree.root().emplace_child<Node>("Tutorial");
    // The queued node no longer blocks its name, but lookups fall back to it until a live sibling
    // takes that name or the frame ends.
    hint->queue_free();
    EXPECT_EQ(tree.root().find_child("Tutorial"), hint);
    EXPECT_EQ(tree.root().get_node("Tutorial"), hint);
}

TEST(NodeTree, QueueFreeTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root().emplace_child<Probe>("A", log);
    // A handle turns false once its node is freed, so it can be tested afterwards where the raw
    // pointer a would dangle.
    Handle<Node> handle(a);
    a->queue_free();
    // Queuing again has no further effect, and the node is still freed once.
    a->queue_free();
    EXPECT_TRUE(handle);
    EXPECT_TRUE(a->is_queued_for_deletion());
    tree.step(1.0 / 60.0);
    EXPECT_FALSE(handle);
    // It still processed in the frame it was queued in.
    EXPECT_NE(std::find(log.begin(), log.end(), "process A"), log.end());
    EXPECT_EQ(tree.root().child_count(), 0u);
}

// A node that frees or removes siblings while the tree walks its frame hooks.
class Destroyer : public Node {
public:
    using Node::Node;
    // Cleared after use, so the node acts in one frame only and does not touch a pointer that may
    // be dangling.
    Node* victim = nullptr;
    // When true the victim is detached but kept alive in held; when false it is destroyed on the
    // spot, in the middle of the walk.
    bool remove = false;
    void process(double) override {
        if (!victim) return;
        if (remove)
            held = victim->parent()->remove_child(victim);
        else
            victim->parent()->remove_child(victim).reset();
        victim = nullptr;
    }
    // Keeps a removed victim alive past the walk, so that being skipped is due to having left the
    // tree and not to having been destroyed.
    std::unique_ptr<Node> held;
};

TEST(NodeTree, NodesLeavingDuringTheWalkAreSkipped) {
    for (bool remove : {false, true}) {
        std::vector<std::string> log;
        SceneTree tree;
        // D is added before V so that the walk reaches it first, while V and V1 are still waiting
        // for their turn.
        auto* d = tree.root().emplace_child<Destroyer>("D");
        auto* victim = tree.root().emplace_child<Probe>("V", log);
        victim->emplace_child<Probe>("V1", log);
        d->victim = victim;
        d->remove = remove;
        tree.step(1.0 / 60.0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "process V"), 0) << remove;
        EXPECT_EQ(std::count(log.begin(), log.end(), "process V1"), 0) << remove;
    }
}

TEST(NodeTree, PauseStopsPausableNodesOnly) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* world = tree.root().emplace_child<Probe>("W", log);
    auto* menu = tree.root().emplace_child<Probe>("M", log);
    menu->set_process_mode(ProcessMode::Always);
    // MC sets no mode of its own and takes Always from its parent, while X overrides it with
    // Disabled.
    auto* menu_child = menu->emplace_child<Probe>("MC", log);
    auto* disabled = menu->emplace_child<Probe>("X", log);
    disabled->set_process_mode(ProcessMode::Disabled);
    tree.set_paused(true);
    // Entering the tree has already logged enter and ready lines, which would spoil the exact
    // comparison below.
    log.clear();
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"process M", "process MC"}));
    EXPECT_FALSE(world->can_process());
    EXPECT_TRUE(menu_child->can_process());
    EXPECT_FALSE(disabled->can_process());
    tree.set_paused(false);
    EXPECT_TRUE(world->can_process());
}

}  // namespace
}  // namespace engine
