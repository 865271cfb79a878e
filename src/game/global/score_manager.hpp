// ScoreManager: the numbers of the current run (score, combo, highest combo, accuracy, score
// multiplier) and the one owner of their rules: what a kill adds, what a wrong press costs, what a
// judged press does to the accuracy, and the reset of a run. The others report what happened and
// read the numbers; the HUD keeps in step through the events.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

// The range a kill's points are limited to, for the points and for their colour tier.
struct ScoreBounds {
    double lower = 40.0;
    double upper = 200.0;
};

// What one kill scored: its points and the colour tier they show in.
struct KillScore {
    int64_t points = 0;
    std::string_view color;
};

// The run's numbers all at once, as a run shown without being played has them.
struct RunNumbers {
    int64_t score = 0;
    int64_t combo = 0;
    int64_t maxCombo = 0;
    double acc = 100.0;
    double timerMultiplier = 1.0;
};

class ScoreManager : public engine::Node {
public:
    static constexpr std::string_view GOLD = "[color=#FFD65C]";
    static constexpr std::string_view SILVER = "[color=#C0C0C0]";
    static constexpr std::string_view BRONZE = "[color=#CD7F32]";
    // A wrong press costs this many kills at the current combo, accuracy and multiplier.
    static constexpr int PENALTY_FACTOR = 5;

    ScoreManager();

    // Start-up: the numbers start at their run-start values; nothing to load.
    void start() {}

    // Points of one kill: a whole multiple of 50, at least 50.
    static int64_t calculate_score_popup(int64_t combo, double accuracy, double multiplier);
    // The bounds calculate_score_popup limits to, for the same accuracy and multiplier.
    static ScoreBounds score_bounds(double accuracy, double multiplier);
    // Gold, silver or bronze tag by where `points` falls between the bounds.
    static std::string_view get_score_color(int64_t points, double lower, double upper);

    // --- the rules, each changing the numbers in the order the game fixes
    // An enemy was killed: the combo rises by one, the highest combo takes it in, the kill's
    // points (at the raised combo) go onto the score; update_combo, then update_score.
    KillScore apply_kill();
    // A judged press hit: the run's accuracy becomes `accuracy`; update_accuracy.
    void apply_hit(double accuracy);
    // A judged press missed: the penalty is taken at the numbers as they stand (penalized), the
    // display counts it down (update_score), the score loses it (no lower bound), the highest
    // combo takes in the combo that breaks, the combo goes back to 0 (update_combo); then the
    // accuracy becomes `accuracy` (update_accuracy). Returns the penalty.
    int64_t apply_miss(double accuracy);
    // The run clock's multiplier after a tick.
    void take_multiplier(double multiplier) { timerMultiplier_ = multiplier; }
    // Run start, restart and the end of a tutorial: the start values; reset_data.
    void reset_all();
    // The numbers of a run that is shown without being played (the gallery's arena mid-run).
    void load_numbers(const RunNumbers& numbers);

    // --- the numbers
    int64_t score() const { return score_; }
    int64_t combo() const { return combo_; }
    int64_t maxCombo() const { return maxCombo_; }
    double acc() const { return acc_; }
    double timerMultiplier() const { return timerMultiplier_; }
    RunNumbers numbers() const { return {score_, combo_, maxCombo_, acc_, timerMultiplier_}; }
    int64_t get_score() const { return score_; }
    int64_t get_max_combo() const { return maxCombo_; }
    // What a wrong press costs now: PENALTY_FACTOR kills at the current combo, accuracy and multiplier.
    int64_t miss_penalty() const { return PENALTY_FACTOR * calculate_score_popup(combo_, acc_, timerMultiplier_); }

    // A whole number was added to the score (negative for a penalty).
    engine::Signal<int64_t> update_score;
    engine::Signal<> update_combo;
    engine::Signal<> reset_data;
    // A wrong press is about to cost this many points (before the score changes).
    engine::Signal<int64_t> penalized;
    // A judged press set the run's accuracy (percent).
    engine::Signal<double> update_accuracy;

private:
    void calculate_max_combo();

    // Whole numbers are 64-bit: the multiplier has no ceiling, so long runs outgrow 32 bits.
    int64_t score_ = 0;
    int64_t combo_ = 0;
    int64_t maxCombo_ = 0;
    double acc_ = 100.0;
    double timerMultiplier_ = 1.0;
};

}  // namespace game
