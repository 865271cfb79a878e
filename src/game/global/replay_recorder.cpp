/*
 * Holds the session's tape together with a snapshot of what the session started from, and joins
 * the two into a replay file when a run becomes a best. The constructor takes the snapshot into
 * start_ and subscribes to the save store's new_best signal. From then on observe() marks frame
 * numbers in start_ and tape() hands out the tape for the next frame. The signal leads to store(),
 * which copies both, checks the limits a reader sets and writes the file.
 */
#include "game/global/replay_recorder.hpp"

#include <algorithm>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/common/locales.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/resume_countdown_setting.hpp"
#include "game/global/save_load.hpp"

namespace game {

ReplayRecorder::ReplayRecorder(const ConfigFileManager& config, SaveLoad& saves, std::filesystem::path folder,
                               uint64_t seed, const engine::SystemInfo& system, std::string locale)
    : folder_(std::move(folder)) {
    // Replays are written under a name per record chain: their temporaries are found by form.
    const int stale = engine::remove_stale_temp_files_in(folder_, [](std::string_view name) {
        // The suffix goes before the test, so that "replay-timer.lkr.bak" is matched just as
        // "replay-timer.lkr" is.
        if (name.ends_with(".bak")) name.remove_suffix(4);
        return name.starts_with("replay-") && name.ends_with(".lkr");
    });
    if (stale > 0)
        engine::print("Repeticiones: se borraron ", stale, " archivos temporales de escrituras interrumpidas");
    start_.seed = seed;
    start_.os_name = system.os_name;
    start_.web = system.web;
    // What the session showed: a language without tables of its own shows the first one's.
    start_.locale = std::string(shown_locale(locale));
    start_.settings_text = with_resume_countdown(config.config().to_text(), resume_countdown_default(system));
    start_.saves_text = saves.saves().to_text();
    // The handler captures this, so the recorder must stay at its address while connected. As the
    // last member declared, connection_ is destroyed first, before the tape and paths that store()
    // uses.
    connection_ =
        saves.new_best.connect([this](const std::string& section, const RunRecord& record) { store(section, record); });
}

engine::FrameTape* ReplayRecorder::tape() {
    if (too_long_) return nullptr;
    if (tape_.frame_count() >= Replay::MAX_FRAMES || tape_.events().size() > Replay::MAX_EVENTS) {
        // Stays set for the rest of the session: with its first frames cleared, a tape begun again
        // could not be played from the start.
        too_long_ = true;
        tape_.clear();
        engine::print("Repeticiones: la sesión es demasiado larga; no se guardan más repeticiones");
        return nullptr;
    }
    return &tape_;
}

void ReplayRecorder::observe(bool loads_done, bool in_run) {
    // The call comes before a frame, so what it sees happened in the last one recorded: with 120
    // frames on the tape the mark is 119. On an empty tape loads_done_ stays false and the mark
    // waits for a later call.
    if (loads_done && !loads_done_ && tape_.frame_count() > 0) {
        start_.loads_done = tape_.frame_count() - 1;
        loads_done_ = true;
    }
    // Taken on the change from not playing to playing, so a later run moves run_start to its own
    // first frame.
    if (in_run && !in_run_ && tape_.frame_count() > 0) start_.run_start = tape_.frame_count() - 1;
    in_run_ = in_run;
}

// Counts stretches of neighbouring events with the same frame number, which relies on the tape
// keeping them in frame order: frames 4, 4, 4, 7 give 3.
std::size_t ReplayRecorder::busiest_frame_events() const {
    std::size_t most = 0, run = 0;
    uint64_t frame = 0;
    for (const engine::FrameTape::Event& e : tape_.events()) {
        run = run > 0 && e.frame == frame ? run + 1 : 1;
        frame = e.frame;
        most = std::max(most, run);
    }
    return most;
}

void ReplayRecorder::store(const std::string& section, const RunRecord& record) {
    if (too_long_ || tape_.frame_count() == 0 || !is_record_section(section)) return;
    Replay replay = start_;
    replay.section = section;
    replay.result = ReplayResult{record.get("time").as_text_or(""), record.get("accuracy").as_text_or(""),
                                 record.get("score").as_int(0), record.get("max_combo").as_int(0)};
    if (busiest_frame_events() > Replay::MAX_EVENTS_PER_FRAME) {
        engine::print("Repeticiones: un cuadro con más de ", Replay::MAX_EVENTS_PER_FRAME,
                      " eventos; no se guarda la repetición de ", section);
        return;
    }
    // The limit grows with the tape: 100 frames allow 3200 events, and from 16384 frames on it
    // stays at 524288.
    if (tape_.events().size() > Replay::max_events(tape_.frame_count())) {
        engine::print(
            "Repeticiones: la sesión tiene más eventos de los que cabe en una repetición; no se guarda la de ",
            section);
        return;
    }
    // A copy, because the session goes on recording into tape_ after this best.
    replay.tape = tape_;
    if (replay.run_start >= replay.tape.frame_count()) replay.run_start = 0;
    const std::filesystem::path path = folder_ / replay_file_name(section);
    std::string error;
    if (!engine::write_file_atomic(path, format_replay(replay), &error)) {
        engine::print("Repeticiones: no se pudo guardar ", path.string(), " (", error, ")");
        return;
    }
    last_written_ = path;
}

}  // namespace game
