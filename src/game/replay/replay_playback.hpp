// Plays a stored replay: a fresh game in a folder of its own, booted as the recorded session was
// (its seed, system profile, language, settings and saves), from its splash screen on, fed the
// session's frames one by one.
// What the run reached is the best the replay's record chain got in the tape's last frame.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/audio_server.hpp"
#include "engine/platform/backend.hpp"
#include "game/global/replay_file.hpp"

namespace game {

class Game;

struct PlaybackOptions {
    engine::Backend* backend = nullptr;  // headless, or a window to watch it in
    engine::AudioServer::DeviceOpener sound_device;
    // From the run's start on, frames wait for their time to come (a window); before it, and
    // without pacing, the session runs as fast as it can.
    bool pace = false;
    // Called once the game is booted, before the first frame (a window's key names, say).
    std::function<void(Game&)> on_boot;
    // Asked before every frame: false stops the playback (the window was closed).
    std::function<bool()> keep_going;
};

// Writes the session's settings and saves into `folder` (which must exist and be empty), boots
// and plays. Nothing when the run did not set its record in the tape's last frame.
std::optional<ReplayResult> play_replay(const Replay& replay, const std::filesystem::path& folder,
                                        const PlaybackOptions& options);

// "puntos 1234, tiempo 00:41, precisión 98.50%, combo máximo 56", as the console says it.
std::string result_text(const ReplayResult& result);

}  // namespace game
