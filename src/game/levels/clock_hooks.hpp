// ClockHooks: what the play field's services do inside the run clock: the mission tracker's
// in-run flag, the scoring multiplier, and the gold of the clock and the accuracy while the run
// beats the stored best.
#pragma once

#include "game/common/services.hpp"
#include "game/levels/run_clock_hooks.hpp"
#include "game/ui/record_gold.hpp"

namespace game {

class ClockHooks : public RunClockHooks {
public:
    explicit ClockHooks(Services& services) : services_(services) {}

    void current_mission_needs_time_and_acc(RunClock& clock) override;
    bool timer_is_gold(RunClock& clock, std::string_view plain) override;
    void change_acc_color(RunClock& clock) override;
    void hand_multiplier(double multiplier) override;
    void reset_mission_done() override;

private:
    // The services are read when the clock needs them, so the clock works without them too.
    Services& services_;
    // The clock asks at every frame and the accuracy at every shot.
    GoldContextCache gold_;
};

}  // namespace game
