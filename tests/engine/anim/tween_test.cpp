// Tween stepping driven by hand (custom_step), without a tree.
#include "engine/anim/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mover.hpp"

namespace engine {
namespace {

using test::Mover;
using test::position_of;
using test::value_of;

// Advances tweens by calling custom_step directly and checks what they write, which signals they
// emit and when they end. Most cases go through Recorder, which connects to a tween's signals,
// adds up the time it hands out and logs the end of steps, loops and the tween itself. Others hold
// a bare tween where a single uneven or very long step matters. Many tests are tables: a row
// builds or configures a tween, and one shared body runs it and compares the result.
constexpr double TICK = 0.1;

// Callback and method steps take what a std::function of their kind could hold, and nothing else.
template <class F>
constexpr bool takes_callback = requires(Tween& t, F f) {
    // Only asks whether the call would compile; nothing is run.
    t.tween_callback(std::move(f));
};
template <class F>
constexpr bool takes_method = requires(Tween& t, F f) {
    // The value type is spelled out because it cannot be read from the function, which may be a
    // plain nullptr.
    t.tween_method<double>(std::move(f), 0.0, 1.0, 1.0);
};
// An int result is accepted and dropped, as std::function<void()> does, and nullptr stands for no
// function.
static_assert(takes_callback<void (*)()> && takes_callback<std::nullptr_t> && takes_callback<std::function<int()>>);
// An int cannot be called, and a function that needs an argument cannot be called without one.
static_assert(!takes_callback<int> && !takes_callback<void (*)(int)>);
static_assert(takes_method<void (*)(double)> && takes_method<std::nullptr_t>);
// Both fail on the argument: the first takes none, and a double does not convert to a string.
static_assert(!takes_method<void (*)()> && !takes_method<void (*)(const std::string&)>);

// Drives a tween in fixed ticks and writes down when each step and the tween end.
struct Recorder {
    std::shared_ptr<Tween> tween = std::make_shared<Tween>();
    // Sum of the ticks handed out so far, read by the signal handler to stamp the end of a step.
    double now = 0.0;
    // Indexed by step, not by order of ending. -1 marks a step that has not ended while a later
    // one has, and a looping tween overwrites its earlier times.
    std::vector<double> step_ends;
    std::vector<int> step_order;
    std::vector<int> loops;
    int finished = 0;

    Recorder() {
        // The handlers capture this, so a Recorder must stay where it was built: a copy or move
        // would leave them writing to the old object.
        tween->step_finished.connect([this](int index) {
            // Parallel steps can end out of order. If step 1 ends first, the vector grows to two
            // entries and step 0 keeps -1 until its own end.
            if (static_cast<std::size_t>(index) >= step_ends.size())
                step_ends.resize(static_cast<std::size_t>(index) + 1, -1.0);
            step_ends[static_cast<std::size_t>(index)] = now;
            step_order.push_back(index);
        });
        tween->loop_finished.connect([this](int index) { loops.push_back(index); });
        tween->finished.connect([this] { ++finished; });
    }
    void run_for(double seconds) {
        // Rounded, not truncated: in doubles 0.3 / 0.1 comes out just below 3, and a plain cast
        // would lose a tick.
        const int ticks = static_cast<int>(std::lround(seconds / TICK));
        for (int i = 0; i < ticks; ++i) {
            // Moved forward before the step, so that a handler firing inside custom_step sees the
            // time at the end of the tick.
            now += TICK;
            tween->custom_step(TICK);
        }
    }
};

// Each row lists when its steps end, in the order they were added. Those times show the grouping:
// steps that start together end at their own durations, and a step in a new group adds its
// duration to the longest of the group before.
TEST(TweenGroups, SequenceParallelAndChainLayOutTheSteps) {
    const struct {
        std::string name;
        std::function<void(Tween&)> build;
        std::vector<double> step_ends;
    } cases[] = {
        {"sequential by default",
         [](Tween& t) {
             t.tween_interval(0.3);
             t.tween_interval(0.2);
             t.tween_interval(0.1);
         },
         {0.3, 0.5, 0.6}},
        {"parallel joins only the next step",
         [](Tween& t) {
             t.tween_interval(0.3);
             // Starts together with the 0.3 s step and ends at 0.2. The third step waits for the
             // longer one and ends at 0.3 + 0.1 = 0.4.
             t.parallel().tween_interval(0.2);
             t.tween_interval(0.1);
         },
         {0.3, 0.2, 0.4}},
        {"a group lasts as long as its longest step",
         [](Tween& t) {
             t.tween_interval(0.1);
             t.parallel().tween_interval(0.4);
             t.parallel().tween_interval(0.2);
             t.tween_interval(0.1);
         },
         {0.1, 0.4, 0.2, 0.5}},
        {"set_parallel keeps joining",
         [](Tween& t) {
             t.set_parallel();
             t.tween_interval(0.3);
             t.tween_interval(0.2);
             t.tween_interval(0.1);
         },
         {0.3, 0.2, 0.1}},
        {"chain starts the next group",
         [](Tween& t) {
             t.set_parallel();
             t.tween_interval(0.3);
             t.tween_interval(0.2);
             // chain breaks the parallel run for one step only. That step opens a group at 0.3 and
             // ends at 0.4, and the next one joins it and ends at 0.7.
             t.chain().tween_interval(0.1);
             t.tween_interval(0.4);
         },
         {0.3, 0.2, 0.4, 0.7}},
        {"set_parallel(false) goes back to a sequence",
         [](Tween& t) {
             t.set_parallel();
             t.tween_interval(0.2);
             t.tween_interval(0.1);
             // Takes effect from the next step on: it starts after the first group's 0.2 s and
             // ends at 0.3, and the last one follows at 0.4.
             t.set_parallel(false);
             t.tween_interval(0.1);
             t.tween_interval(0.1);
         },
         {0.2, 0.1, 0.3, 0.4}},
        {"the first step has no group to join",
         [](Tween& t) {
             // parallel with nothing before it must be harmless, and must not be kept for the
             // second step, which still waits and ends at 0.3.
             t.parallel().tween_interval(0.2);
             t.tween_interval(0.1);
         },
         {0.2, 0.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        c.build(*r.tween);
        // Longer than the longest row, which ends at 0.7, so every row has time to finish.
        r.run_for(1.0);
        // Fatal on purpose: the loop below indexes both vectors.
        ASSERT_EQ(r.step_ends.size(), c.step_ends.size());
        for (std::size_t i = 0; i < c.step_ends.size(); ++i)
            EXPECT_NEAR(r.step_ends[i], c.step_ends[i], 1e-9) << "step " << i;
        EXPECT_EQ(r.finished, 1);
        EXPECT_FALSE(r.tween->is_valid());
    }
}

TEST(TweenGroups, LeftoverTimeCarriesIntoTheNextStep) {
    Mover m;
    auto tween = std::make_shared<Tween>();
    tween->tween_property(value_of(&m), 3.0, 0.3);
    tween->tween_property(value_of(&m), 9.0, 0.6);
    tween->custom_step(0.25);
    // 0.25 of 0.3 s is five sixths of the way to 3, hence 2.5.
    EXPECT_NEAR(m.value, 2.5, 1e-12);
    // 0.05 finishes the first step; the other 0.2 is a third of the second.
    tween->custom_step(0.25);
    // The second step starts from 3, where the first one ended, and covers a third of the 6 left
    // to go, giving 5.
    EXPECT_NEAR(m.value, 3.0 + 6.0 / 3.0, 1e-12);
    // One long step runs through everything and lands exactly.
    Mover n;
    auto whole = std::make_shared<Tween>();
    whole->tween_property(value_of(&n), -3.3, 0.3);
    whole->tween_property(value_of(&n), 7.9, 0.6);
    // The return value says whether the tween is still alive. 5 s is far more than the 0.9 s it
    // needs, so it ends within this call.
    EXPECT_FALSE(whole->custom_step(5.0));
    EXPECT_EQ(n.value, 7.9);
}

// Steps live inside the tween and spill into further blocks as it grows; a reference taken early
// must still reach its step, and the steps must still run in the order they were added.
TEST(TweenGroups, StepReferencesSurviveTheTweenGrowing) {
    constexpr int EXTRA = 40;
    Mover first_target, last_target;
    Recorder r;
    PropertyTweener<double>& first = r.tween->tween_property(value_of(&first_target), 10.0, 0.2);
    // Sized up front and never grown, because the steps below keep pointers to its elements.
    std::vector<Mover> targets(EXTRA);
    for (Mover& m : targets) r.tween->tween_property(value_of(&m), 1.0, 0.1);
    CallbackTweener& closing = r.tween->tween_callback([&last_target] { last_target.value = 7.0; });
    // Configured only after the tween has grown well past its own room.
    first.from(4.0).set_delay(0.1);
    closing.set_delay(0.1);
    r.run_for(0.2);
    EXPECT_NEAR(first_target.value, 7.0, 1e-9);
    // Brings the time to 4.3 s: 0.3 for the first step and 0.1 for each of the 40 others. The
    // closing callback still waits out its own delay and fires at 4.4.
    r.run_for(0.1 + 0.1 * EXTRA);
    EXPECT_EQ(first_target.value, 10.0);
    for (const Mover& m : targets) EXPECT_EQ(m.value, 1.0);
    EXPECT_EQ(last_target.value, 0.0);
    r.run_for(0.1);
    EXPECT_EQ(last_target.value, 7.0);
    std::vector<int> in_order(EXTRA + 2);
    for (int i = 0; i < EXTRA + 2; ++i) in_order[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(r.step_order, in_order);
    EXPECT_EQ(r.finished, 1);
}

// The value changes between building and starting, 1 then 2, so each choice of start gives a
// different midpoint. Read at the start it is (2 + 10) / 2 = 6, with from_current it is 5.5. A
// relative target is added to the start: 2 + 10 = 12, or 4 + 10 = 14.
TEST(TweenPropertyStep, StartValueComesFromTheRightMoment) {
    const struct {
        std::string name;
        std::function<void(PropertyTweener<double>&)> configure;
        double halfway;
        double end;
    } cases[] = {
        // Built while value is 1; value is 2 when the step starts.
        {"read when the step starts", [](PropertyTweener<double>&) {}, 6.0, 10.0},
        {"from a given value", [](PropertyTweener<double>& s) { s.from(4.0); }, 7.0, 10.0},
        {"from the value while building", [](PropertyTweener<double>& s) { s.from_current(); }, 5.5, 10.0},
        {"relative to the start", [](PropertyTweener<double>& s) { s.as_relative(); }, 7.0, 12.0},
        {"relative to a given value", [](PropertyTweener<double>& s) { s.from(4.0).as_relative(); }, 9.0, 14.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mover m;
        m.value = 1.0;
        auto tween = std::make_shared<Tween>();
        // Takes no time, so it changes the value in the same custom_step call that then starts the
        // property step with the full 0.5 s.
        tween->tween_callback([&m] { m.value = 2.0; });
        c.configure(tween->tween_property(value_of(&m), 10.0, 1.0));
        tween->custom_step(0.5);
        EXPECT_NEAR(m.value, c.halfway, 1e-12);
        tween->custom_step(0.5);
        // Compared exactly: the end must be the target itself, not an interpolated value close to
        // it.
        EXPECT_EQ(m.value, c.end);
    }
}

TEST(TweenPropertyStep, DelayHoldsTheStartAndShiftsTheEnd) {
    Mover m;
    m.position = {1.0, 1.0};
    Recorder r;
    r.tween->tween_property(position_of(&m), Vec2{3.0, -1.0}, 0.2).set_delay(0.3);
    r.run_for(0.2);
    // The start is read when the delay is over, not when the step was built.
    m.position = {2.0, 2.0};
    r.run_for(0.2);
    // 0.4 s in, the delay has used 0.3 and the move is halfway through its 0.2 s. It runs from the
    // new position (2, 2) to (3, -1), so it stands at (2.5, 0.5).
    EXPECT_NEAR(m.position.x, 2.5, 1e-9);
    EXPECT_NEAR(m.position.y, 0.5, 1e-9);
    r.run_for(0.1);
    EXPECT_EQ(m.position, (Vec2{3.0, -1.0}));
    ASSERT_EQ(r.step_ends.size(), 1u);
    // The step's end includes its delay: 0.3 + 0.2.
    EXPECT_NEAR(r.step_ends[0], 0.5, 1e-9);
}

TEST(TweenPropertyStep, CurveComesFromTheTweenDefaultOrTheStep) {
    Mover a, b, c;
    auto tween = std::make_shared<Tween>();
    tween->set_parallel();
    tween->tween_property(value_of(&a), 1.0, 1.0);
    // The tween's curve applies only to steps added after it is set.
    tween->set_trans(Trans::Quad).set_ease(Ease::In);
    tween->tween_property(value_of(&b), 1.0, 1.0);
    tween->tween_property(value_of(&c), 1.0, 1.0).set_trans(Trans::Cubic).set_ease(Ease::Out);
    tween->custom_step(0.5);
    // All three are halfway in time. The first keeps the linear default, Quad In gives 0.5
    // squared, and Cubic Out gives 1 - 0.5 cubed = 0.875.
    EXPECT_NEAR(a.value, 0.5, 1e-12);
    EXPECT_NEAR(b.value, 0.25, 1e-12);
    EXPECT_NEAR(c.value, 0.875, 1e-12);
}

// A step that changes only its shape keeps its direction, and the other way round; the last
// setting wins when a step changes one twice.
TEST(TweenPropertyStep, ChangingOneHalfOfTheCurveKeepsTheOther) {
    // At t = 0.25 the curves lie far enough apart to tell which half was lost. Quad In is 0.25
    // squared = 0.0625, Quad Out is 1 - 0.75 squared = 0.4375, and Quart InOut is 8 times 0.25 to
    // the fourth = 0.03125.
    const struct {
        const char* what;
        std::function<void(PropertyTweener<double>&)> change;
        double at_quarter;  // value at t = 0.25 of a 0 -> 1 move
    } cases[] = {
        {"tween default Quad In", [](PropertyTweener<double>&) {}, 0.0625},
        {"shape only: Cubic In", [](PropertyTweener<double>& s) { s.set_trans(Trans::Cubic); }, 0.015625},
        {"direction only: Quad Out", [](PropertyTweener<double>& s) { s.set_ease(Ease::Out); }, 0.4375},
        {"shape twice: Linear In",
         [](PropertyTweener<double>& s) { s.set_trans(Trans::Cubic).set_trans(Trans::Linear); }, 0.25},
        {"both, direction first: Quart InOut",
         [](PropertyTweener<double>& s) { s.set_ease(Ease::InOut).set_trans(Trans::Quart); }, 0.03125},
    };
    for (const auto& c : cases) {
        Mover m;
        auto tween = std::make_shared<Tween>();
        // Set before the step is added, since a step takes up the tween's curve at that point.
        tween->set_trans(Trans::Quad).set_ease(Ease::In);
        c.change(tween->tween_property(value_of(&m), 1.0, 1.0));
        tween->custom_step(0.25);
        EXPECT_NEAR(m.value, c.at_quarter, 1e-12) << c.what;
    }
}

TEST(TweenMethodStep, FeedsInterpolatedValuesAndEndsOnTheTarget) {
    std::vector<Vec2> seen;
    auto tween = std::make_shared<Tween>();
    tween->tween_method<Vec2>([&](const Vec2& v) { seen.push_back(v); }, Vec2{0.0, 10.0}, Vec2{-3.3, 7.9}, 0.4)
        .set_trans(Trans::Quad)
        .set_ease(Ease::In)
        .set_delay(0.1);
    tween->custom_step(0.05);
    // During the delay the function is not called at all, not even with the start value.
    EXPECT_TRUE(seen.empty());
    tween->custom_step(0.25);
    ASSERT_EQ(seen.size(), 1u);
    // 0.3 s less the 0.1 s delay is half of 0.4 s, and Quad In turns a half into a quarter.
    EXPECT_NEAR(seen[0].x, -3.3 * 0.25, 1e-12);
    tween->custom_step(1.0);
    // The long last step makes a single call, with the exact target.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (Vec2{-3.3, 7.9}));
}

TEST(TweenLoops, FiniteLoopsRepeatTheWholeSequence) {
    Mover m;
    Recorder r;
    r.tween->set_loops(3);
    r.tween->tween_property(value_of(&m), 1.0, 0.2).as_relative();
    r.tween->tween_interval(0.1);
    // A loop takes 0.3 s, so two are complete at 0.6 and the third has ended its property step at
    // 0.8. Its interval still runs, which is why the value is final while finished is still 0.
    r.run_for(0.8);
    EXPECT_EQ(r.loops, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.step_order, (std::vector<int>{0, 1, 0, 1, 0}));
    // Relative steps start from where the last loop left the value.
    EXPECT_EQ(m.value, 3.0);
    EXPECT_EQ(r.finished, 0);
    // The third loop's interval ends at 0.9. The last loop emits loop_finished as well as
    // finished.
    r.run_for(0.1);
    EXPECT_EQ(r.loops, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.tween->loops_done(), 3);
    // Stepping an ended tween must neither emit again nor move the value.
    r.run_for(1.0);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.loops.size(), 3u);
    EXPECT_EQ(m.value, 3.0);
}

// Every loop restarts each step of a parallel group, the short ones too, and the next group waits
// for the longest one.
TEST(TweenLoops, ParallelGroupsRestartInFullEveryLoop) {
    Mover a, b, c;
    Recorder r;
    r.tween->set_loops(3);
    r.tween->tween_property(value_of(&a), 1.0, 0.3).as_relative();
    r.tween->parallel().tween_property(value_of(&b), 1.0, 0.1).as_relative();
    r.tween->parallel().tween_interval(0.2);
    r.tween->tween_property(value_of(&c), 1.0, 0.1).as_relative();
    r.run_for(0.4);
    // Logged in order of ending: 0.1, 0.2 and 0.3 s for the group, then 0.4 s for the step after
    // it. So one loop is 0.4 s.
    EXPECT_EQ(r.step_order, (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(r.loops, (std::vector<int>{0}));
    r.run_for(0.1);
    // The second loop has begun: the short step moved again, the group's long step is under way.
    EXPECT_EQ(b.value, 2.0);
    // 0.1 s into the second loop the 0.3 s step has covered a third of its next unit, starting
    // from the 1 it reached in the first.
    EXPECT_NEAR(a.value, 1.0 + 1.0 / 3.0, 1e-9);
    EXPECT_EQ(c.value, 1.0);
    // Brings the total to 1.2 s, exactly three loops of 0.4.
    r.run_for(0.7);
    EXPECT_EQ(r.step_order, (std::vector<int>{1, 2, 0, 3, 1, 2, 0, 3, 1, 2, 0, 3}));
    EXPECT_EQ(r.loops, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.value, 3.0);
    EXPECT_EQ(b.value, 3.0);
    EXPECT_EQ(c.value, 3.0);
    EXPECT_EQ(r.finished, 1);
}

TEST(TweenLoops, EndlessLoopsNeverFinish) {
    // Zero and negative counts both mean endless. 2 s hold ten loops of 0.2 s.
    for (int loops : {0, -4}) {
        SCOPED_TRACE(loops);
        int calls = 0;
        Recorder r;
        r.tween->set_loops(loops);
        r.tween->tween_interval(0.2);
        r.tween->tween_callback([&] { ++calls; });
        r.run_for(2.0);
        EXPECT_EQ(calls, 10);
        EXPECT_EQ(r.loops.size(), 10u);
        EXPECT_EQ(r.finished, 0);
        EXPECT_TRUE(r.tween->is_running());
    }
}

// Neither step takes time, so the time handed in can never be used up. A pass that used none must
// end the call, or the loop would spin for good.
TEST(TweenLoops, InstantEndlessLoopRunsOncePerStepInsteadOfHanging) {
    int calls = 0;
    auto tween = std::make_shared<Tween>();
    tween->set_loops();
    tween->tween_callback([&] { ++calls; });
    tween->tween_interval(0.0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tween->custom_step(10.0));
    EXPECT_EQ(calls, 3);
    // Even with no time passing at all.
    EXPECT_TRUE(tween->custom_step(0.0));
    EXPECT_EQ(calls, 4);
}

// The step asks for 1e9 / 1e-6 = 1e15 loops. The call must give up after a bounded number of
// passes and leave the tween alive; the check allows 10000 callbacks.
TEST(TweenLoops, HugeDeltaOnATinyLoopIsBounded) {
    int calls = 0;
    auto tween = std::make_shared<Tween>();
    tween->set_loops();
    tween->tween_interval(1e-6);
    tween->tween_callback([&] { ++calls; });
    EXPECT_TRUE(tween->custom_step(1e9));
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 10000);
}

TEST(TweenControl, EmptyTweenFinishesOnItsFirstStep) {
    Recorder r;
    EXPECT_TRUE(r.tween->is_valid());
    // Even no time at all is enough to finish a tween without steps, and no loop is reported for
    // it.
    EXPECT_FALSE(r.tween->custom_step(0.0));
    EXPECT_EQ(r.finished, 1);
    EXPECT_TRUE(r.loops.empty());
    EXPECT_FALSE(r.tween->custom_step(1.0));
    EXPECT_EQ(r.finished, 1);
}

TEST(TweenControl, KillEndsWithoutFinishing) {
    Mover m;
    Recorder r;
    r.tween->tween_property(value_of(&m), 1.0, 1.0);
    r.run_for(0.5);
    r.tween->kill();
    EXPECT_FALSE(r.tween->is_valid());
    EXPECT_FALSE(r.tween->is_running());
    // The recorder goes on calling custom_step on the killed tween, and the value must stay where
    // the kill left it.
    r.run_for(1.0);
    EXPECT_NEAR(m.value, 0.5, 1e-9);
    EXPECT_EQ(r.finished, 0);
    // Nothing brings a killed tween back.
    r.tween->play();
    r.tween->stop();
    EXPECT_FALSE(r.tween->is_valid());
}

// An ended tween has let go of its steps; steps added to it afterwards never run.
TEST(TweenControl, StepsAddedAfterTheEndNeverRun) {
    for (bool by_kill : {false, true}) {
        SCOPED_TRACE(by_kill ? "killed" : "finished");
        Mover m;
        int calls = 0;
        auto tween = std::make_shared<Tween>();
        tween->tween_property(value_of(&m), 1.0, 0.1);
        if (by_kill)
            tween->kill();
        else
            EXPECT_FALSE(tween->custom_step(0.1));
        // The reference must still be usable on an ended tween: callers chain settings on it
        // without asking first, and setting a start value must not write to the target.
        auto& late = tween->tween_property(value_of(&m), 5.0, 0.1);
        late.from(2.0);
        tween->tween_callback([&] { ++calls; });
        EXPECT_FALSE(tween->custom_step(1.0));
        // The late step's 2 or 5 would show here. The killed tween never moved its target, and the
        // finished one left it at 1.
        EXPECT_EQ(m.value, by_kill ? 0.0 : 1.0);
        EXPECT_EQ(calls, 0);
    }
}

TEST(TweenControl, StopRewindsAndPlayStartsOver) {
    Mover m;
    Recorder r;
    r.tween->set_loops(2);
    // The fixed start is what makes each loop move again. Without it the second loop would start
    // at 1, its own target, and the halfway check would fail.
    r.tween->tween_property(value_of(&m), 1.0, 0.4).from(0.0);
    r.run_for(0.6);
    EXPECT_NEAR(m.value, 0.5, 1e-9);
    // 0.6 s is one full loop and half of the second. stop clears the loop count and the place in
    // the sequence but leaves the tween valid, unlike kill.
    r.tween->stop();
    EXPECT_FALSE(r.tween->is_running());
    EXPECT_TRUE(r.tween->is_valid());
    EXPECT_EQ(r.tween->loops_done(), 0);
    r.tween->play();
    r.run_for(0.1);
    EXPECT_NEAR(m.value, 0.25, 1e-9);
    // Both loops run again in full.
    r.run_for(0.7);
    EXPECT_EQ(r.finished, 1);
    // The first 0 is from before the stop. After it the count starts from 0 again and both loops
    // run, 0.8 s in all.
    EXPECT_EQ(r.loops, (std::vector<int>{0, 0, 1}));
}

TEST(TweenControl, PauseAndPlayKeepThePlace) {
    Mover m;
    auto tween = std::make_shared<Tween>();
    tween->tween_property(value_of(&m), 1.0, 1.0);
    tween->custom_step(0.3);
    tween->pause();
    EXPECT_FALSE(tween->is_running());
    EXPECT_TRUE(tween->is_valid());
    tween->play();
    EXPECT_TRUE(tween->is_running());
    // Goes on from 0.3 to 0.6. Starting over would leave the value at 0.3, as it would after stop.
    tween->custom_step(0.3);
    EXPECT_NEAR(m.value, 0.6, 1e-12);
}

TEST(TweenControl, SpeedScaleMultipliesTime) {
    Mover m;
    auto tween = std::make_shared<Tween>();
    tween->tween_property(value_of(&m), 1.0, 1.0);
    tween->set_speed_scale(2.0);
    // At double speed 0.25 s count as 0.5 s.
    tween->custom_step(0.25);
    EXPECT_NEAR(m.value, 0.5, 1e-12);
    // Nonsense scales are ignored.
    tween->set_speed_scale(-1.0).set_speed_scale(std::nan("")).set_speed_scale(INFINITY);
    EXPECT_EQ(tween->speed_scale(), 2.0);
    tween->set_speed_scale(0.0);
    tween->custom_step(1.0);
    EXPECT_NEAR(m.value, 0.5, 1e-12);
}

TEST(TweenControl, BadDurationsAndDeltasAreHarmless) {
    Mover m;
    Recorder r;
    r.tween->tween_property(value_of(&m), 5.0, -1.0);
    // Negative and NaN durations count as zero, and so does a negative delay, so both property
    // steps land on their targets at once.
    r.tween->tween_property(value_of(&m), 6.0, std::nan("")).set_delay(-3.0);
    r.tween->tween_callback(nullptr);
    r.tween->tween_method<double>(nullptr, 0.0, 1.0, 1.0);
    r.tween->tween_property(Property<double>{}, 1.0, 1.0);
    r.tween->tween_interval(0.1);
    // Bad deltas count as no time. The steps that need none still run, but the interval must not
    // advance: taking infinity at face value would finish the tween here.
    for (double bad : {std::nan(""), -1.0, -double(INFINITY), double(INFINITY)})
        EXPECT_TRUE(r.tween->custom_step(bad)) << bad;
    EXPECT_EQ(m.value, 6.0);
    // Steps that have nothing to act on end at once; only the interval takes time.
    r.run_for(0.1);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.step_order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Every way of handing a step no function leaves a step that ends at once and calls nothing.
TEST(TweenCallbacks, NullFunctionsOfAnyKindCallNothing) {
    const struct {
        std::string name;
        std::function<void(Tween&)> add;
    } cases[] = {
        {"null callback", [](Tween& t) { t.tween_callback(nullptr); }},
        {"empty std::function callback", [](Tween& t) { t.tween_callback(std::function<void()>{}); }},
        {"null function pointer callback", [](Tween& t) { t.tween_callback(static_cast<void (*)()>(nullptr)); }},
        {"null method", [](Tween& t) { t.tween_method<double>(nullptr, 0.0, 1.0, 1.0); }},
        {"empty std::function method",
         [](Tween& t) { t.tween_method<double>(std::function<void(const double&)>{}, 0.0, 1.0, 1.0); }},
        {"null function pointer method",
         [](Tween& t) { t.tween_method<double>(static_cast<void (*)(const double&)>(nullptr), 0.0, 1.0, 1.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        c.add(*r.tween);
        r.tween->tween_interval(0.1);
        // Just enough for the interval. A null method that took its full 1 s would keep the tween
        // from finishing.
        r.run_for(0.1);
        EXPECT_EQ(r.step_order, (std::vector<int>{0, 1}));
        EXPECT_EQ(r.finished, 1);
    }
}

TEST(TweenCallbacks, CanKillStopOrPauseTheirOwnTweenMidSequence) {
    const struct {
        std::string name;
        std::function<void(Tween&)> act;
        bool valid_after;
    } cases[] = {
        {"kill", [](Tween& t) { t.kill(); }, false},
        {"stop", [](Tween& t) { t.stop(); }, true},
        {"pause", [](Tween& t) { t.pause(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mover m;
        int later = 0;
        Recorder r;
        // A plain pointer, so the callback can reach the tween without owning it.
        Tween* self = r.tween.get();
        r.tween->tween_interval(0.1);
        r.tween->tween_callback([&] { c.act(*self); });
        // Belongs to the same group as the acting callback, so the interruption has to hold inside
        // a group and not just between groups.
        r.tween->parallel().tween_callback([&] { ++later; });
        r.tween->tween_property(value_of(&m), 1.0, 0.1);
        // One big step: the callback interrupts it on the spot.
        r.tween->custom_step(1.0);
        EXPECT_EQ(later, 0);
        EXPECT_EQ(m.value, 0.0);
        EXPECT_EQ(r.finished, 0);
        EXPECT_EQ(r.tween->is_valid(), c.valid_after);
        EXPECT_FALSE(r.tween->is_running());
    }
}

// The callback drops the last reference to its tween besides the one stepping it, then kills it.
TEST(TweenCallbacks, KilledFromItsOwnCallbackAfterItsLastHolderLetGo) {
    Mover m;
    int later = 0;
    auto held = std::make_shared<Tween>();
    std::weak_ptr<Tween> watch = held;
    Tween* self = held.get();
    held->tween_callback([&] {
        // Captured by reference, so this empties the test's own pointer. From here the tween lives
        // only through the reference its running step holds.
        held.reset();
        self->kill();
    });
    held->parallel().tween_callback([&] { ++later; });
    held->tween_property(value_of(&m), 1.0, 0.1);
    // Called through the plain pointer because held becomes empty during the call. The pointer
    // must not be used afterwards, since the tween is gone when the call returns.
    EXPECT_FALSE(self->custom_step(1.0));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(m.value, 0.0);
    EXPECT_TRUE(watch.expired());
}

// A step added from a callback to the group being played runs in that same pass, and one that
// starts a group of its own runs after it.
TEST(TweenCallbacks, StepsAddedWhilePlayingRunInTheirPlace) {
    std::vector<std::string> log;
    auto tween = std::make_shared<Tween>();
    Tween* self = tween.get();
    // Steps join the current group unless chain says otherwise, so the callback's first addition
    // joins the group being played.
    tween->set_parallel();
    tween->tween_callback([&] {
        log.push_back("first");
        self->tween_callback([&] { log.push_back("joined"); });
        self->chain().tween_callback([&] { log.push_back("chained"); }).set_delay(0.1);
    });
    tween->tween_interval(0.2);
    EXPECT_TRUE(tween->custom_step(0.1));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "joined"}));
    // The time is now 0.25 s. The interval ended the first group at 0.2, so the chained callback
    // is 0.05 s into its 0.1 s delay and fires at 0.3, on the next call.
    EXPECT_TRUE(tween->custom_step(0.15));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "joined"}));
    EXPECT_FALSE(tween->custom_step(0.05));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "joined", "chained"}));
}

TEST(TweenCallbacks, NestedStepOfTheSameTweenIsIgnored) {
    int calls = 0;
    auto tween = std::make_shared<Tween>();
    Tween* self = tween.get();
    tween->tween_callback([&] {
        ++calls;
        // Were this honoured, its 1 s would use up the whole interval and end the tween, and the
        // checks below would fail.
        self->custom_step(1.0);
    });
    tween->tween_interval(1.0);
    EXPECT_TRUE(tween->custom_step(0.5));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(tween->is_valid());
}

// Steps and handlers that hold the tween itself must not keep it alive once it has ended.
TEST(TweenCallbacks, SelfReferencesAreReleasedWhenTheTweenEnds) {
    for (bool by_kill : {false, true}) {
        SCOPED_TRACE(by_kill ? "killed" : "finished");
        auto tween = std::make_shared<Tween>();
        std::weak_ptr<Tween> watch = tween;
        // The step owns the tween that owns the step, a cycle that shared_ptr alone never frees.
        // The tween has to drop its steps and its handlers when it ends.
        tween->tween_callback([tween] { tween->set_speed_scale(1.0); });
        tween->tween_interval(1.0);
        tween->finished.connect([tween] {});
        tween->custom_step(0.5);
        if (by_kill)
            tween->kill();
        else
            tween->custom_step(1.0);
        // The test's last reference; any closure still held by the tween would keep it alive.
        tween.reset();
        EXPECT_TRUE(watch.expired());
    }
}

TEST(TweenTargets, FreedTargetEndsOnlyItsStep) {
    auto doomed = std::make_unique<Mover>();
    Mover other;
    Recorder r;
    r.tween->tween_property(value_of(doomed.get()), 1.0, 1.0);
    r.tween->parallel().tween_property(value_of(&other), 1.0, 0.5);
    r.tween->tween_property(value_of(&other), 3.0, 0.5);
    r.run_for(0.3);
    // Freed at 0.3 s, between ticks, so the loss is noticed on the next tick, and the step's end
    // is stamped 0.4.
    doomed.reset();
    // The freed step ends when noticed, so the group ends with its other step at 0.5.
    r.run_for(0.2);
    ASSERT_GE(r.step_ends.size(), 2u);
    EXPECT_NEAR(r.step_ends[0], 0.4, 1e-9);
    EXPECT_NEAR(r.step_ends[1], 0.5, 1e-9);
    // The third step starts at 0.5, when the group's surviving step ends, and has its full 0.5 s
    // here.
    r.run_for(0.5);
    EXPECT_EQ(other.value, 3.0);
    EXPECT_EQ(r.finished, 1);
}

TEST(TweenTargets, FreedBoundNodeEndsTheTweenSilently) {
    auto owner = std::make_unique<Mover>();
    Mover m;
    int finished = 0;
    // Binds the tween to the node straight through the constructor, so the rule is tested without
    // a tree.
    auto tween = std::make_shared<Tween>(owner.get());
    tween->finished.connect([&] { ++finished; });
    tween->tween_property(value_of(&m), 1.0, 1.0);
    tween->tween_callback([&] { owner.reset(); });
    tween->tween_property(value_of(&m), 5.0, 1.0);
    EXPECT_TRUE(tween->is_bound());
    EXPECT_TRUE(tween->custom_step(0.5));
    // The callback frees the bound node in the middle of a step: nothing after it runs.
    EXPECT_FALSE(tween->custom_step(1.0));
    EXPECT_EQ(m.value, 1.0);
    EXPECT_FALSE(tween->is_valid());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(tween->bound_node(), nullptr);
}

}  // namespace
}  // namespace engine
