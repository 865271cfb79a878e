// RunClockHooks: the work other parts do inside the run clock's frame and reset. The play field
// installs one; every hook does nothing unless overridden, so a clock works alone too.
#pragma once

#include <string_view>

namespace game {

class RunClock;

class RunClockHooks {
public:
    virtual ~RunClockHooks() = default;
    // Right after the frame's time is added: the in-run mission flag check.
    virtual void current_mission_needs_time_and_acc(RunClock& /*clock*/) {}
    // Whether the plain clock text about to be shown goes gold; may hold the clock gold for the
    // rest of the run (recordBeaten). Asked only while the record is not beaten yet.
    virtual bool timer_is_gold(RunClock& /*clock*/, std::string_view /*plain*/) { return false; }
    // After a plain accuracy text is set: may put the gold tag in front of it.
    virtual void change_acc_color(RunClock& /*clock*/) {}
    // After each tick's event: the scoring service takes the new multiplier.
    virtual void hand_multiplier(double /*multiplier*/) {}
    // In reset_timer: the mission tracker's in-run flag goes back to false.
    virtual void reset_mission_done() {}
};

}  // namespace game
