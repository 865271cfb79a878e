// MissionManager: the ladder of ten missions. The current mission is the first one whose pattern
// is not unlocked yet; a run that meets it unlocks that pattern and the next mission becomes
// current. Time-and-accuracy missions are also watched during the run (the in-run flag).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

// Where the unlocked pattern list lives (the record store).
struct UnlockStore {
    virtual ~UnlockStore() = default;
    virtual std::vector<int> unlocked_patterns() const = 0;
    virtual void unlock_pattern(int index) = 0;
};

// One condition of a mission: "time", "accuracy", "score" and "combo" are minimums, every other
// key must match exactly.
struct MissionCondition {
    std::string key;
    double value = 0.0;
};

struct MissionEntry {
    int id = 0;
    std::string description;  // text key
    std::string type;         // "timer", "constant", "any" (empty counts as "any")
    std::vector<MissionCondition> conditions;  // tested in this order
    int unlocks = 0;

    // The required value of `key`, or `fallback` when the row does not have it.
    double get(std::string_view key, double fallback = 0.0) const;
};

// The numbers of an ended run that a mission can ask for.
struct RunResult {
    std::string mode;       // "timer" or "constant"
    double time = 0.0;      // run time in seconds
    double accuracy = 0.0;  // final accuracy in percent
    int64_t score = 0;
    int64_t max_combo = 0;
    int speed = 0;      // training only
    int spawnrate = 0;  // training only
};

// What a time-and-accuracy mission asks for at one moment of the run.
struct TimeAndAccuracy {
    double time = 0.0;
    double accuracy = 0.0;
};

class MissionManager : public engine::Node {
public:
    static constexpr std::string_view ALL_COMPLETED = "all_mission_completed";

    // The ten rows, in ladder order.
    static std::vector<MissionEntry> default_mission_list();

    explicit MissionManager(UnlockStore& store, std::vector<MissionEntry> missions = default_mission_list());

    // Start-up: the current mission is announced before any screen exists.
    void start();

    void load_progress();
    // Null when every mission is complete.
    const MissionEntry* get_current_mission() const;
    int get_completed_missions_count() const;
    int get_total_missions_count() const { return static_cast<int>(mission_list.size()); }

    // The current mission's time and accuracy when it asks for both (non-zero); otherwise nothing.
    std::optional<TimeAndAccuracy> current_mission_needs_time_and_acc() const;
    // Run clock, every frame after adding the frame's time: sets the in-run flag once the current
    // time-and-accuracy mission is met at this moment. Never clears it.
    void update_in_run_flag(double elapsed_time, double accuracy);

    // Evaluates the ended run against the current mission; true when it was completed now.
    bool check_mission_completion(const RunResult& run);
    bool check_mission_completion(std::string_view mode, double time, double accuracy, int64_t score = 0,
                                  int64_t combo = 0, int speed = 0, int spawnrate = 0);

    const std::vector<MissionEntry> mission_list;
    int current_mission_index = 0;
    // The in-run mission flag; the run clock's reset clears it.
    bool mission_done = false;
    // The text key of the mission completed last (empty before any): what its banner names.
    std::string last_completed;

    // The current mission's text key, or "all_mission_completed".
    engine::Signal<std::string> change_mission;
    engine::Signal<> mission_completed;

private:
    bool meets(const MissionEntry& mission, const RunResult& run) const;
    void complete(const MissionEntry& mission);

    UnlockStore& store_;
};

}  // namespace game
