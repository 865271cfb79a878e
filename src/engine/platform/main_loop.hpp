// The main loop: one frame at a time, events first, then the tree's frame, then presenting.
// With a fixed delta and an input script the same run is replayed exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/backend.hpp"

namespace engine {

struct MainLoopOptions {
    std::optional<uint64_t> frames;       // stop after this many frames
    std::optional<double> fixed_delta;    // every frame lasts this long
    InputScriptPlayer* script = nullptr;  // events fed at their frames (frame 0 is the first)
    InputRecorder* recorder = nullptr;    // receives every event of the session
    // Called at the start of every frame with its number, before events are fed (bots, tests).
    std::function<void(uint64_t frame)> before_frame;
};

// Runs until the tree quits, the backend closes or the frame count is reached; returns the exit code.
int run_main_loop(SceneTree& tree, Backend& backend, const MainLoopOptions& options);

// Runs exactly one frame (the loop's body).
void run_frame(SceneTree& tree, Backend& backend, const MainLoopOptions& options, uint64_t frame_number);

}  // namespace engine
