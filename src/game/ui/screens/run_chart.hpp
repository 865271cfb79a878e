// RunChart: the run just played as a small chart: its score over the run's time as columns, its
// accuracy as a line of dots above them, and a red tick under each moment a press missed.
#pragma once

#include <vector>

#include "engine/ui/control.hpp"
#include "game/global/run_sampler.hpp"

namespace game {

class RunChart : public engine::Control {
public:
    static constexpr double WIDTH = 360.0;
    static constexpr double MIN_WIDTH = 240.0;
    static constexpr double HEIGHT = 110.0;
    // Screen pixels per score column.
    static constexpr double COLUMN = 4.0;

    RunChart();

    void set_samples(std::vector<RunSample> samples);
    const std::vector<RunSample>& samples() const { return samples_; }
    void draw(engine::Canvas& canvas) const override;

private:
    std::vector<RunSample> samples_;
};

}  // namespace game
