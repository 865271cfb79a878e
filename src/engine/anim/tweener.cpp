/*
 * Runs a step's clock: time first uses up the delay, then begin runs once and update gets the
 * active time, until the step is done and hands back unused time.
 */
#include "engine/anim/tweener.hpp"

#include <algorithm>

namespace engine {

double Tweener::progress(double time) const {
    // Also keeps a zero duration out of the division below.
    if (duration_ <= 0.0) return 1.0;
    return ease(time / duration_, trans_, ease_);
}

void Tweener::reset() {
    elapsed_ = 0.0;
    begun_ = false;
    done_ = false;
}

bool Tweener::advance(double delta, double& leftover) {
    leftover = delta;
    if (done_) return true;
    // A step that ends early (its node went away) ends at the moment that was noticed.
    const double noticed_at = std::max(elapsed_, delay_);
    elapsed_ += delta;
    if (!begun_) {
        if (elapsed_ < delay_ - TIME_EPSILON) return false;
        begun_ = true;
        if (!begin()) return end_now(noticed_at, leftover);
    }
    const double time = std::max(0.0, elapsed_ - delay_);
    switch (update(time)) {
        case Update::Running:
            return false;
        case Update::Done:
            done_ = true;
            // With delay 1, duration 2 and elapsed 3.5, time is 2.5, leaving 0.5.
            leftover = std::max(0.0, time - duration_);
            return true;
        case Update::Gone:
            return end_now(noticed_at, leftover);
    }
    return false;
}

bool Tweener::end_now(double at, double& leftover) {
    done_ = true;
    // From elapsed 0.5 with delay 1 and delta 1, `at` is 1 and elapsed_ 1.5, leaving 0.5.
    leftover = std::max(0.0, elapsed_ - at);
    return true;
}

Tweener::Update IntervalTweener::update(double time) {
    return time >= duration() - TIME_EPSILON ? Update::Done : Update::Running;
}

}  // namespace engine
