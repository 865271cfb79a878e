// TutorialHooks: where the guided first runs step into the play field. The tutorial registers
// itself in the play field's TutorialSlot while it runs; every hook does nothing unless overridden.
#pragma once

namespace game {

class Enemy;

class TutorialHooks {
public:
    virtual ~TutorialHooks() = default;
    // At a tick of the run clock while the survival tutorial is due, in place of the normal ramp.
    virtual void tutorial_timer_ramp(double /*totalSeconds*/) {}
    // At an expiry of the spawn interval while the mode's tutorial is due, in place of a spawn.
    virtual void tutorial_timer_mode() {}
    virtual void tutorial_constant_mode() {}
    // After the power-up fired, and after a press hit `enemy`.
    virtual void tutorial_power_up_hook() {}
    virtual void tutorial_hit_hook(Enemy& /*enemy*/) {}
};

}  // namespace game
