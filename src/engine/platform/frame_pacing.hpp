// Frame pacing: the rate the windowed loop holds in each state of the window and the game. A
// game nobody is looking at (paused, unfocused, minimised, hidden) draws a few frames a second;
// input wakes it at once, so a key in the pause menu is answered without waiting a slow frame.
// In low-latency mode input wakes a played game too: the frame that takes a press in is drawn and
// shown at once, instead of at the next step of the held rate.
#pragma once

namespace engine {

// What the window reports about itself; a back end without a window is always active.
struct WindowActivity {
    bool focused = true;
    bool minimised = false;
    bool visible = true;
};

struct PacingState {
    WindowActivity window;
    bool paused = false;
};

// Frames a second while paused or unfocused, and while nothing of the window can be seen.
inline constexpr double IDLE_RATE = 10.0;
inline constexpr double HIDDEN_RATE = 2.0;
// The rate used when the display's is unknown.
inline constexpr double FALLBACK_DISPLAY_RATE = 60.0;

struct FramePace {
    double rate = 0.0;           // frames a second; 0 runs frames back to back
    bool wake_on_input = false;  // input ends the wait early
};

// `held_rate` is the rate chosen for an active game (0: unlimited).
FramePace frame_pace(double held_rate, bool low_latency, const PacingState& state);

}  // namespace engine
