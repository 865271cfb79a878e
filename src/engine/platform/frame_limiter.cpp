#include "engine/platform/frame_limiter.hpp"

namespace engine {

void FrameLimiter::wait(const PacingState& state) {
    const FramePace pace = frame_pace(held_rate_, low_latency_, state);
    if (pace.rate <= 0.0) {
        due_ = -1.0;
        return;
    }
    const double period = 1.0 / pace.rate;
    const double now = clock_.now();
    due_ = due_ < 0.0 ? now + period : due_ + period;
    if (now >= due_) {
        // Late: go on at once; more than a frame late, the steps start again from here.
        if (now - due_ > period) due_ = now;
        return;
    }
    if (clock_.sleep_until(due_, pace.wake_on_input)) due_ = clock_.now();
}

}  // namespace engine
