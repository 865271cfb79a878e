// Timer: a node that counts down and fires `timeout`, once or repeatedly. It counts in game time
// and follows its process mode, so a pausable timer stops while the tree is paused.
#pragma once

#include "engine/core/node.hpp"
#include "engine/core/scene_tree_timer.hpp"

namespace engine {

class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

    double wait_time = 1.0;
    bool one_shot = false;
    bool autostart = false;
    // Counts real time, ignoring the time scale.
    bool ignore_time_scale = false;

    void start(double seconds = -1.0);
    void stop() { time_left_ = 0.0; running_ = false; }
    bool is_stopped() const { return !running_; }
    double time_left() const { return time_left_; }

    Signal<> timeout;

    void ready() override {
        if (autostart) start();
    }
    void process(double delta) override;

private:
    double time_left_ = 0.0;
    bool running_ = false;
};

}  // namespace engine
