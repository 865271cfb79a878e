#include "game/levels/clock_hooks.hpp"

#include "game/global/mission_manager.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/run_clock.hpp"

namespace game {

void ClockHooks::current_mission_needs_time_and_acc(RunClock& clock) {
    // The run's accuracy as scoring holds it: reset to 100 at every run start.
    if (services_.missions && services_.score)
        services_.missions->update_in_run_flag(clock.elapsedTime, services_.score->acc());
}

bool ClockHooks::timer_is_gold(RunClock& clock, std::string_view plain) {
    const GoldContext& context = gold_.get(services_);
    if (!time_is_gold(context, plain)) return false;
    // Beating the survival best holds for the rest of the run; in training it is asked anew.
    if (context.survival) clock.recordBeaten = true;
    return true;
}

void ClockHooks::change_acc_color(RunClock& clock) {
    engine::Label2D* accuracy = clock.accuracy.get();
    if (!accuracy || !accuracy_is_gold(gold_.get(services_), accuracy->text())) return;
    accuracy->set_text(std::string(RunClock::GOLD_TAG) + accuracy->text());
}

void ClockHooks::hand_multiplier(double multiplier) {
    if (services_.score) services_.score->take_multiplier(multiplier);
}

void ClockHooks::reset_mission_done() {
    if (services_.missions) services_.missions->mission_done = false;
}

}  // namespace game
