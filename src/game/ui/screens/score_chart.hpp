// ScoreChart: a small bar chart of a list's stored bests, oldest on the left, the newest (the
// standing best) in gold. Nothing to chart draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/control.hpp"

namespace game {

class ScoreChart : public engine::Control {
public:
    static constexpr double WIDTH = 330.0;
    static constexpr double HEIGHT = 64.0;

    ScoreChart();

    void set_scores(std::vector<int64_t> scores);
    const std::vector<int64_t>& scores() const { return scores_; }
    void draw(engine::Canvas& canvas) const override;

private:
    std::vector<int64_t> scores_;
};

}  // namespace game
