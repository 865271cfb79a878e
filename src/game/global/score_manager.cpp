/*
 * Turns kills, hits and misses into the run's score, combo and accuracy, and tells listeners
 * through signals. The static functions hold the arithmetic and depend only on their arguments;
 * the apply functions feed them the current numbers, store the results and emit. Order matters
 * there: a kill is priced after the combo rises, a miss before the combo falls.
 */
#include "game/global/score_manager.hpp"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr double BASE_POINTS = 80.0;
constexpr double LOWER_POINTS = 40.0;
constexpr double UPPER_POINTS = 200.0;
constexpr double UPPER_POINTS_ACCURATE = 250.0;
constexpr double BONUS_ACCURACY = 90.0;
constexpr double HIGH_ACCURACY = 97.0;
constexpr double STEP = 50.0;
constexpr int64_t MIN_POINTS = 50;

// A multiplier that is not a finite positive number would turn every kill into garbage; the
// run's start value stands in for it.
double usable_multiplier(double multiplier) {
    // Infinity and NaN fail the finite test, so they become 1.0 just as zero and negative values
    // do.
    return std::isfinite(multiplier) && multiplier > 0.0 ? multiplier : 1.0;
}

}  // namespace

ScoreManager::ScoreManager() : engine::Node("ScoreManager") {}

ScoreBounds ScoreManager::score_bounds(double accuracy, double multiplier) {
    const double m = usable_multiplier(multiplier);
    return {LOWER_POINTS * m, (accuracy > HIGH_ACCURACY ? UPPER_POINTS_ACCURATE : UPPER_POINTS) * m};
}

int64_t ScoreManager::calculate_score_popup(int64_t combo, double accuracy, double multiplier) {
    const double m = usable_multiplier(multiplier);
    const double base = BASE_POINTS * m;
    // The logarithm makes the factor grow ever more slowly: 1 at combo 0, 2 at combo 7, 3 at combo
    // 63. Negative combos count as 0, which keeps the logarithm defined.
    const double combo_factor = 1.0 + std::log(static_cast<double>(std::max<int64_t>(combo, 0)) + 1.0) / std::log(8.0);
    const double bonus = accuracy > BONUS_ACCURACY ? 1.0 + (accuracy - BONUS_ACCURACY) / 200.0 : 1.0;
    const ScoreBounds bounds = score_bounds(accuracy, m);
    // With combo 7, accuracy 100 and multiplier 1, 80 * 2 * 1.05 gives 168, inside 40 to 250, and
    // rounds to 150.
    const double limited = std::clamp(base * combo_factor * bonus, bounds.lower, bounds.upper);
    // std::round takes halves away from zero: 125 becomes 150.
    const double rounded = std::round(limited / STEP) * STEP;
    // Held inside the 64-bit range for absurd multipliers.
    constexpr double LIMIT = 9.0e18;
    const int64_t points = static_cast<int64_t>(std::min(rounded, LIMIT));
    // Rounding can reach 0: multiplier 0.25 at combo 0 gives 20, which rounds to 0 and is raised
    // to 50 here.
    return std::max(points, MIN_POINTS);
}

std::string_view ScoreManager::get_score_color(int64_t points, double lower, double upper) {
    double share = 0.0;
    // With bounds 40 and 200, 150 points give 110 / 160, about 0.69, hence silver. Bounds that
    // coincide leave the share at 0, hence bronze.
    if (upper > lower) share = (static_cast<double>(points) - lower) / (upper - lower);
    if (share >= 0.8) return GOLD;
    if (share >= 0.5) return SILVER;
    return BRONZE;
}

KillScore ScoreManager::apply_kill() {
    combo_ += 1;
    calculate_max_combo();
    const int64_t points = calculate_score_popup(combo_, acc_, timerMultiplier_);
    score_ += points;
    const ScoreBounds bounds = score_bounds(acc_, timerMultiplier_);
    const KillScore kill{points, get_score_color(points, bounds.lower, bounds.upper)};
    update_combo.emit();
    update_score.emit(points);
    return kill;
}

void ScoreManager::apply_hit(double accuracy) {
    acc_ = accuracy;
    update_accuracy.emit(acc_);
}

int64_t ScoreManager::apply_miss(double accuracy) {
    // Must be read before the combo and accuracy change below, since the price is worked out from
    // both.
    const int64_t penalty = miss_penalty();
    penalized.emit(penalty);
    update_score.emit(-penalty);
    score_ -= penalty;
    calculate_max_combo();
    combo_ = 0;
    update_combo.emit();
    acc_ = accuracy;
    update_accuracy.emit(acc_);
    return penalty;
}

void ScoreManager::calculate_max_combo() {
    if (combo_ > maxCombo_) maxCombo_ = combo_;
}

void ScoreManager::reset_all() {
    score_ = 0;
    combo_ = 0;
    maxCombo_ = 0;
    acc_ = 100.0;
    timerMultiplier_ = 1.0;
    reset_data.emit();
}

// Emits no signal, so whoever displays the numbers has to read them afterwards.
void ScoreManager::load_numbers(const RunNumbers& numbers) {
    score_ = numbers.score;
    combo_ = numbers.combo;
    maxCombo_ = numbers.maxCombo;
    acc_ = numbers.acc;
    timerMultiplier_ = numbers.timerMultiplier;
}

}  // namespace game
