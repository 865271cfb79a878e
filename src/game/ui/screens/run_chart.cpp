#include "game/ui/screens/run_chart.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.hpp"

namespace game {

namespace {

// A faint panel: the results screen is black, the chart must still show its bounds.
constexpr engine::Color BACKDROP{0.09, 0.09, 0.16, 0.9};
constexpr engine::Color BASELINE{1.0, 1.0, 1.0, 0.35};
constexpr engine::Color SCORE{1.0, 0.839, 0.361, 0.85};  // the records' gold, #FFD65C
constexpr engine::Color ACCURACY{0.55, 0.80, 1.0, 1.0};
constexpr engine::Color MISS{1.0, 0.0, 0.0, 1.0};  // the penalty's red
constexpr double PAD = 6.0;
// The strip under the baseline where misses are ticked.
constexpr double MISS_STRIP = 10.0;
constexpr double DOT = 3.0;

// The sample in force at `time`: the last one taken at or before it.
const RunSample& at(const std::vector<RunSample>& samples, double time) {
    auto after =
        std::upper_bound(samples.begin(), samples.end(), time, [](double t, const RunSample& s) { return t < s.time; });
    return after == samples.begin() ? samples.front() : *std::prev(after);
}

}  // namespace

RunChart::RunChart() : Control("RunChart") {
    set_custom_minimum_size({WIDTH, HEIGHT});
    hide();
}

void RunChart::set_samples(std::vector<RunSample> samples) {
    samples_ = std::move(samples);
    set_visible(!samples_.empty());
}

void RunChart::draw(engine::Canvas& canvas) const {
    if (samples_.empty()) return;
    const engine::Vec2 s = size();
    canvas.draw_rect({{}, s}, BACKDROP);
    const double w = s.x - 2.0 * PAD;
    const double h = s.y - 2.0 * PAD - MISS_STRIP;
    const double base = PAD + h;
    const double end = std::max(samples_.back().time, 1e-6);
    int64_t low = 0, high = 1;
    double worst = 100.0;
    for (const RunSample& p : samples_) {
        low = std::min(low, p.score);
        high = std::max(high, p.score);
        worst = std::min(worst, p.accuracy);
    }
    // Penalties can take the score below 0: the zero line then sits above the chart's floor.
    const double span = static_cast<double>(high - low);
    const double zero = base - h * static_cast<double>(-low) / span;
    // Accuracy from the nearest ten below its lowest, so a run between 90 and 100 % is not flat.
    const double acc_floor = std::clamp(std::floor(worst / 10.0) * 10.0, 0.0, 90.0);
    const int columns = std::max(1, static_cast<int>(w / COLUMN));
    std::vector<engine::CanvasQuad> quads;
    quads.reserve(static_cast<std::size_t>(columns) * 2 + samples_.size() + 2);
    for (int c = 0; c < columns; ++c) {
        const double x = PAD + c * COLUMN;
        const RunSample& p = at(samples_, end * (c + 1) / columns);
        const double y = base - h * static_cast<double>(p.score - low) / span;
        quads.push_back({{{x, std::min(y, zero)}, {COLUMN - 1.0, std::abs(zero - y)}}, SCORE, {}});
        const double ay = base - h * (p.accuracy - acc_floor) / (100.0 - acc_floor);
        quads.push_back({{{x, std::clamp(ay, PAD, base) - DOT / 2.0}, {COLUMN, DOT}}, ACCURACY, {}});
    }
    quads.push_back({{{PAD, zero}, {w, 1.0}}, BASELINE, {}});
    for (const RunSample& p : samples_)
        if (p.misses > 0)
            quads.push_back(
                {{{PAD + w * std::min(p.time / end, 1.0) - 1.0, base + 2.0}, {2.0, MISS_STRIP - 2.0}}, MISS, {}});
    canvas.draw_quads(nullptr, quads);
}

}  // namespace game
