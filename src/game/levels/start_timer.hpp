// StartTimer (template "scenes/ui/startTimer"): the three-second countdown before a run. It shows
// 3, 2, 1, then moves onto the run clock, shows the clock and the HUD, fades and frees itself.
#pragma once

#include "engine/scene2d/label2d.hpp"

namespace game {

class StartTimer : public engine::Label2D {
public:
    static constexpr double STEP = 1.0;
    static constexpr double FADE = 0.2;

    StartTimer();

    void ready() override;

private:
    void become_clock();
};

}  // namespace game
