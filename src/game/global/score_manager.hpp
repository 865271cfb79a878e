// ScoreManager: the numbers of the current run (score, combo, highest combo, accuracy, score
// multiplier), what one kill is worth, and the events that keep the HUD in step with them.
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

    void calculate_max_combo();
    // What a wrong press costs now: PENALTY_FACTOR kills at the current combo, accuracy and multiplier.
    int64_t miss_penalty() const { return PENALTY_FACTOR * calculate_score_popup(combo, acc, timerMultiplier); }
    // A wrong press: the display counts `penalty` down, the score loses it (no lower bound), the
    // run's highest combo takes in the combo that breaks, and the combo goes back to 0.
    void apply_miss(int64_t penalty);
    void emit_update_score(int64_t score_num) { update_score.emit(score_num); }
    void emit_update_combo() { update_combo.emit(); }
    void emit_reset_data() { reset_data.emit(); }
    int64_t get_score() const { return score; }
    int64_t get_max_combo() const { return maxCombo; }
    // Run start, restart and the end of a tutorial.
    void reset_all();

    // Whole numbers are 64-bit: the multiplier has no ceiling, so long runs outgrow 32 bits.
    int64_t score = 0;
    int64_t combo = 0;
    int64_t maxCombo = 0;
    double acc = 100.0;
    double timerMultiplier = 1.0;

    // A whole number was added to the score (negative for a penalty).
    engine::Signal<int64_t> update_score;
    engine::Signal<> update_combo;
    engine::Signal<> reset_data;
};

}  // namespace game
