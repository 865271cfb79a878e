// ResumeCountdown: 3, 2, 1 over the frozen field after Resume, while the run is still paused; at
// the end it says so (`finished`) and the menu lifts the pause. Stopping it drops the count.
#pragma once

#include <memory>

#include "engine/anim/tween.hpp"
#include "engine/core/signal.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"

namespace game {

class ResumeCountdown : public engine::Control {
public:
    // Shorter than a run's start: the player only looked away.
    static constexpr double STEP = 0.75;
    static constexpr int DIGITS = 3;
    static constexpr int FONT_SIZE = 144;

    ResumeCountdown();

    engine::Signal<> finished;

    void start(engine::Vec2 visible);
    void stop();
    bool counting() const { return visible(); }
    engine::Label* digit() const { return digit_.get(); }

private:
    void show_digit(int n);

    engine::Handle<engine::ColorRect> dim_;
    engine::Handle<engine::Label> digit_;
    std::shared_ptr<engine::Tween> steps_;
};

}  // namespace game
