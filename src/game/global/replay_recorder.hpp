// ReplayRecorder: keeps the session's frames from its first one, with what it started from, and
// whenever a run becomes the new best of a record chain writes that chain's replay beside
// saves.ini (replay-<chain>.lkr), atomically: the previous replay stays whole until the new one
// is complete. Past Replay::MAX_FRAMES (or MAX_EVENTS) the session keeps no more frames and stores no
// replays; a frame busier than a reader takes stores none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/input/frame_tape.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/system_info.hpp"
#include "game/global/record_text.hpp"
#include "game/global/replay_file.hpp"

namespace game {

class ConfigFileManager;
class SaveLoad;

class ReplayRecorder {
public:
    // After the services have started: what the session starts from is taken now.
    ReplayRecorder(const ConfigFileManager& config, SaveLoad& saves, std::filesystem::path folder, uint64_t seed,
                   const engine::SystemInfo& system, std::string locale);

    // The main loop writes every frame here; null once the session is too long to keep.
    engine::FrameTape* tape();
    // Called before each frame with whether the splash screen's loads have finished and whether
    // a run is being played, to mark the frames where they first were.
    void observe(bool loads_done, bool in_run);
    // Both, for the loop about to run a frame: `loop` records into the tape while it may.
    void before_frame(engine::MainLoopOptions& loop, bool loads_done, bool in_run) {
        observe(loads_done, in_run);
        loop.tape_record = tape();
    }
    // What was written last (empty before the first replay).
    const std::filesystem::path& last_written() const { return last_written_; }

private:
    void store(const std::string& section, const RunRecord& record);
    std::size_t busiest_frame_events() const;

    Replay start_;
    std::filesystem::path folder_;
    engine::FrameTape tape_;
    bool loads_done_ = false;
    bool in_run_ = false;
    bool too_long_ = false;
    std::filesystem::path last_written_;
    engine::ScopedConnection connection_;
};

}  // namespace game
