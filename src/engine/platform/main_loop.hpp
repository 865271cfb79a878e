// The main loop: one frame at a time, events first, then the tree's frame, then presenting.
// With a fixed delta and an input script the same run is replayed exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/input/frame_tape.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/frame_limiter.hpp"

namespace engine {

struct MainLoopOptions {
    std::optional<uint64_t> frames;       // stop after this many frames
    std::optional<double> fixed_delta;    // every frame lasts this long
    InputScriptPlayer* script = nullptr;  // events fed at their frames (frame 0 is the first)
    InputRecorder* recorder = nullptr;    // receives every event of the session
    // Called at the start of every frame with its number, before events are fed (bots, tests).
    std::function<void(uint64_t frame)> before_frame;
    // Adds events of the program's own (a bot's) after the machine's: they take the same way in.
    std::function<void(uint64_t frame, std::vector<InputEvent>& events)> add_events;
    // Receives every frame as it is run: its delta, the focus loss and every event fed.
    FrameTape* tape_record = nullptr;
    // Frames come from this tape instead: its events, focus losses and deltas; the machine's
    // events are taken and dropped, so a window stays alive while it plays.
    FrameTapePlayer* tape_play = nullptr;
    // Holds the rate of a windowed session after each frame; without one, frames run back to back
    // (headless runs, a fixed frame time).
    FrameLimiter* limiter = nullptr;
    // Called after each frame was presented, before the limiter's wait (latency reports).
    std::function<void(uint64_t frame)> after_present;
};

// Runs until the tree quits, the backend closes or the frame count is reached; returns the exit code.
int run_main_loop(SceneTree& tree, Backend& backend, const MainLoopOptions& options);

// Runs exactly one frame (the loop's body).
void run_frame(SceneTree& tree, Backend& backend, const MainLoopOptions& options, uint64_t frame_number);

}  // namespace engine
