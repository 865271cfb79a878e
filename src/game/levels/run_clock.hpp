// RunClock: the run clock of the play field, a label that, while switched on, counts game time,
// shows it as minutes and seconds, and every 15 seconds of run time raises the score multiplier
// and announces the tick. It stops with the game when it is paused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/anchor.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/label2d.hpp"

namespace game {

class RunClock : public engine::Label2D {
public:
    static constexpr double BASE_INTERVAL = 15.0;
    static constexpr std::string_view GOLD_TAG = "[color=#FFD65C]";
    static constexpr std::string_view START_ACCURACY = "100.00%";

    explicit RunClock(std::string name = "Timer");

    // The per-frame work runs only while switched on; the clock is created switched off.
    void set_process(bool on) { processing_ = on; }
    bool is_processing() const { return processing_; }

    // Back to the start of a run; leaves the clock running or stopped as it was.
    void reset_timer();
    // A tick is due: at least baseInterval since the last one.
    bool should_emit_signal() const;

    // "%02d:%02d" of whole minutes and seconds; minutes are not limited to two digits.
    static std::string format_time(double seconds);
    // The multiplier step of a tick at `seconds` of run time.
    static double multiplier_increment(double seconds);

    void ready() override;
    void process(double delta) override;

    // --- fields
    double elapsedTime = 0.0;
    double baseInterval = BASE_INTERVAL;
    double lastEmissionTime = 0.0;
    double timerMultiplier = 1.0;
    bool recordBeaten = false;
    engine::Handle<engine::Label2D> accuracy;

    // Every 15 seconds of run time, with the run time at the tick.
    engine::Signal<double> timeElapsed;

    // Work of other parts inside the clock's frame and reset; each may be left empty.
    // Right after the frame's time is added: the in-run mission flag check.
    std::function<void(RunClock&)> current_mission_needs_time_and_acc;
    // After a plain clock text is set: may put the gold tag in front of it.
    std::function<void(RunClock&)> change_timer_color;
    // After each tick's event: the scoring service takes the new multiplier.
    std::function<void(double)> hand_multiplier;
    // In reset_timer: the mission tracker's in-run flag goes back to false.
    std::function<void()> reset_mission_done;

private:
    bool processing_ = false;
};

}  // namespace game
