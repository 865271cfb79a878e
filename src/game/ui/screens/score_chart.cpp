/*
 * Draws a list of scores as bars scaled to the highest one. Setting the scores replaces the list
 * and hides the chart when it is empty; drawing only reads that list.
 */
#include "game/ui/screens/score_chart.hpp"

#include <algorithm>

#include "engine/render/canvas.hpp"

namespace game {

namespace {

constexpr engine::Color BACKDROP{0.0, 0.0, 0.0, 0.28};
constexpr engine::Color BASELINE{1.0, 1.0, 1.0, 0.35};
constexpr engine::Color BAR{0.62, 0.70, 0.86, 0.85};
constexpr engine::Color NEWEST{1.0, 0.839, 0.361, 1.0};  // the lists' gold, #FFD65C
constexpr double PAD = 6.0;
constexpr double GAP = 3.0;
constexpr double MAX_BAR = 28.0;
// A score of 0 still shows as a sliver, so every stored best is visible.
constexpr double MIN_BAR_HEIGHT = 2.0;

}  // namespace

ScoreChart::ScoreChart() : Control("Chart") {
    set_custom_minimum_size({WIDTH, HEIGHT});
}

void ScoreChart::set_scores(std::vector<int64_t> scores) {
    scores_ = std::move(scores);
    set_visible(!scores_.empty());
}

void ScoreChart::draw(engine::Canvas& canvas) const {
    if (scores_.empty()) return;
    const engine::Vec2 s = size();
    canvas.draw_rect({{}, s}, BACKDROP);
    const double inner_w = s.x - 2.0 * PAD;
    const double inner_h = s.y - 2.0 * PAD;
    const double n = static_cast<double>(scores_.size());
    // At an inner width of 318, 5 scores would give 61.2 and are capped at 28, 50 give 3.42, and
    // 100 are held at 1.
    const double bar_w = std::min(MAX_BAR, std::max(1.0, (inner_w - GAP * (n - 1.0)) / n));
    // Squeezes the bars when they no longer fit with full gaps: 100 bars of width 1 step by 317 /
    // 99, about 3.2, so the last ends at the inner edge. A single bar needs no step and would
    // divide by zero.
    const double step = scores_.size() > 1 ? std::min(bar_w + GAP, (inner_w - bar_w) / (n - 1.0)) : 0.0;
    // At least 1, so a list of zeros does not divide by zero.
    const int64_t top = std::max<int64_t>(1, *std::max_element(scores_.begin(), scores_.end()));
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        // A negative score counts as 0 and gets the minimum sliver.
        const double share = static_cast<double>(std::max<int64_t>(0, scores_[i])) / static_cast<double>(top);
        const double h = std::max(MIN_BAR_HEIGHT, share * inner_h);
        const double x = PAD + step * static_cast<double>(i);
        canvas.draw_rect({{x, PAD + inner_h - h}, {bar_w, h}}, i + 1 == scores_.size() ? NEWEST : BAR);
    }
    canvas.draw_rect({{PAD, PAD + inner_h}, {inner_w, 1.0}}, BASELINE);
}

}  // namespace game
