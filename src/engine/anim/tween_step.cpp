#include "engine/anim/tween_step.hpp"

#include <algorithm>
#include <utility>

namespace engine {

double TweenStep::progress(double time) const {
    if (duration <= 0.0) return 1.0;
    return ease(time / duration, trans, ease_type);
}

std::size_t StepList::add() {
    if (data_ == inline_) {
        if (size_ < INLINE) {
            data_[size_] = TweenStep{};
            return size_++;
        }
        heap_.assign(inline_, inline_ + size_);
    }
    heap_.emplace_back();
    data_ = heap_.data();
    return size_++;
}

void StepList::take_into(StepList& into) {
    if (data_ == inline_) {
        std::copy(inline_, inline_ + size_, into.inline_);
        into.data_ = into.inline_;
    } else {
        into.heap_ = std::exchange(heap_, {});
        into.data_ = into.heap_.data();
    }
    into.size_ = std::exchange(size_, 0);
    data_ = inline_;
}

void reset_step(TweenStep& step) {
    step.elapsed = 0.0;
    step.begun = false;
    step.done = false;
}

namespace {

// A step that ends early (its node went away) ends at the moment that was noticed.
bool end_now(TweenStep& step, double at, double& leftover) {
    step.done = true;
    leftover = std::max(0.0, step.elapsed - at);
    return true;
}

}  // namespace

bool advance_step(StepList& steps, std::size_t at, double delta, double& leftover) {
    leftover = delta;
    TweenStep& step = steps[at];
    if (step.done) return true;
    const double noticed_at = std::max(step.elapsed, step.delay);
    step.elapsed += delta;
    if (!step.begun) {
        if (step.elapsed < step.delay - TweenStep::TIME_EPSILON) return false;
        step.begun = true;
        // The action may add steps, which can move this record: it is found again after.
        if (step.actions && !step.actions->begin(step.action)) return end_now(steps[at], noticed_at, leftover);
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
            return end_now(after, noticed_at, leftover);
    }
    return false;
}

}  // namespace engine
