#include "engine/platform/frame_pacing.hpp"

#include <algorithm>

namespace engine {

FramePace frame_pace(double held_rate, bool low_latency, const PacingState& state) {
    const auto idle = [held_rate](double rate) {
        // Never faster than the held rate: idling must not cost more than playing.
        return FramePace{held_rate > 0.0 ? std::min(rate, held_rate) : rate, true};
    };
    if (state.window.minimised || !state.window.visible) return idle(HIDDEN_RATE);
    if (!state.window.focused || state.paused) return idle(IDLE_RATE);
    return {held_rate > 0.0 ? held_rate : 0.0, low_latency && held_rate > 0.0};
}

}  // namespace engine
