// A one-shot wait owned by the tree: "after N seconds" without a node of its own.
#pragma once

#include "engine/core/signal.hpp"

namespace engine {

// Sums of frame deltas drift; a wait this close to its end counts as done.
inline constexpr double TIME_EPSILON = 1e-9;

class SceneTreeTimer {
public:
    SceneTreeTimer(double seconds, bool process_always, bool ignore_time_scale)
        : time_left_(seconds), process_always_(process_always), ignore_time_scale_(ignore_time_scale) {}

    double time_left() const { return time_left_; }
    void set_time_left(double t) { time_left_ = t; }
    bool process_always() const { return process_always_; }
    bool ignore_time_scale() const { return ignore_time_scale_; }
    bool finished() const { return finished_; }
    // Stops the wait without firing it.
    void cancel() { finished_ = true; }

    Signal<> timeout;

    // Advances the wait; fires `timeout` once when it runs out.
    void tick(double delta) {
        if (finished_) return;
        time_left_ -= delta;
        if (time_left_ <= TIME_EPSILON) {
            time_left_ = 0.0;
            finished_ = true;
            timeout.emit();
        }
    }

private:
    double time_left_;
    bool process_always_;
    bool ignore_time_scale_;
    bool finished_ = false;
};

}  // namespace engine
