// SurvivalRamp: at every 15-second tick of the run clock the survival enemies walk faster and come
// more often, along a logarithmic curve that reaches the top pace at ten minutes; each tick shows
// the speed-up notice beside the clock.
#pragma once

namespace game {

class World;

class SurvivalRamp {
public:
    explicit SurvivalRamp(World& world) : world_(world) {}

    // The run clock's timeElapsed.
    void _on_timer_time_elapsed(double totalSeconds);

private:
    World& world_;
};

}  // namespace game
