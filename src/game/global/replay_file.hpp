// Replay: what it takes to play a session again up to the run that set a best, and its text form.
// A session is deterministic given its seed, its system profile and language, the settings and
// saves it started from and its frames (deltas, events, focus losses); the run's own state at
// its start (the spawner's accumulator and enemy kind, the pattern history, the tutorial flags)
// comes from the runs before it, so the replay holds the session from its first frame, the
// splash screen's included; its loads are the one thing the frames do not fix, so the frame in
// which they finished is kept too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/frame_tape.hpp"

namespace game {

struct ReplayResult {
    std::string time;      // "%02d:%02d"
    std::string accuracy;  // "%.2f%%"
    int64_t score = 0;
    int64_t max_combo = 0;
    bool operator==(const ReplayResult&) const = default;
};

struct Replay {
    static constexpr int FORMAT_VERSION = 2;
    // Beyond ten hours of frames at 60 per second a session keeps no replay.
    static constexpr std::size_t MAX_FRAMES = std::size_t{1} << 21;
    // Larger than any replay MAX_FRAMES allows.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;
    // What a player's hands and mouse can feed one frame (keys with repeats, motion, text), and
    // a session on average: what a reader holds is bounded by the frames, not by the file's size.
    static constexpr std::size_t MAX_EVENTS_PER_FRAME = 32;
    static constexpr std::size_t MAX_EVENTS = std::size_t{1} << 19;
    static constexpr std::size_t max_events(std::size_t frames) {
        return frames > MAX_EVENTS / MAX_EVENTS_PER_FRAME ? MAX_EVENTS : frames * MAX_EVENTS_PER_FRAME;
    }

    std::string section;  // the record chain: "timer" or "constant_<speed>_<rate>"
    uint64_t seed = 0;
    std::string os_name;
    bool web = false;
    std::string locale;
    std::string settings_text;  // settings.ini and saves.ini as the session started with them
    std::string saves_text;
    uint64_t loads_done = 0;  // the frame in which the splash screen saw its loads finished
    uint64_t run_start = 0;   // the frame in which the run began
    ReplayResult result;     // the record the run set, at the end of the tape's last frame
    engine::FrameTape tape;

    bool operator==(const Replay&) const = default;
};

struct ReplayError {
    std::string message;
    bool unreadable = false;  // the file could not be read at all (the message is the system's reason)
};

// "replay-timer.lkr", "replay-constant_500_2.lkr": one file per record chain, beside saves.ini.
std::string replay_file_name(std::string_view section);
// Whether `section` names a record chain ("timer" or "constant_<n>_<n>").
bool is_record_section(std::string_view section);

std::string format_replay(const Replay& replay);
// Refuses, with one line saying why, a text of another format version, one whose checksum does
// not match (damaged or cut short) and one with absurd values.
// Also refuses, before reading on, counts beyond what the frames can hold.
std::variant<Replay, ReplayError> parse_replay(std::string_view text);
// The same for a file, read in pieces: what it holds in memory follows what it parsed.
std::variant<Replay, ReplayError> read_replay_file(const std::filesystem::path& path);

}  // namespace game
