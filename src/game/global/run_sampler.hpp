// RunSampler: the run's score and accuracy over its time, with the misses, for the results chart.
// It listens to the score manager's events, so a point is taken only when a number changes; memory
// stays bounded however long the run: once full, neighbouring points merge in pairs and later
// points lie at least twice as far apart. Nothing of it reaches the console or the stored files.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

class ScoreManager;

struct RunSample {
    double time = 0.0;  // seconds of run time
    int64_t score = 0;
    double accuracy = 100.0;  // percent
    int misses = 0;           // wrong presses since the point before
};

class RunSampler {
public:
    static constexpr std::size_t CAPACITY = 256;
    // Points closer than this to the last one fold into it, until merging widens the spacing.
    static constexpr double FIRST_SPACING = 0.25;

    // `now` gives the run clock's time.
    void bind(ScoreManager& score, std::function<double()> now);

    // The points so far, the run's start first.
    const std::vector<RunSample>& samples() const { return samples_; }
    // The run ends now: a last point at its end, and the points.
    const std::vector<RunSample>& finish();
    // A new run starts from 0 points at full accuracy.
    void reset();

private:
    // The numbers changed now; `miss` when by a wrong press.
    void note(bool miss);
    void merge_pairs();

    ScoreManager* score_ = nullptr;
    std::function<double()> now_;
    std::vector<RunSample> samples_{RunSample{}};
    double spacing_ = FIRST_SPACING;
    engine::ScopedConnection on_score_;
    engine::ScopedConnection on_accuracy_;
    engine::ScopedConnection on_penalty_;
    engine::ScopedConnection on_reset_;
};

}  // namespace game
