// The frame limiter through the main loop, with a back end whose present returns at once and a
// clock that never really waits: frame times come out exact, whatever the machine's speed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/frame_limiter.hpp"
#include "engine/platform/main_loop.hpp"

namespace engine {
namespace {

// Time moves only when a frame works or the limiter sleeps; input can be set to arrive mid-sleep.
class ScriptedClock final : public FrameClock {
public:
    double now() override { return now_; }
    bool sleep_until(double deadline, bool wake_on_input) override {
        ++sleeps;
        if (wake_on_input && input_at && *input_at > now_ && *input_at < deadline) {
            now_ = *std::exchange(input_at, std::nullopt);
            return true;
        }
        if (deadline > now_) now_ = deadline;
        return false;
    }
    void work(double seconds) { now_ += seconds; }

    std::optional<double> input_at;
    int sleeps = 0;

private:
    double now_ = 100.0;
};

// Presents at once and keeps the time each frame's present began, the frame's work following it.
class InstantBackend final : public Backend {
public:
    explicit InstantBackend(ScriptedClock& clock) : clock_(clock) {}
    void poll_events(std::vector<InputEvent>&) override {}
    double frame_delta() override { return 1.0 / 60.0; }
    bool close_requested() const override { return false; }
    void present(SceneTree&) override {
        presents.push_back(clock_.now());
        clock_.work(work_of ? work_of(presents.size() - 1) : 0.0);
    }
    WindowActivity window_activity() const override { return activity; }

    std::function<double(std::size_t frame)> work_of;
    std::vector<double> presents;
    WindowActivity activity;

private:
    ScriptedClock& clock_;
};

struct PacedRun {
    ScriptedClock clock;
    InstantBackend backend{clock};
    FrameLimiter limiter{clock};
    SceneTree tree;

    std::vector<double> intervals(uint64_t frames) {
        MainLoopOptions options;
        options.frames = frames;
        options.limiter = &limiter;
        run_main_loop(tree, backend, options);
        std::vector<double> out;
        for (std::size_t i = 1; i < backend.presents.size(); ++i)
            out.push_back(backend.presents[i] - backend.presents[i - 1]);
        return out;
    }
};

TEST(FrameLimiter, HoldsTheRateWhenPresentingDoesNotBlock) {
    for (const double rate : {60.0, 120.0, 240.0}) {
        PacedRun run;
        run.limiter.set_held_rate(rate);
        // Uneven work, always less than a frame.
        run.backend.work_of = [rate](std::size_t frame) { return (frame % 7) / 7.0 * 0.9 / rate; };
        const std::vector<double> intervals = run.intervals(120);
        ASSERT_EQ(intervals.size(), 119u);
        for (std::size_t i = 0; i < intervals.size(); ++i)
            EXPECT_NEAR(intervals[i], 1.0 / rate, 1e-9) << "rate " << rate << ", frame " << i + 1;
    }
}

TEST(FrameLimiter, LateFramesGoOnAtOnceAndAStallRestartsTheSteps) {
    PacedRun run;
    run.limiter.set_held_rate(60.0);
    const double period = 1.0 / 60.0;
    // Frame 10 runs a little over its period: the next one is not delayed, so the steps keep their
    // phase. Frame 20 stalls for 100 ms: the frames after it are not rushed to catch up.
    run.backend.work_of = [period](std::size_t frame) {
        if (frame == 10) return period * 1.5;
        if (frame == 20) return 0.1;
        return 0.0;
    };
    const std::vector<double> intervals = run.intervals(40);
    EXPECT_NEAR(intervals[10], 1.5 * period, 1e-9);
    EXPECT_NEAR(intervals[11], 0.5 * period, 1e-9);  // back on the steps it had
    EXPECT_NEAR(intervals[20], 0.1, 1e-9);
    for (std::size_t i = 21; i < intervals.size(); ++i) EXPECT_NEAR(intervals[i], period, 1e-9) << "frame " << i + 1;
}

TEST(FrameLimiter, UnlimitedNeverWaits) {
    PacedRun run;
    run.limiter.set_held_rate(0.0);
    run.backend.work_of = [](std::size_t) { return 0.001; };
    for (double interval : run.intervals(30)) EXPECT_NEAR(interval, 0.001, 1e-12);
    EXPECT_EQ(run.clock.sleeps, 0);
}

TEST(FrameLimiter, AnIdleGameDrawsSlowlyAndInputWakesIt) {
    PacedRun run;
    run.limiter.set_held_rate(60.0);
    run.backend.activity.focused = false;
    std::vector<double> intervals = run.intervals(5);
    for (double interval : intervals) EXPECT_NEAR(interval, 1.0 / IDLE_RATE, 1e-9);
    // A key 30 ms into the wait after the next frame starts a frame at once.
    PacedRun woken;
    woken.limiter.set_held_rate(60.0);
    woken.tree.set_paused(true);
    woken.clock.input_at = 100.0 + 0.03;
    intervals = woken.intervals(3);
    EXPECT_NEAR(woken.backend.presents[1] - woken.backend.presents[0], 0.03, 1e-9);
    EXPECT_NEAR(intervals[1], 1.0 / IDLE_RATE, 1e-9);
}

TEST(FrameLimiter, LowLatencyShowsTheFrameOfAPressAtOnceAndKeepsTheRate) {
    PacedRun run;
    run.limiter.set_held_rate(60.0);
    run.limiter.set_low_latency(true);
    run.clock.input_at = 100.0 + 0.005;  // 5 ms into the first wait
    const std::vector<double> intervals = run.intervals(4);
    EXPECT_NEAR(intervals[0], 0.005, 1e-9);
    EXPECT_NEAR(intervals[1], 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(intervals[2], 1.0 / 60.0, 1e-9);
}

TEST(FramePacing, RateOfEachStateOfTheWindowAndTheGame) {
    struct Case {
        const char* state;
        WindowActivity window;
        bool paused;
        bool low_latency;
        double held;
        double rate;
        bool wakes;
    };
    const Case cases[] = {
        {"played", {true, false, true}, false, false, 60.0, 60.0, false},
        {"played, unlimited", {true, false, true}, false, false, 0.0, 0.0, false},
        {"paused", {true, false, true}, true, false, 60.0, IDLE_RATE, true},
        {"paused, unlimited", {true, false, true}, true, false, 0.0, IDLE_RATE, true},
        {"unfocused", {false, false, true}, false, false, 144.0, IDLE_RATE, true},
        {"unfocused and paused", {false, false, true}, true, false, 60.0, IDLE_RATE, true},
        {"minimised", {false, true, true}, false, false, 60.0, HIDDEN_RATE, true},
        {"minimised and paused", {false, true, true}, true, false, 240.0, HIDDEN_RATE, true},
        {"hidden", {true, false, false}, false, false, 60.0, HIDDEN_RATE, true},
        {"paused, held below the idle rate", {true, false, true}, true, false, 5.0, 5.0, true},
        {"played, low latency", {true, false, true}, false, true, 60.0, 60.0, true},
        {"played, low latency, unlimited", {true, false, true}, false, true, 0.0, 0.0, false},
        {"unfocused, low latency", {false, false, true}, false, true, 60.0, IDLE_RATE, true},
    };
    for (const Case& c : cases) {
        const FramePace pace = frame_pace(c.held, c.low_latency, {c.window, c.paused});
        EXPECT_DOUBLE_EQ(pace.rate, c.rate) << c.state;
        EXPECT_EQ(pace.wake_on_input, c.wakes) << c.state;
    }
}

}  // namespace
}  // namespace engine
