#include "game/global/replay_recorder.hpp"

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/save_load.hpp"

namespace game {

ReplayRecorder::ReplayRecorder(const ConfigFileManager& config, SaveLoad& saves, std::filesystem::path folder,
                               uint64_t seed, const engine::SystemInfo& system, std::string locale)
    : folder_(std::move(folder)) {
    start_.seed = seed;
    start_.os_name = system.os_name;
    start_.web = system.web;
    start_.locale = std::move(locale);
    start_.settings_text = config.config().to_text();
    start_.saves_text = saves.saves().to_text();
    connection_ =
        saves.new_best.connect([this](const std::string& section, const RunRecord& record) { store(section, record); });
}

engine::FrameTape* ReplayRecorder::tape() {
    if (too_long_) return nullptr;
    if (tape_.frame_count() >= Replay::MAX_FRAMES) {
        too_long_ = true;
        tape_.clear();
        engine::print("Repeticiones: la sesión es demasiado larga; no se guardan más repeticiones");
        return nullptr;
    }
    return &tape_;
}

void ReplayRecorder::observe(bool loads_done, bool in_run) {
    if (loads_done && !loads_done_ && tape_.frame_count() > 0) {
        start_.loads_done = tape_.frame_count() - 1;
        loads_done_ = true;
    }
    if (in_run && !in_run_ && tape_.frame_count() > 0) start_.run_start = tape_.frame_count() - 1;
    in_run_ = in_run;
}

void ReplayRecorder::store(const std::string& section, const RunRecord& record) {
    if (too_long_ || tape_.frame_count() == 0 || !is_record_section(section)) return;
    Replay replay = start_;
    replay.section = section;
    replay.result = ReplayResult{record.get("time").as_text_or(""), record.get("accuracy").as_text_or(""),
                                 record.get("score").as_int(0), record.get("max_combo").as_int(0)};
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
