#include "game/global/run_sampler.hpp"

#include "game/global/score_manager.hpp"

namespace game {

void RunSampler::bind(ScoreManager& score, std::function<double()> now) {
    score_ = &score;
    now_ = std::move(now);
    on_score_ = score.update_score.connect([this](int64_t) { note(false); });
    on_accuracy_ = score.update_accuracy.connect([this](double) { note(false); });
    // Before the score falls: the miss lands on the point the penalty then updates.
    on_penalty_ = score.penalized.connect([this](int64_t) { note(true); });
    on_reset_ = score.reset_data.connect([this] { reset(); });
    samples_.reserve(CAPACITY);
}

void RunSampler::reset() {
    samples_.assign(1, RunSample{});
    spacing_ = FIRST_SPACING;
}

void RunSampler::note(bool miss) {
    if (!score_) return;
    const RunSample now{now_ ? now_() : 0.0, score_->score(), score_->acc(), miss ? 1 : 0};
    RunSample& last = samples_.back();
    // The run's start keeps its own point, so the chart always begins at 0 points.
    if (samples_.size() > 1 && now.time - last.time < spacing_) {
        last.score = now.score;
        last.accuracy = now.accuracy;
        last.misses += now.misses;
        return;
    }
    if (samples_.size() == CAPACITY) merge_pairs();
    samples_.push_back(now);
}

// Each pair after the start becomes its later point, carrying both points' misses.
void RunSampler::merge_pairs() {
    std::size_t out = 1;
    for (std::size_t i = 1; i < samples_.size(); i += 2, ++out) {
        RunSample merged = i + 1 < samples_.size() ? samples_[i + 1] : samples_[i];
        if (i + 1 < samples_.size()) merged.misses += samples_[i].misses;
        samples_[out] = merged;
    }
    samples_.resize(out);
    spacing_ *= 2.0;
}

const std::vector<RunSample>& RunSampler::finish() {
    if (score_) {
        const RunSample end{now_ ? now_() : 0.0, score_->score(), score_->acc(), 0};
        if (samples_.size() == CAPACITY) merge_pairs();
        if (end.time > samples_.back().time || samples_.size() == 1)
            samples_.push_back(end);
        else
            samples_.back().time = end.time;
    }
    return samples_;
}

}  // namespace game
