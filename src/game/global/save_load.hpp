// SaveLoad: owns saves.ini (record chains per mode, tutorial flags, unlocked patterns). Read once
// at start-up; every later read is answered from memory and every change is written through.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"
#include "game/global/kept_records.hpp"
#include "game/global/pattern_catalogue.hpp"
#include "game/global/record_text.hpp"
#include "game/global/stored_file.hpp"

namespace game {

class SaveLoad : public engine::Node {
public:
    static constexpr std::string_view FILE_NAME = "saves.ini";
    // Record texts that could not be read, copied here before anything replaced or dropped them.
    static constexpr std::string_view KEPT_RECORDS_FILE_NAME = "saves.ini.kept-records";
    static constexpr std::size_t MAX_HISTORY_ENTRIES = 100;

    explicit SaveLoad(std::filesystem::path data_dir);

    // Loads saves.ini and converts legacy records, or creates it on first start; writes it back.
    void start();

    const std::filesystem::path& SAVES_FILE_PATH() const { return path_; }
    const engine::ConfigFile& saves() const { return saves_; }

    static const PatternCatalogue& basePatterns() { return base_patterns(); }
    static const PatternCatalogue& extrapatterns() { return extra_patterns(); }

    // A run became the new best of a record chain (its section), after the file was written. Said
    // while the folder's lock is held, so that the replay written for it agrees with saves.ini:
    // listeners must not write either store (the lock would wait for itself).
    engine::Signal<const std::string&, const RunRecord&> new_best;

    // True when the run became the new best (and the file was written): not when another session
    // sharing the folder stored a better one meanwhile.
    bool set_timer_pb(std::string_view time, std::string_view accuracy = DEFAULT_ACCURACY, std::int64_t score = 0,
                      std::int64_t max_combo = 0);
    bool set_constant_pb(std::string_view time, std::int64_t speed, std::int64_t spawn_rate,
                         std::string_view accuracy = DEFAULT_ACCURACY, std::int64_t score = 0,
                         std::int64_t max_combo = 0);

    // {"best": record, "prev": record, "history": [records, oldest first]}; empty without "timer".
    engine::ValueMap get_timer_pbs() const;
    // Section name -> map of the same shape, for every "constant_" section.
    engine::ValueMap get_constant_pbs() const;

    static bool is_default_data(const RunRecord& record);

    bool needs_tutorial(std::string_view mode) const;
    void set_tutorial_completed(std::string_view mode, bool completed = true);
    bool is_tutorial_completed(std::string_view mode) const;
    bool has_any_pb(std::string_view mode) const;

    // Stored whole numbers in unlock order; out-of-range indices stay (the pool skips them).
    std::vector<int> get_unlocked_patterns() const;
    void add_unlocked_pattern(int index);
    void set_unlocked_patterns(const std::vector<int>& indices);

    static const std::string& get_default_data();
    // The empty text is the default record, and so is a text that is no record (said once).
    RunRecord get_data_dict(std::string_view text) const;

    static bool is_better_record(const RunRecord& candidate, const RunRecord& old);
    static bool is_better_accuracy(std::string_view candidate, std::string_view old);
    static bool is_better_time(std::string_view candidate, std::string_view old);
    // "MM:SS" with any whole numbers; anything but exactly two parts gives 9999.
    static std::int64_t parse_time_to_seconds(std::string_view time);
    static bool history_contains(const engine::ValueList& history, const RunRecord& record);

    // Converts legacy record sections, repairs the unlocked list and writes the file if it changed.
    void migrate_old_data();

    static std::string constant_section_name(std::int64_t speed, std::int64_t spawn_rate);

private:
    void set_first_start_contents();
    void load_existing();
    // Commits the store; `then` runs under the folder's lock once it is written.
    void write(const std::function<void()>& then = {});
    void fold_session_changes();
    void add_default_chain(const std::string& section);
    bool append_unlocked(int index);
    bool store_if_better(const std::string& section, const RunRecord& candidate);
    // The record chain's rule, in memory: true when `candidate` became the best of `section`.
    bool chain_if_better(const std::string& section, const RunRecord& candidate);
    RunRecord record_at(std::string_view section, std::string_view key) const;
    engine::ValueList history_at(std::string_view section) const;
    engine::ValueMap chain_of(std::string_view section) const;
    RunRecord read_reported(const engine::Value& stored, std::string_view where) const;
    void report_once(const std::string& what) const;
    void keep_aside(const std::string& where, const engine::Value& stored);

    std::filesystem::path path_;
    StoredFile file_;
    KeptRecords kept_;
    engine::ConfigFile saves_;
    // This session's changes, folded again into the file when another session wrote it meanwhile.
    std::vector<std::pair<std::string, RunRecord>> stored_runs_;
    std::vector<std::string> created_sections_;
    std::vector<std::string> completed_tutorials_;
    std::vector<int> unlocked_;
    // Faults already printed, so per-frame readers say each once.
    mutable std::set<std::string> reported_;
    // needs_tutorial of survival and training as of a revision of the records: asked at every
    // frame of a run, it reads through every training record while the tutorial is pending.
    struct TutorialNeed {
        uint64_t revision = 0;
        bool needs = false;
    };
    mutable std::array<std::optional<TutorialNeed>, 2> tutorial_needs_;
};

}  // namespace game
