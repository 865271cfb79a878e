// Tweens driven by a real SceneTree in 1/60 s frames.
#include "engine/anim/tween_runner.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "mover.hpp"

namespace engine {
namespace {

using test::Mover;
using test::position_of;
using test::value_of;

// Builds small scenes, binds tweens to nodes with create_tween, steps the tree frame by frame and
// compares the values the tweens wrote with hand-computed ones. A step runs the nodes' process
// hooks before the tweens take their turn, so a test can act on the list from a hook, from a
// tween's callback or between frames. The fixture's tests share a tree and two movers, made afresh
// for each test. What the runner still holds is read through running_tween_count and
// runner().size(), and callbacks record the tree's frame number to pin down timing.
constexpr double FRAME = 1.0 / 60.0;

// Runs a function from its frame hook.
struct Hook : Node {
    // May stay empty: the hook checks it before calling, because calling an empty std::function
    // throws.
    std::function<void()> on_process;
    void process(double) override {
        if (on_process) on_process();
    }
};

// A tree with two movers, stepped in whole frames.
class TweenTree : public ::testing::Test {
protected:
    // Steps whole frames, so n frames are n/60 s of tree time at normal time scale: 30 frames are
    // 0.5 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // Reads the tree's own counter, which is 1 during the first step. The cast to int lets tests
    // compare it with -1, their mark for "has not happened".
    int frame() const { return static_cast<int>(tree.frame()); }
    TweenRunner& runner() { return tree.system<TweenRunner>(); }

    // Must stay declared before the two movers, whose initialisers use it. The tree owns both
    // nodes, so these raw pointers are good only until a test frees the node.
    SceneTree tree;
    Mover* mover = tree.root().emplace_child<Mover>("Mover");
    Mover* other = tree.root().emplace_child<Mover>("Other");
};

// A tween stepped by hand whose own callback steps the tree: the tree's frame must not step it
// again from inside that step, and the tween goes on as usual afterwards.
TEST_F(TweenTree, LeavesATweenInsideItsOwnStepAlone) {
    auto tween = create_tween(*mover);
    tween->tween_property(value_of(mover), 1.0, 1.0);
    frames(1);
    int nested_frames = 0;
    // Starts at a value the mover never takes here, so a nested frame that failed to run would
    // show up in the check below.
    double seen_in_nested_frame = -1.0;
    tween->parallel().tween_callback([&] {
        ++nested_frames;
        tree.step(FRAME);
        seen_in_nested_frame = mover->value;
    });
    // The callback joins the running group and fires on the next advance: by hand, here.
    const double before = mover->value;
    // The group's property step comes first and moves the value from 1/60 to 2/60. The callback
    // then runs the nested frame and reads 2/60; a second advance from inside would have made it
    // 3/60.
    EXPECT_TRUE(tween->custom_step(FRAME));
    EXPECT_EQ(nested_frames, 1);
    EXPECT_NEAR(seen_in_nested_frame, before + FRAME, 1e-12) << "only the hand step moved the value";
    frames(1);
    // Three advances count: the first frame, the hand step and this last frame. The nested frame
    // adds nothing, and the callback, already done, does not fire again.
    EXPECT_NEAR(mover->value, 3.0 * FRAME, 1e-12);
    EXPECT_EQ(nested_frames, 1);
}

// A tween made between frames moves in the very next one, while a tween made inside a frame sits
// that frame out. Both are counted from creation, so a new tween shows the same first value, 1/60,
// one frame after it is made.
TEST_F(TweenTree, StartsOnTheFrameAfterItIsMade) {
    auto tween = create_tween(*mover);
    tween->tween_property(value_of(mover), 1.0, 1.0);
    EXPECT_EQ(running_tween_count(tree), 1u);
    frames(1);
    EXPECT_NEAR(mover->value, FRAME, 1e-12);

    // Made during a frame, before the tweens' turn: it still waits for the next frame.
    auto* hook = tree.root().emplace_child<Hook>();
    std::shared_ptr<Tween> late;
    hook->on_process = [&] {
        // The hook runs in each frame, so the pointer doubles as a guard: without it a new tween
        // would replace the old one every time.
        if (!late) {
            late = create_tween(*other);
            late->tween_property(value_of(other), 1.0, 1.0);
        }
    };
    frames(1);
    // The tween was made earlier in this same frame, before tweens were stepped, and still has not
    // moved its target.
    EXPECT_EQ(other->value, 0.0);
    frames(1);
    EXPECT_NEAR(other->value, FRAME, 1e-12);
}

// The first step fills frames 1 to 30. The next group starts there and lasts as long as its longer
// member, 0.5 s, so it ends on frame 60 although its 0.25 s step is done on frame 45. The callback
// waits for the whole group.
TEST_F(TweenTree, SequenceThenParallelGroups) {
    int callback_frame = -1;
    auto tween = create_tween(*mover);
    tween->tween_property(value_of(mover), 1.0, 0.5);
    tween->tween_property(value_of(other), 1.0, 0.25);
    tween->parallel().tween_property(position_of(mover), Vec2{2.0, -2.0}, 0.5);
    tween->tween_callback([&] { callback_frame = frame(); });
    frames(30);
    EXPECT_EQ(mover->value, 1.0);
    EXPECT_EQ(other->value, 0.0);
    EXPECT_EQ(mover->position, (Vec2{}));
    frames(15);
    EXPECT_EQ(other->value, 1.0);
    // Frame 45 is 0.25 s into a 0.5 s move from 0 to 2, so x is at 1.
    EXPECT_NEAR(mover->position.x, 1.0, 1e-9);
    frames(14);
    // Frame 59 is one short of the group's end, which rules out a callback that comes early.
    EXPECT_EQ(callback_frame, -1);
    frames(1);
    EXPECT_EQ(mover->position, (Vec2{2.0, -2.0}));
    EXPECT_EQ(callback_frame, 60);
}

// The first step's 0.3 s are 18 frames, so its end falls within the sequence and the rest of the
// time must go to the second step. Rounding in the summed frame times must not cost a frame
// either.
TEST_F(TweenTree, OvershootCarriesIntoTheNextStep) {
    int finished_frame = -1;
    auto tween = create_tween(*mover);
    tween->tween_property(value_of(mover), 0.3, 0.3);
    tween->tween_property(value_of(mover), 0.9, 0.6);
    tween->finished.connect([&] { finished_frame = frame(); });
    frames(20);
    // Frame 20 is two frames into the second step: 0.3 plus 2/60, about 0.333.
    EXPECT_NEAR(mover->value, 0.3 + 0.6 * (2.0 * FRAME / 0.6), 1e-9);
    frames(33);
    // Frame 53 is one frame before the end: 0.9 less 1/60, about 0.883.
    EXPECT_NEAR(mover->value, 0.9 - 0.6 * (FRAME / 0.6), 1e-9);
    EXPECT_EQ(finished_frame, -1);
    // 54 frames are 0.9 s: the end lands on that frame, on the exact final value.
    frames(1);
    EXPECT_EQ(finished_frame, 54);
    EXPECT_EQ(mover->value, 0.9);
}

TEST_F(TweenTree, CallbacksAndIntervalsFireInOrderOnTheirFrames) {
    std::vector<std::string> log;
    // Makes a callback that logs its label with the frame it fires on, as in "b@30". The label is
    // captured by value because the parameter is gone once this returns; the log is captured by
    // reference and outlives the tweens' frames.
    auto note = [&](std::string what) {
        return [&log, this, what] { log.push_back(what + "@" + std::to_string(frame())); };
    };
    auto first = create_tween(*mover);
    first->tween_callback(note("a"));
    first->tween_interval(0.5);
    first->tween_callback(note("b"));
    first->parallel().tween_callback(note("c"));
    first->tween_interval(0.25);
    first->tween_callback(note("d"));
    // The delay counts from the end of the step before: "d" fires on frame 45 and 0.1 s is 6
    // frames, hence "e@51".
    first->tween_callback(note("e")).set_delay(0.1);
    auto second = create_tween(*other);
    second->tween_callback(note("second"));
    second->tween_interval(0.5);
    second->tween_callback(note("second-end"));
    frames(60);
    // Callbacks take no time, so the interval after "a" already uses frame 1 and ends on frame 30,
    // not 31. On a shared frame the tween made first goes first, which puts "second-end" after
    // both "b" and "c".
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "second@1", "b@30", "c@30", "second-end@30", "d@45", "e@51"}));
}

// With no argument set_loops repeats without end. The 0.25 s loop comes round every 15 frames, 4
// times in 60. The loop that takes no time runs once a frame instead of spinning inside one.
TEST_F(TweenTree, EndlessLoopsKeepGoing) {
    int slow = 0, instant = 0;
    auto looping = create_tween(*mover);
    looping->set_loops();
    looping->tween_interval(0.25);
    looping->tween_callback([&] { ++slow; });
    auto every_frame = create_tween(*other);
    every_frame->set_loops();
    every_frame->tween_callback([&] { ++instant; });
    frames(60);
    EXPECT_EQ(slow, 4);
    EXPECT_EQ(instant, 60);
    EXPECT_EQ(running_tween_count(tree), 2u);
}

TEST_F(TweenTree, KillOneLeavesTheOthers) {
    int finished = 0;
    auto a = create_tween(*mover);
    a->tween_property(value_of(mover), 1.0, 0.5);
    a->finished.connect([&] { ++finished; });
    auto b = create_tween(*other);
    b->tween_property(value_of(other), 1.0, 0.5);
    b->finished.connect([&] { ++finished; });
    frames(15);
    // Killed after 15 of its 30 frames, so its target stays at 0.5 and its finished signal stays
    // quiet. The running count drops at once, without waiting for a frame.
    a->kill();
    EXPECT_EQ(running_tween_count(tree), 1u);
    frames(15);
    EXPECT_NEAR(mover->value, 0.5, 1e-9);
    EXPECT_EQ(other->value, 1.0);
    EXPECT_EQ(finished, 1);
    // The test still holds both tweens here, so the runner lets go of ended tweens because they
    // ended, not because their last outside holder went away.
    EXPECT_EQ(runner().size(), 0u);
}

TEST_F(TweenTree, KillAllStopsEveryTween) {
    int finished = 0;
    std::vector<std::shared_ptr<Tween>> tweens;
    for (Mover* m : {mover, other}) {
        auto t = create_tween(*m);
        t->tween_property(value_of(m), 1.0, 0.5);
        t->finished.connect([&] { ++finished; });
        tweens.push_back(t);
    }
    // Paused before the first frame, so its target stays at 0. It must still be killed:
    // kill_all_tweens reaches tweens that are not running too.
    tweens[1]->pause();
    frames(15);
    kill_all_tweens(tree);
    EXPECT_EQ(running_tween_count(tree), 0u);
    frames(30);
    EXPECT_NEAR(mover->value, 0.5, 1e-9);
    EXPECT_EQ(other->value, 0.0);
    EXPECT_EQ(finished, 0);
    for (const auto& t : tweens) EXPECT_FALSE(t->is_valid());
    EXPECT_EQ(runner().size(), 0u);
}

TEST(TweenTreePause, PauseModeAndProcessModeDecideWhoMoves) {
    // Each row pairs a node's process mode with a tween's pause mode. Bound follows the node, so a
    // Disabled node stops its tween and an Always node keeps it going through a pause. Stop and
    // Process ignore the node's mode: Stop holds only during a pause, and Process runs regardless.
    const struct {
        ProcessMode node_mode;
        TweenPauseMode tween_mode;
        bool moves;
        bool moves_while_paused;
    } cases[] = {
        {ProcessMode::Inherit, TweenPauseMode::Bound, true, false},
        {ProcessMode::Pausable, TweenPauseMode::Bound, true, false},
        {ProcessMode::Always, TweenPauseMode::Bound, true, true},
        {ProcessMode::Disabled, TweenPauseMode::Bound, false, false},
        {ProcessMode::Always, TweenPauseMode::Stop, true, false},
        {ProcessMode::Disabled, TweenPauseMode::Stop, true, false},
        {ProcessMode::Inherit, TweenPauseMode::Process, true, true},
        {ProcessMode::Disabled, TweenPauseMode::Process, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("node mode " + std::to_string(static_cast<int>(c.node_mode)) + ", tween mode " +
                     std::to_string(static_cast<int>(c.tween_mode)));
        // Each row gets its own tree, so neither the paused state nor a tween from an earlier row
        // can leak into it.
        SceneTree tree;
        // The mode is inherited, so it is set on the parent.
        Node* parent = tree.root().emplace_child<Node>("Parent");
        parent->set_process_mode(c.node_mode);
        Mover* m = parent->emplace_child<Mover>();
        auto tween = create_tween(*m);
        tween->set_pause_mode(c.tween_mode);
        tween->tween_property(value_of(m), 1.0, 1.0);
        // Six frames are 0.1 s of a 1 s move to 1, hence the 0.1 steps in the checks.
        for (int i = 0; i < 6; ++i) tree.step(FRAME);
        const double before_pause = m->value;
        EXPECT_NEAR(before_pause, c.moves ? 0.1 : 0.0, 1e-9);
        tree.set_paused(true);
        for (int i = 0; i < 6; ++i) tree.step(FRAME);
        EXPECT_NEAR(m->value, before_pause + (c.moves_while_paused ? 0.1 : 0.0), 1e-9);
        // After the pause it goes on from where it was held.
        tree.set_paused(false);
        const double resumed_from = m->value;
        // A single frame is enough to show a jump: a tween that had stored up the paused time
        // would move by 7 frames here, not one.
        tree.step(FRAME);
        EXPECT_NEAR(m->value, resumed_from + (c.moves ? FRAME : 0.0), 1e-9);
    }
}

TEST_F(TweenTree, BoundTweenHoldsWhileItsNodeIsOutOfTheTree) {
    auto bound = create_tween(*mover);
    bound->tween_property(value_of(mover), 1.0, 1.0);
    auto always = create_tween(*other);
    always->set_pause_mode(TweenPauseMode::Process);
    always->tween_property(value_of(other), 1.0, 1.0);
    frames(6);
    // The returned pointer owns the node and must be kept. Letting it go would free the node and
    // end the tween, while this test is about a node that is alive but outside a tree.
    std::unique_ptr<Node> held_bound = tree.root().remove_child(mover);
    std::unique_ptr<Node> held_always = tree.root().remove_child(other);
    frames(6);
    EXPECT_NEAR(mover->value, 0.1, 1e-9);
    // The Process tween does not care where its node is, so it covers all 12 frames and reaches
    // 0.2. The bound one stays at its sixth frame, 0.1.
    EXPECT_NEAR(other->value, 0.2, 1e-9);
    tree.root().add_child(std::move(held_bound));
    frames(6);
    EXPECT_NEAR(mover->value, 0.2, 1e-9);
    EXPECT_TRUE(bound->is_running());
}

TEST_F(TweenTree, TimeScaleSlowsTheTweenUnlessItIgnoresIt) {
    auto scaled = create_tween(*mover);
    scaled->tween_property(value_of(mover), 1.0, 1.0);
    auto real_time = create_tween(*other);
    real_time->set_ignore_time_scale();
    real_time->tween_property(value_of(other), 1.0, 1.0);
    // At 0.1 a frame is worth 1/600 s to the scaled tween: 60 frames bring it to 0.1 and 600 to
    // its end. The other one still gets 1/60 s a frame and is done after 60.
    tree.set_time_scale(0.1);
    frames(60);
    EXPECT_NEAR(mover->value, 0.1, 1e-9);
    EXPECT_EQ(other->value, 1.0);
    frames(540);
    EXPECT_EQ(mover->value, 1.0);
    // A frozen game still lets real-time tweens run.
    auto frozen = create_tween(*other);
    frozen->set_ignore_time_scale();
    frozen->tween_property(value_of(other), 0.0, 0.5);
    tree.set_time_scale(0.0);
    frames(30);
    EXPECT_EQ(other->value, 0.0);
}

TEST_F(TweenTree, FreedBoundNodeEndsTheTweenSilently) {
    int finished = 0;
    auto tween = create_tween(*mover);
    // Bound to one node but animating the other, so the target outlives the binding. If the tween
    // went on after its node was freed, this value would show it.
    tween->tween_property(value_of(other), 1.0, 1.0);
    tween->finished.connect([&] { ++finished; });
    // A second tween animating its own, doomed node.
    auto own = create_tween(*mover);
    own->tween_property(value_of(mover), 1.0, 1.0);
    frames(30);
    // The pointer must not be read once the next frame has run, since the node is freed at its
    // end; the checks below look it up by name instead.
    mover->queue_free();
    frames(1);
    // Queued nodes are left alone, then freed at the end of the frame.
    EXPECT_NEAR(other->value, 0.5, 1e-9);
    EXPECT_EQ(tree.root().find_child("Mover"), nullptr);
    EXPECT_FALSE(tween->is_valid());
    frames(60);
    EXPECT_NEAR(other->value, 0.5, 1e-9);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(running_tween_count(tree), 0u);
    EXPECT_EQ(runner().size(), 0u);
}

TEST_F(TweenTree, FreedTargetEndsOnlyItsStep) {
    int callback_frame = -1;
    int finished = 0;
    auto tween = create_tween(*mover);
    // The reverse of the test above: the bound node stays and the target goes. Losing a target
    // ends the step early but lets the sequence continue and finish normally.
    tween->tween_property(value_of(other), 1.0, 0.5);
    tween->tween_callback([&] { callback_frame = frame(); });
    tween->finished.connect([&] { ++finished; });
    frames(15);
    other->queue_free();
    // Frame 16 still moves the queued node; it is freed at its end and the step ends on frame 17.
    frames(2);
    // Left alone, the 0.5 s step would have ended on frame 30. Noticing the loss, ending the step
    // and firing the callback all happen within frame 17.
    EXPECT_EQ(callback_frame, 17);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTree, CallbacksMayKillTweensOrFreeNodes) {
    int later = 0;
    std::shared_ptr<Tween> spawned;
    auto self_killer = create_tween(*mover);
    self_killer->tween_interval(0.1);
    // Captured by reference, so the callback adds no owner to its own tween.
    self_killer->tween_callback([&] { self_killer->kill(); });
    self_killer->tween_callback([&] { ++later; });
    auto bystander = create_tween(*other);
    bystander->tween_property(value_of(other), 1.0, 1.0);
    frames(10);
    EXPECT_FALSE(self_killer->is_valid());
    EXPECT_TRUE(bystander->is_running());

    auto killer = create_tween(*mover);
    killer->tween_callback([&] {
        // This kills the tween whose callback is running, and the bystander with it. The step
        // after this callback must therefore not run, which the shared counter checks at the end.
        kill_all_tweens(tree);
        // Made after the kill, so it lives, and starts next frame.
        spawned = create_tween(*mover);
        spawned->tween_property(value_of(mover), 1.0, 0.5);
    });
    killer->tween_callback([&] { ++later; });
    frames(1);
    EXPECT_FALSE(killer->is_valid());
    EXPECT_FALSE(bystander->is_valid());
    ASSERT_TRUE(spawned);
    EXPECT_EQ(mover->value, 0.0);
    frames(1);
    // One frame of a 0.5 s move is 1/60 divided by 0.5, or 2/60.
    EXPECT_NEAR(mover->value, 2.0 * FRAME, 1e-9);

    // A setter that frees its own node.
    auto freeing = create_tween(*other);
    // The setter queues the free while the tween is writing through it. The value passes 0.6
    // before the move is over, so the node and then its tween are gone well within the 60 frames.
    freeing->tween_property(make_property<double>(
                                other, [](Mover& n) { return n.value; },
                                [](Mover& n, const double& v) {
                                    n.value = v;
                                    if (v > 0.6) n.queue_free();
                                }),
                            1.0, 0.5);
    frames(60);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(freeing->is_valid());
    EXPECT_EQ(tree.root().find_child("Other"), nullptr);
    EXPECT_EQ(running_tween_count(tree), 0u);
}

// One tween's callback reshapes the list mid-frame: it kills a tween not yet stepped, kills
// itself, and makes enough tweens that the list must grow under the loop.
TEST_F(TweenTree, TweenListChangingDuringAFrame) {
    constexpr int MADE = 64;
    int before = 0, after = 0, killed_later = 0;
    // Sized once and never resized, because each callback keeps a reference to its own element.
    std::vector<int> made_runs(MADE, 0);
    std::vector<std::shared_ptr<Tween>> made;
    // Builds an endless tween that adds one to the given counter per frame, so the counter is the
    // number of frames in which that tween was stepped. The inner capture refers to the caller's
    // int, not to the parameter, and stays good after this returns.
    auto counting = [this](int& count) {
        auto t = create_tween(*other);
        t->set_loops();
        t->tween_callback([&count] { ++count; });
        return t;
    };
    auto first = counting(before);
    std::shared_ptr<Tween> reshaper = create_tween(*mover);
    auto second = counting(after);
    auto doomed = counting(killed_later);
    reshaper->tween_callback([&, this] {
        doomed->kill();
        for (int i = 0; i < MADE; ++i) made.push_back(counting(made_runs[static_cast<std::size_t>(i)]));
        reshaper->kill();
    });
    reshaper->tween_callback([] { ADD_FAILURE() << "ran past its own kill"; });
    frames(1);
    EXPECT_EQ(before, 1);
    // Made after the reshaper, so it is reached only once the list has changed, and it must be
    // stepped exactly once all the same.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(killed_later, 0);
    EXPECT_EQ(made_runs, std::vector<int>(MADE, 0));
    // First, second and the 64 new ones remain, 66 in all; the killed pair is already dropped by
    // the end of the frame.
    EXPECT_EQ(runner().size(), static_cast<std::size_t>(2 + MADE));
    frames(2);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(killed_later, 0);
    EXPECT_EQ(made_runs, std::vector<int>(MADE, 2));
}

// The bound node is freed outright (not queued) by a callback in the middle of a group.
TEST_F(TweenTree, BoundNodeFreedMidStepEndsTheTweenThere) {
    Mover* doomed = tree.root().emplace_child<Mover>("Doomed");
    int finished = 0;
    auto tween = create_tween(*doomed);
    tween->finished.connect([&] { ++finished; });
    tween->tween_interval(0.1);
    // remove_child hands over ownership and reset destroys the node on the spot, while the tween
    // bound to it is still inside its step.
    tween->tween_callback([&] { tree.root().remove_child(doomed).reset(); });
    // Lasts no time, so it would write 1 in the same pass if the group carried on after the free.
    tween->parallel().tween_property(value_of(other), 1.0, 0.0);
    tween->tween_property(value_of(other), 2.0, 0.1);
    auto bystander = create_tween(*mover);
    bystander->tween_property(value_of(mover), 1.0, 1.0);
    frames(6);
    EXPECT_FALSE(tween->is_valid());
    EXPECT_EQ(tween->bound_node(), nullptr);
    EXPECT_EQ(other->value, 0.0);
    EXPECT_NEAR(mover->value, 0.1, 1e-9);
    EXPECT_EQ(runner().size(), 1u);
    // The last step would need 0.1 s and gets 0.2 s here, so a tween that was merely held up would
    // show itself.
    frames(12);
    EXPECT_EQ(other->value, 0.0);
    EXPECT_EQ(finished, 0);
}

// A freed tween's memory goes to the next tween made; nothing of the old one may come with it.
TEST_F(TweenTree, TweenMadeInAFreedTweensPlaceStartsClean) {
    int first_calls = 0, first_finished = 0, second_finished = 0;
    const Tween* first_place = nullptr;
    {
        auto first = create_tween(*mover);
        first_place = first.get();
        // Sets loops, speed and pause mode away from their defaults, so that anything left over in
        // the memory shows in the checks on the second tween.
        first->set_loops(3).set_speed_scale(2.0).set_pause_mode(TweenPauseMode::Process);
        first->tween_callback([&] { ++first_calls; });
        first->tween_interval(1.0);
        first->finished.connect([&] { ++first_finished; });
        frames(1);
        first->kill();
        // This frame lets the runner drop the killed tween. The test's own pointer goes at the
        // closing brace, and only then can the block be used again.
        frames(1);
    }
    auto second = create_tween(*other);
    EXPECT_EQ(second.get(), first_place) << "the freed block is handed out again";
    EXPECT_EQ(second->step_count(), 0u);
    EXPECT_EQ(second->loops(), 1);
    EXPECT_EQ(second->speed_scale(), 1.0);
    EXPECT_EQ(second->pause_mode(), TweenPauseMode::Bound);
    EXPECT_EQ(second->bound_node(), other);
    EXPECT_TRUE(second->is_running());
    second->tween_property(value_of(other), 1.0, 2.0 * FRAME);
    second->finished.connect([&] { ++second_finished; });
    frames(3);
    EXPECT_EQ(other->value, 1.0);
    EXPECT_EQ(first_calls, 1);
    EXPECT_EQ(first_finished, 0);
    EXPECT_EQ(second_finished, 1);
}

TEST_F(TweenTree, TweenOfANodeOutsideTheTreeWaitsUntilItEnters) {
    // Called for its effect: the tree's runner exists from here on, before a tween is made for a
    // node that has no tree yet.
    runner();
    auto detached = std::make_unique<Mover>("Late");
    Mover* late = detached.get();
    auto tween = create_tween(*late);
    tween->tween_property(value_of(late), 1.0, 1.0);
    frames(5);
    EXPECT_EQ(late->value, 0.0);
    EXPECT_TRUE(tween->is_running());
    tree.root().add_child(std::move(detached));
    frames(1);
    // The first frame after entering takes the tween in without moving it; time starts to count on
    // the next one.
    EXPECT_EQ(late->value, 0.0);
    frames(1);
    EXPECT_NEAR(late->value, FRAME, 1e-12);

    // One that never enters is dropped with its node.
    auto never = std::make_unique<Mover>();
    // A weak pointer watches without owning, so the check below sees whether anything else still
    // holds the tween.
    std::weak_ptr<Tween> watch = create_tween(*never);
    never.reset();
    frames(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTree, TweenFollowsItsNodeIntoAnotherTree) {
    SceneTree second;
    second.system<TweenRunner>();
    auto tween = create_tween(*mover);
    tween->tween_property(value_of(mover), 1.0, 1.0);
    frames(6);
    second.root().add_child(tree.root().remove_child(mover));
    // The old tree keeps stepping but must no longer move the tween, so the value stays at the 0.1
    // reached in the first 6 frames.
    frames(6);
    EXPECT_NEAR(mover->value, 0.1, 1e-9);
    for (int i = 0; i < 8; ++i) second.step(FRAME);
    // The first frame of the new tree takes it in; it runs from the next.
    EXPECT_NEAR(mover->value, 0.1 + 7.0 * FRAME, 1e-9);
    EXPECT_EQ(runner().size(), 0u);
}

// With no steps there is nothing to wait for, yet finished still has to be emitted, once, and not
// before a frame has run.
TEST_F(TweenTree, EmptyTweenFinishesOnTheNextFrame) {
    int finished = 0;
    auto tween = create_tween(*mover);
    tween->finished.connect([&] { ++finished; });
    frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_valid());
    EXPECT_EQ(running_tween_count(tree), 0u);
}

TEST(TweenTreeLifetime, TweenHeldPastItsTreeIsInert) {
    std::shared_ptr<Tween> kept;
    {
        SceneTree tree;
        auto* m = tree.root().emplace_child<Mover>();
        kept = create_tween(*m);
        kept->tween_property(value_of(m), 1.0, 1.0);
        tree.step(FRAME);
    }
    // Destroying the tree ends the tween even though the test holds it. Each control call after
    // that must do nothing, and play must not bring it back.
    EXPECT_FALSE(kept->is_valid());
    EXPECT_FALSE(kept->custom_step(1.0));
    kept->play();
    kept->stop();
    kept->kill();
    EXPECT_FALSE(kept->is_running());
}

}  // namespace
}  // namespace engine
