// StartTimer (template "scenes/ui/startTimer"): the three-second countdown before a run. It shows
// 3, 2, 1, large at the centre of the screen whatever the camera's zoom, then moves onto the run
// clock, shows the clock and the HUD, fades and frees itself.
#pragma once

#include "engine/core/anchor.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/label2d.hpp"

namespace game {

class StartTimer : public engine::Label2D {
public:
    static constexpr double STEP = 1.0;
    static constexpr double FADE = 0.2;
    // The digits' font size in screen pixels.
    static constexpr int SCREEN_FONT_SIZE = 144;

    StartTimer();

    // The run clock it moves onto and the HUD it shows with it; without them it only counts and fades.
    void set_targets(engine::Label2D& clock, engine::CanvasLayer& hud) {
        clock_ = &clock;
        hud_ = &hud;
    }

    void ready() override;
    // Keeps the digit centred on screen until it moves onto the clock.
    void process(double delta) override;

private:
    void keep_centred();
    void become_clock();

    bool moving_ = false;
    engine::Handle<engine::Label2D> clock_;
    engine::Handle<engine::CanvasLayer> hud_;
};

}  // namespace game
