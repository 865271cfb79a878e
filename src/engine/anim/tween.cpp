#include "engine/anim/tween.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/node.hpp"

namespace engine {
namespace {

// A single frame never runs more loop passes than this; the rest of an enormous delta is
// dropped rather than stalling the frame.
constexpr int MAX_PASSES_PER_STEP = 10000;

std::atomic<uint64_t> next_serial{1};

}  // namespace

Tween::Tween(Node* bound) : bound_(bound), has_bound_(bound != nullptr), serial_(next_serial.fetch_add(1)) {}

Tween::~Tween() {
    destroy_steps();
}

void Tween::link_step(Tweener& step, double duration, void* action, const StepActions* actions) {
    const bool join = !steps_.empty() && !chain_next_ && (parallel_next_ || parallel_default_);
    const std::size_t slot = steps_.add();
    TweenStep& record = steps_[slot];
    record.action = action;
    record.actions = actions;
    record.duration = TweenStep::sanitize_seconds(duration);
    record.index = step_count_++;
    record.set_curve(default_trans_, default_ease_);
    record.starts_group = !join;
    step.steps_ = &steps_;
    step.slot_ = slot;
    parallel_next_ = false;
    chain_next_ = false;
}

std::size_t Tween::next_group(std::size_t group) const {
    for (std::size_t i = group + 1; i < steps_.size(); ++i)
        if (steps_[i].starts_group) return i;
    return NO_GROUP;
}

IntervalTweener& Tween::tween_interval(double seconds) {
    return append<IntervalTweener>(seconds);
}

Tween& Tween::parallel() {
    parallel_next_ = true;
    chain_next_ = false;
    return *this;
}

Tween& Tween::set_parallel(bool parallel) {
    parallel_default_ = parallel;
    return *this;
}

Tween& Tween::chain() {
    chain_next_ = true;
    parallel_next_ = false;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    loops_ = loops > 0 ? loops : 0;
    return *this;
}

Tween& Tween::set_trans(Trans trans) {
    default_trans_ = trans;
    return *this;
}

Tween& Tween::set_ease(Ease ease_type) {
    default_ease_ = ease_type;
    return *this;
}

Tween& Tween::set_speed_scale(double scale) {
    if (std::isfinite(scale) && scale >= 0.0) speed_scale_ = scale;
    return *this;
}

Tween& Tween::set_ignore_time_scale(bool ignore) {
    ignore_time_scale_ = ignore;
    return *this;
}

Tween& Tween::set_pause_mode(TweenPauseMode mode) {
    pause_mode_ = mode;
    return *this;
}

void Tween::kill() {
    if (killed_) return;
    killed_ = true;
    running_ = false;
    ++epoch_;
    // From inside a step the steps are still on the stack; advance() releases them on the way out.
    if (!in_step_) release();
}

void Tween::stop() {
    if (!is_valid()) return;
    current_group_ = NO_GROUP;
    group_started_ = false;
    loops_done_ = 0;
    running_ = false;
    ++epoch_;
}

void Tween::pause() {
    if (!is_valid() || !running_) return;
    running_ = false;
    ++epoch_;
}

void Tween::play() {
    if (is_valid()) running_ = true;
}

bool Tween::custom_step(double delta) {
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    // Callbacks may drop the last outside reference to this tween.
    const std::shared_ptr<Tween> keep_alive = weak_from_this().lock();
    return advance(delta * speed_scale_);
}

void Tween::run(double delta) {
    if (steps_.empty()) {
        finish();
        return;
    }
    const uint64_t epoch = epoch_;
    double left = delta;
    double pass_start = left;
    int passes = 0;
    for (;;) {
        if (current_group_ == NO_GROUP) current_group_ = 0;
        if (!group_started_) {
            for (std::size_t i = current_group_; i < steps_.size(); ++i) {
                if (i != current_group_ && steps_[i].starts_group) break;
                reset_step(steps_[i]);
            }
            group_started_ = true;
        }
        double leftover = 0.0;
        const bool group_done = advance_group(current_group_, left, leftover, epoch);
        // A group that did not end stopped at a step, and the pass asked after that step already.
        if (!group_done || interrupted(epoch)) return;
        left = leftover;
        group_started_ = false;
        current_group_ = next_group(current_group_);
        if (current_group_ != NO_GROUP) continue;

        // A pass through the sequence ended.
        const int loop_index = loops_done_++;
        const bool last = loops_ > 0 && loops_done_ >= loops_;
        if (last) finished_ = true;
        loop_finished.emit(loop_index);
        if (last) {
            running_ = false;
            if (!killed_) finished.emit();
            return;
        }
        if (interrupted(epoch)) return;
        // A pass that took no time (only instant steps) ends this frame's work: an endless loop of
        // them then runs one pass per frame instead of hanging the frame.
        if (pass_start - left < TweenStep::TIME_EPSILON) return;
        if (++passes >= MAX_PASSES_PER_STEP) return;
        pass_start = left;
    }
}

bool Tween::advance_group(std::size_t group, double delta, double& leftover, uint64_t epoch) {
    bool all_done = true;
    // The group ends when its last step does, so the time left is the smallest of its steps'.
    double least_left = delta;
    // The size is read after each step: a callback may add steps to this very group.
    for (std::size_t i = group; i < steps_.size(); ++i) {
        if (i != group && steps_[i].starts_group) break;
        if (steps_[i].done) continue;
        double step_left = 0.0;
        const bool done = advance_step(steps_, i, delta, step_left);
        if (interrupted(epoch)) return false;
        if (!done) {
            all_done = false;
            continue;
        }
        least_left = std::min(least_left, step_left);
        step_finished.emit(steps_[i].index);
        if (interrupted(epoch)) return false;
    }
    leftover = least_left;
    return all_done;
}

bool Tween::advance(double delta) {
    if (in_step_ || !is_valid()) {
        // A tween whose node was freed is killed here, so it lets go of its steps.
        if (!in_step_ && !killed_ && !finished_) kill();
        return is_valid();
    }
    advance_valid(delta);
    return is_valid();
}

void Tween::advance_valid(double delta) {
    // Also NaN and infinities.
    if (!(delta >= 0.0 && delta <= std::numeric_limits<double>::max())) delta = 0.0;
    in_step_ = true;
    run(delta);
    in_step_ = false;
    if (killed_ || finished_) release();
}

void Tween::finish() {
    finished_ = true;
    running_ = false;
    finished.emit();
}

void Tween::release() {
    if (released_) return;
    released_ = true;
    // Dropping a step or a connection may drop the last reference to this tween: it must
    // outlive this function.
    const std::shared_ptr<Tween> keep_alive = weak_from_this().lock();
    finished.disconnect_all();
    loop_finished.disconnect_all();
    step_finished.disconnect_all();
    destroy_steps();
}

void Tween::destroy_steps() {
    // Taken out first: a step's destructor may add steps, which start a list of their own. Their
    // memory stays with the arena until the tween goes.
    StepList steps;
    steps_.take_into(steps);
    current_group_ = NO_GROUP;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (const StepActions* actions = steps[i].actions) actions->destroy(steps[i].action);
}

}  // namespace engine
