// RunClock: the run clock of the play field, a label that, while switched on, counts game time,
// shows it as minutes and seconds, and every 15 seconds of run time raises the score multiplier
// and announces the tick. It stops with the game when it is paused. It lives in the world but
// keeps itself at the top centre of the screen at one size on screen, whatever the camera's zoom.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/anchor.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/label2d.hpp"
#include "game/levels/run_clock_hooks.hpp"

namespace game {

class RunClock : public engine::Label2D {
public:
    static constexpr double BASE_INTERVAL = 15.0;
    static constexpr std::string_view GOLD_TAG = "[color=#FFD65C]";
    static constexpr std::string_view START_ACCURACY = "100.00%";
    // Where and how large the clock stands on screen: its top centre, and its text's font size in
    // screen pixels (the accuracy below it is smaller).
    static constexpr double SCREEN_TOP = 12.0;
    static constexpr int SCREEN_FONT_SIZE = 46;
    static constexpr int ACCURACY_FONT_SIZE = 28;
    static constexpr double ACCURACY_GAP = 4.0;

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
    // The same text written into `out`, without allocating.
    using TimeText = std::array<char, 48>;
    static std::string_view format_time_into(double seconds, TimeText& out);
    // Whether `current` ("%02d:%02d") is strictly later than `best`; unreadable parts count as 0.
    static bool is_current_time_greater(std::string_view best, std::string_view current);
    // The multiplier step of a tick at `seconds` of run time.
    static double multiplier_increment(double seconds);

    // The other parts' work inside the clock; without hooks none is done. Not owned.
    void set_hooks(RunClockHooks& hooks) { hooks_ = &hooks; }
    // The scoring service's update_accuracy: the accuracy label shows `acc` as "%.2f%%", then
    // change_acc_color marks it gold when the run beats the stored accuracy.
    void show_accuracy(double acc);
    // After the plain accuracy text is written.
    void change_acc_color() { hooks_->change_acc_color(*this); }
    // Places and scales the clock against the current camera (done every frame).
    void keep_on_screen();
    // The length of one screen pixel in the clock's parent, as of the last placement.
    double screen_pixel() const { return screen_pixel_; }

    void enter_tree() override;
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

private:
    bool processing_ = false;
    double screen_pixel_ = 1.0;
    RunClockHooks no_hooks_;
    RunClockHooks* hooks_ = &no_hooks_;
};

}  // namespace game
