/*
 * Moves the player along an ordered mission list, with the unlocked patterns in the store as the
 * progress it reads. load_progress works out the current index from that list,
 * check_mission_completion tests an ended run against that one mission, and complete unlocks its
 * pattern and works the index out again. There is a second way in: update_in_run_flag can raise
 * mission_done during a run, and the next check then completes the mission without looking at the
 * run's final numbers. Until start or load_progress has run, the index is 0 whatever the store
 * holds.
 */
#include "game/global/mission_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/base/console.hpp"

namespace game {
namespace {

const std::string RULE(37, '=');

// Keys outside this list need equality: a mission with speed 800 is not met by a run at 1200.
bool is_minimum(std::string_view key) {
    return key == "time" || key == "accuracy" || key == "score" || key == "combo";
}

// The run's value for a condition key; nothing for a key a run does not have.
std::optional<double> run_value(const RunResult& run, std::string_view key) {
    if (key == "time") return run.time;
    if (key == "accuracy") return run.accuracy;
    if (key == "score") return static_cast<double>(run.score);
    if (key == "combo") return static_cast<double>(run.max_combo);
    if (key == "speed") return static_cast<double>(run.speed);
    if (key == "spawnrate") return static_cast<double>(run.spawnrate);
    return std::nullopt;
}

bool type_passes(std::string_view type, std::string_view mode) {
    if (type.empty() || type == "any") return true;
    if (type == "timer" || type == "constant") return type == mode;
    // A row of a type no run has can never be met.
    return false;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// With the default fallback of 0, a missing key and a required value of 0 look the same to the
// caller.
double MissionEntry::get(std::string_view key, double fallback) const {
    for (const MissionCondition& c : conditions)
        if (c.key == key) return c.value;
    return fallback;
}

std::vector<MissionEntry> MissionManager::default_mission_list() {
    return {
        {0, "mission_01", "constant", {{"time", 30}}, 0},
        {1, "mission_0", "timer", {{"time", 30}, {"accuracy", 100.0}}, 1},
        {2, "mission_1", "constant", {{"time", 45}, {"speed", 800}, {"spawnrate", 3}}, 2},
        {3, "mission_2", "timer", {{"time", 90}, {"accuracy", 90.0}}, 3},
        {4, "mission_3", "constant", {{"time", 60}, {"speed", 1200}, {"spawnrate", 4}}, 4},
        {5, "mission_4", "timer", {{"time", 120}}, 5},
        {6, "mission_5", "any", {{"combo", 200}}, 6},
        {7, "mission_6", "timer", {{"score", 250000}}, 7},
        {8, "mission_7", "constant", {{"time", 60}, {"speed", 1600}, {"spawnrate", 6}}, 8},
        {9, "mission_8", "any", {{"time", 0}, {"combo", 500}}, 9},
    };
}

MissionManager::MissionManager(UnlockStore& store, std::vector<MissionEntry> missions)
    : engine::Node("MissionManager"), mission_list(std::move(missions)), store_(store) {}

void MissionManager::start() {
    load_progress();
}

// Picks the first gap, not the highest unlock: with patterns 0, 1 and 3 unlocked the index becomes
// 2, and completing that mission moves it to 4. With no gap the index equals the list size, which
// get_current_mission turns into null.
void MissionManager::load_progress() {
    const std::vector<int> unlocked = store_.unlocked_patterns();
    for (std::size_t i = 0; i < mission_list.size(); ++i) {
        const MissionEntry& mission = mission_list[i];
        if (contains(unlocked, mission.unlocks)) continue;
        current_mission_index = static_cast<int>(i);
        engine::print("Misión actual: ", current_mission_index, " - ", mission.description);
        change_mission.emit(mission.description);
        return;
    }
    current_mission_index = static_cast<int>(mission_list.size());
    change_mission.emit(std::string(ALL_COMPLETED));
}

const MissionEntry* MissionManager::get_current_mission() const {
    if (current_mission_index < 0 || current_mission_index >= get_total_missions_count()) return nullptr;
    return &mission_list[static_cast<std::size_t>(current_mission_index)];
}

// Counts unlocks anywhere in the list, so it can exceed the current index: patterns 0, 1 and 3
// give 3 while the index is 2.
int MissionManager::get_completed_missions_count() const {
    const std::vector<int> unlocked = store_.unlocked_patterns();
    return static_cast<int>(std::count_if(mission_list.begin(), mission_list.end(),
                                          [&](const MissionEntry& m) { return contains(unlocked, m.unlocks); }));
}

std::optional<TimeAndAccuracy> MissionManager::current_mission_needs_time_and_acc() const {
    const MissionEntry* mission = get_current_mission();
    if (!mission) return std::nullopt;
    const TimeAndAccuracy needed{mission->get("time"), mission->get("accuracy")};
    // In the default list only mission_0 and mission_2 get past this test; the others lack a time
    // or an accuracy.
    if (needed.time == 0.0 || needed.accuracy == 0.0) return std::nullopt;
    return needed;
}

void MissionManager::update_in_run_flag(double elapsed_time, double accuracy) {
    const auto needed = current_mission_needs_time_and_acc();
    if (!needed) return;
    // Both must hold in the same call: for mission_2, 95 s at 91 % sets the flag, and a later fall
    // to 85 % leaves it set.
    if (elapsed_time >= needed->time && accuracy >= needed->accuracy) mission_done = true;
}

bool MissionManager::check_mission_completion(std::string_view mode, double time, double accuracy, int64_t score,
                                              int64_t combo, int speed, int spawnrate) {
    return check_mission_completion(RunResult{std::string(mode), time, accuracy, score, combo, speed, spawnrate});
}

bool MissionManager::check_mission_completion(const RunResult& run) {
    const MissionEntry* mission = get_current_mission();
    if (mission_done) {
        if (!mission) {
            // Nothing left to complete: a stale flag must not outlive the ladder.
            mission_done = false;
            return false;
        }
        complete(*mission);
        return true;
    }
    if (!mission || !meets(*mission, run)) return false;
    complete(*mission);
    return true;
}

bool MissionManager::meets(const MissionEntry& mission, const RunResult& run) const {
    if (!type_passes(mission.type, run.mode)) return false;
    for (const MissionCondition& condition : mission.conditions) {
        // The mode was already settled by type_passes, and run_value has no entry for this key, so
        // without the skip the mission would fail.
        if (condition.key == "mode") continue;
        const std::optional<double> current = run_value(run, condition.key);
        if (!current) {
            engine::print("Advertencia: condición '", condition.key, "' no tiene valor correspondiente");
            return false;
        }
        // Written so that a value that is not a number never meets a condition.
        if (is_minimum(condition.key)) {
            if (!(*current >= condition.value)) return false;
        } else if (!(*current == condition.value)) {
            return false;
        }
    }
    return true;
}

void MissionManager::complete(const MissionEntry& mission) {
    // Copied first: load_progress moves the current mission on.
    const std::string description = mission.description;
    const int unlocks = mission.unlocks;
    // Must come before load_progress, which reads the store again and would otherwise find this
    // same mission still current.
    store_.unlock_pattern(unlocks);
    engine::print("¡Misión completada! Patrón ", unlocks, " desbloqueado");
    load_progress();
    engine::print(RULE);
    engine::print("¡MISIÓN COMPLETADA!");
    engine::print(description);
    engine::print("Nuevo patrón desbloqueado");
    engine::print(RULE);
    // Set before the signal so that a handler can read which mission was completed; change_mission
    // has already gone out by then.
    last_completed = description;
    mission_completed.emit();
    mission_done = false;
}

}  // namespace game
