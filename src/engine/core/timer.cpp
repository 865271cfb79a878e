#include "engine/core/timer.hpp"

#include "engine/core/scene_tree.hpp"

namespace engine {

void Timer::start(double seconds) {
    if (seconds > 0.0) wait_time = seconds;
    time_left_ = wait_time;
    running_ = true;
}

void Timer::process(double delta) {
    if (!running_) return;
    if (ignore_time_scale && tree()) delta = tree()->real_delta();
    time_left_ -= delta;
    if (time_left_ > TIME_EPSILON) return;
    if (one_shot) {
        time_left_ = 0.0;
        running_ = false;
    } else {
        // Fires at most once per frame; the overshoot carries into the next period.
        time_left_ += wait_time;
        if (time_left_ <= 0.0) time_left_ = wait_time;
    }
    timeout.emit();
}

}  // namespace engine
