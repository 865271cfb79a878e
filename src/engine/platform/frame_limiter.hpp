// FrameLimiter: holds the windowed loop to a frame rate whether or not presenting blocks (a swap
// interval that the driver ignores, a remote desktop, a virtual machine). Frames are due at even
// steps from the first; a loop that falls more than a frame behind starts its steps afresh
// instead of rushing frames to catch up.
#pragma once

#include "engine/platform/frame_clock.hpp"
#include "engine/platform/frame_pacing.hpp"

namespace engine {

class FrameLimiter {
public:
    explicit FrameLimiter(FrameClock& clock) : clock_(clock) {}

    // The rate of an active game: the display's, a chosen one, or 0 for no limit.
    void set_held_rate(double rate) { held_rate_ = rate > 0.0 ? rate : 0.0; }
    double held_rate() const { return held_rate_; }
    // Input ends the wait of a played game at once (see frame_pace).
    void set_low_latency(bool on) { low_latency_ = on; }

    // Waits, after a frame was presented, until the next one is due at the pace for `state`.
    void wait(const PacingState& state);

private:
    FrameClock& clock_;
    double held_rate_ = FALLBACK_DISPLAY_RATE;
    bool low_latency_ = false;
    double due_ = -1.0;  // when the next frame starts; negative before the first
};

}  // namespace engine
