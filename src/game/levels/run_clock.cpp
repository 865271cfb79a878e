#include "game/levels/run_clock.hpp"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace game {

RunClock::RunClock(std::string name) : Label2D(std::move(name), "00:00") {
    // The clock belongs to the play field: paused time is not run time.
    set_process_mode(engine::ProcessMode::Pausable);
}

void RunClock::ready() {
    accuracy = get_node_as<engine::Label2D>("Accuracy");
}

void RunClock::reset_timer() {
    elapsedTime = 0.0;
    lastEmissionTime = 0.0;
    baseInterval = BASE_INTERVAL;
    timerMultiplier = 1.0;
    set_text("00:00");
    if (!accuracy) accuracy = get_node_as<engine::Label2D>("Accuracy");
    if (accuracy) accuracy->set_text(std::string(START_ACCURACY));
    recordBeaten = false;
    if (reset_mission_done) reset_mission_done();
}

bool RunClock::should_emit_signal() const {
    return elapsedTime - lastEmissionTime >= baseInterval;
}

std::string RunClock::format_time(double seconds) {
    // Whole seconds; absurd values show as zero rather than wrapping around.
    const double whole = std::isfinite(seconds) && seconds > 0.0 && seconds < 9.0e15 ? std::floor(seconds) : 0.0;
    const auto total = static_cast<int64_t>(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, total / 60, total % 60);
    return text;
}

double RunClock::multiplier_increment(double seconds) {
    return 0.5 + 0.05 * (seconds / 60.0);
}

void RunClock::process(double delta) {
    if (!processing_) return;
    if (std::isfinite(delta) && delta > 0.0) elapsedTime += delta;
    if (current_mission_needs_time_and_acc) current_mission_needs_time_and_acc(*this);

    if (recordBeaten) {
        set_text(std::string(GOLD_TAG) + format_time(elapsedTime));
    } else {
        set_text(format_time(elapsedTime));
        if (change_timer_color) change_timer_color(*this);
    }

    // One tick at most, however long the frame; the next is due a full interval after this one.
    if (!should_emit_signal()) return;
    timerMultiplier += multiplier_increment(elapsedTime);
    const engine::Handle<RunClock> self(this);
    timeElapsed.emit(elapsedTime);
    if (!self) return;
    if (hand_multiplier) hand_multiplier(timerMultiplier);
    lastEmissionTime = elapsedTime;
}

}  // namespace game
