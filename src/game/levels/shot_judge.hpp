// ShotJudge: judges at most one lane press a frame against the current target, the oldest enemy
// not answered yet, and says what it found: a hit (the target is answered) or a miss. It keeps the
// run's judged presses, hits and accuracy; what a hit or a miss leads to is its listeners' affair.
#pragma once

#include "engine/core/signal.hpp"

namespace game {

class World;
class Enemy;

class ShotJudge {
public:
    explicit ShotJudge(World& world) : world_(world) {}

    // Judges at most one lane press of this frame against the current target.
    void _process_input();
    // The oldest enemy not answered yet: the first child of Enemies still tagged "targets".
    Enemy* find_closest_enemy() const;

    int shots() const { return shots_; }
    int hits() const { return hits_; }
    double accuracy() const { return accuracy_; }
    // A new run, a restart or leaving a paused run: nothing judged yet.
    void reset_counts() {
        shots_ = 0;
        hits_ = 0;
    }

    // A judged press hit `target` (already untagged), with the run's accuracy after it.
    engine::Signal<Enemy&, double> hit;
    // A judged press missed, with the run's accuracy after it.
    engine::Signal<double> missed;

private:
    World& world_;
    int shots_ = 0;
    int hits_ = 0;
    double accuracy_ = 0.0;
};

}  // namespace game
