// RunClockHooks: the work other parts do inside the run clock's frame and reset. The play field
// installs one; every hook does nothing unless overridden, so a clock works alone too.
#pragma once

namespace game {

class RunClock;

class RunClockHooks {
public:
    virtual ~RunClockHooks() = default;
    // Right after the frame's time is added: the in-run mission flag check.
    virtual void current_mission_needs_time_and_acc(RunClock& /*clock*/) {}
    // After a plain clock text is set: may put the gold tag in front of it.
    virtual void change_timer_color(RunClock& /*clock*/) {}
    // After a plain accuracy text is set: may put the gold tag in front of it.
    virtual void change_acc_color(RunClock& /*clock*/) {}
    // After each tick's event: the scoring service takes the new multiplier.
    virtual void hand_multiplier(double /*multiplier*/) {}
    // In reset_timer: the mission tracker's in-run flag goes back to false.
    virtual void reset_mission_done() {}
};

}  // namespace game
