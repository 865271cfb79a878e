// TweenStep: the clock of one step of a tween (delay, duration, time so far, curve) as a plain
// record, kept with its tween's other steps in one array in the order they were added. What a step
// acts on (a property, a function) lives apart, in the tween's arena, reached through a small
// table of functions; a wait has none, so stepping it touches only its record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/anim/easing.hpp"

namespace engine {

struct TweenStep;

enum class StepUpdate : uint8_t { Running, Done, Gone };

// What a step does when its delay is over and as its clock moves. `action` is the step's typed
// part. An action may add steps and so move the records: `update` reads its record before it
// calls anything.
struct StepActions {
    // False when the step has nothing to act on (its node is gone); the step then ends at once.
    bool (*begin)(void* action);
    // Moves to `time` seconds into the active part; Done once at or past the duration.
    StepUpdate (*update)(void* action, const TweenStep& step, double time);
    void (*destroy)(void* action);
};

struct TweenStep {
    // Times this close to a step's end count as the end, so frame sums that drift by rounding
    // still finish a step on the frame where it is due.
    static constexpr double TIME_EPSILON = 1e-9;

    void* action = nullptr;
    // Null for a wait.
    const StepActions* actions = nullptr;
    double duration = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    // Position in its tween, in the order the steps were added (from 0).
    int index = 0;
    Trans trans = Trans::Linear;
    Ease ease_type = Ease::InOut;
    // The curve of trans and ease_type, found again whenever either changes (set_curve).
    EaseCurve curve = nullptr;
    // A step that starts a group ends the one before.
    bool starts_group = false;
    bool begun = false;
    bool done = false;

    // Eased progress through the active part at `time`.
    double progress(double time) const { return duration <= 0.0 ? 1.0 : curve(time / duration); }
    void set_curve(Trans shape, Ease direction) {
        trans = shape;
        ease_type = direction;
        curve = ease_curve(shape, direction);
    }
    // Negative and NaN times count as zero.
    static double sanitize_seconds(double seconds) { return seconds >= 0.0 ? seconds : 0.0; }
};
static_assert(std::is_trivially_copyable_v<TweenStep>);

// A tween's step records in one array: inside the tween while they are few, on the heap (all of
// them) past that. Read by position: adding a step may move the records.
class StepList {
public:
    StepList() = default;
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TweenStep& operator[](std::size_t i) { return data_[i]; }
    const TweenStep& operator[](std::size_t i) const { return data_[i]; }
    // Appends a blank record; returns its position.
    std::size_t add();
    // Hands the records over to `into` (empty) and leaves this list empty.
    void take_into(StepList& into);

private:
    // Enough for the usual tween of four property steps and its waits.
    static constexpr std::size_t INLINE = 4;
    TweenStep* data_ = inline_;
    std::size_t size_ = 0;
    TweenStep inline_[INLINE];
    std::vector<TweenStep> heap_;
};

// Back to "not started", when the step's group (re)starts.
inline void reset_step(TweenStep& step) {
    step.elapsed = 0.0;
    step.begun = false;
    step.done = false;
}

// A step that ends early (its node went away) ends at the moment that was noticed.
inline bool end_step_now(TweenStep& step, double at, double& leftover) {
    step.done = true;
    leftover = std::max(0.0, step.elapsed - at);
    return true;
}

// Advances the clock of step `at` by `delta`; true once done, with the time it did not need in
// `leftover`. The step's action runs from here. Inline: it is the inner loop of every tween's frame.
[[gnu::always_inline]] inline bool advance_step(StepList& steps, std::size_t at, double delta, double& leftover) {
    leftover = delta;
    TweenStep& step = steps[at];
    if (step.done) return true;
    const double noticed_at = std::max(step.elapsed, step.delay);
    step.elapsed += delta;
    if (!step.begun) {
        if (step.elapsed < step.delay - TweenStep::TIME_EPSILON) return false;
        step.begun = true;
        // The action may add steps, which can move this record: it is found again after.
        if (step.actions && !step.actions->begin(step.action)) return end_step_now(steps[at], noticed_at, leftover);
    }
    TweenStep& now = steps[at];
    const double time = std::max(0.0, now.elapsed - now.delay);
    StepUpdate update;
    if (now.actions)
        update = now.actions->update(now.action, now, time);
    else
        update = time >= now.duration - TweenStep::TIME_EPSILON ? StepUpdate::Done : StepUpdate::Running;
    TweenStep& after = steps[at];
    switch (update) {
        case StepUpdate::Running:
            return false;
        case StepUpdate::Done:
            after.done = true;
            leftover = std::max(0.0, time - after.duration);
            return true;
        case StepUpdate::Gone:
            return end_step_now(after, noticed_at, leftover);
    }
    return false;
}

}  // namespace engine
