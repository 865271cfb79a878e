// StartTimer (template "scenes/ui/startTimer"): the three-second countdown before a run. It shows
// 3, 2, 1, large at the centre of the screen whatever the camera's zoom, then moves onto the run
// clock, shows the clock and the HUD, fades and frees itself.
#pragma once

#include "engine/scene2d/label2d.hpp"

namespace game {

class StartTimer : public engine::Label2D {
public:
    static constexpr double STEP = 1.0;
    static constexpr double FADE = 0.2;
    // The digits' font size in screen pixels.
    static constexpr int SCREEN_FONT_SIZE = 144;

    StartTimer();

    void ready() override;
    // Keeps the digit centred on screen until it moves onto the clock.
    void process(double delta) override;

private:
    void keep_centred();
    void become_clock();

    bool moving_ = false;
};

}  // namespace game
