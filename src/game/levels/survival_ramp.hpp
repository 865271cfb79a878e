// SurvivalRamp: at every 15-second tick of the run clock the survival enemies walk faster and come
// more often, along a logarithmic curve that reaches the top pace at ten minutes; each tick shows
// the speed-up notice beside the clock.
#pragma once

#include "engine/core/anchor.hpp"
#include "engine/scene2d/node2d.hpp"

namespace game {

class ResourceCache;
class RunClock;
class TutorialSlot;
class Global;
struct Services;

class SurvivalRamp {
public:
    SurvivalRamp(Services& services, Global& global, ResourceCache& templates, TutorialSlot& tutorials)
        : services_(services), global_(global), templates_(templates), tutorials_(tutorials) {}

    // The notice goes into `field` beside `clock`; the enemies walking in `enemies` take the new speed.
    void set_field(engine::Node2D& field, engine::Node2D& enemies, const RunClock& clock) {
        field_ = &field;
        enemies_ = &enemies;
        clock_ = &clock;
    }

    // The run clock's timeElapsed.
    void _on_timer_time_elapsed(double totalSeconds);

private:
    Services& services_;
    Global& global_;
    ResourceCache& templates_;
    TutorialSlot& tutorials_;
    engine::Handle<engine::Node2D> field_;
    engine::Handle<engine::Node2D> enemies_;
    const RunClock* clock_ = nullptr;
};

}  // namespace game
