/*
 * Counts the run's time, shows it at the top centre of the screen and raises the scoring
 * multiplier at intervals. Each frame process() places the labels, adds the time, tells the
 * mission hook, updates the text and then, when an interval has passed, emits timeElapsed and
 * hands over the multiplier. keep_on_screen() cancels the view's zoom so both labels keep their
 * size in screen pixels. The hooks are called without a null check, so they must be set before
 * reset_timer() or a running process().
 */
#include "game/levels/run_clock.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/levels/screen_fit.hpp"
#include "game/ui/record_gold.hpp"

namespace game {

RunClock::RunClock(std::string name) : Label2D(std::move(name), "00:00") {
    // The clock belongs to the play field: paused time is not run time.
    set_process_mode(engine::ProcessMode::Pausable);
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    // The gold tag put before the time is markup and would otherwise show as text.
    set_markup_enabled(true);
    set_outline_color({0.05, 0.04, 0.12, 0.9});
}

void RunClock::enter_tree() {
    Label2D::enter_tree();
    keep_on_screen();
}

void RunClock::ready() {
    accuracy = get_node_as<engine::Label2D>("Accuracy");
    keep_on_screen();
}

void RunClock::keep_on_screen() {
    const std::optional<ScreenFit> fit = screen_fit_of(*this);
    if (!fit) return;
    const double zoom = fit->zoom;
    screen_pixel_ = 1.0 / zoom;
    const int font = world_font_size(SCREEN_FONT_SIZE, zoom);
    set_font_size(font);
    // The scale makes up for the font being a whole number: for a wanted 40 pixels at zoom 1.5 and
    // a font of 27, it is 40 / 40.5, so font, scale and zoom multiply back to 40.
    const double scale = SCREEN_FONT_SIZE / (font * zoom);
    set_scale({scale, scale});
    // In the clock's own space one screen pixel is `unit` long.
    const double unit = static_cast<double>(font) / SCREEN_FONT_SIZE;
    set_outline_size(static_cast<int>(std::lround(3.0 * unit)));
    const engine::Vec2 top_centre{tree()->system<engine::Viewport>().visible_size().x / 2.0, SCREEN_TOP};
    // The wanted point is in screen space, so it goes through the inverse transform to become a
    // position for the clock.
    set_position(fit->to_screen.affine_inverse().xform(top_centre));
    if (!accuracy) accuracy = get_node_as<engine::Label2D>("Accuracy");
    if (engine::Label2D* acc = accuracy.get()) {
        const int acc_size = world_font_size(ACCURACY_FONT_SIZE, 1.0 / unit);
        acc->set_font_size(acc_size);
        // The accuracy label inherits the clock's scale, so its size is worked out in the clock's
        // space, where `unit` stands for one screen pixel.
        const double acc_scale = ACCURACY_FONT_SIZE * unit / acc_size;
        acc->set_scale({acc_scale, acc_scale});
        acc->set_horizontal_alignment(engine::HorizontalAlignment::Center);
        acc->set_markup_enabled(true);
        acc->set_outline_color(outline_color());
        acc->set_outline_size(static_cast<int>(std::lround(3.0 * unit / acc_scale)));
        acc->set_position({0.0, size().y + ACCURACY_GAP * unit});
    }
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
    hooks_->reset_mission_done();
}

void RunClock::show_accuracy(double acc) {
    if (!accuracy) accuracy = get_node_as<engine::Label2D>("Accuracy");
    if (engine::Label2D* label = accuracy.get()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f%%", acc);
        label->set_text(text);
    }
    // The label was just given plain text, because ClockHooks::change_acc_color() puts the gold
    // tag before whatever it holds.
    change_acc_color();
}

bool RunClock::should_emit_signal() const {
    return elapsedTime - lastEmissionTime >= baseInterval;
}

std::string_view RunClock::format_time_into(double seconds, TimeText& out) {
    // Whole seconds; absurd values show as zero rather than wrapping around.
    const double whole = std::isfinite(seconds) && seconds > 0.0 && seconds < 9.0e15 ? std::floor(seconds) : 0.0;
    const auto total = static_cast<int64_t>(whole);
    char* at = out.data();
    char* const end = out.data() + out.size();
    // "%02d" by hand: the clock is written at every frame.
    const auto two_digits = [&](int64_t value) {
        if (value < 10) *at++ = '0';
        at = std::to_chars(at, end, value).ptr;
    };
    // Minutes are not split into hours: 3725 seconds give 62:05.
    two_digits(total / 60);
    *at++ = ':';
    two_digits(total % 60);
    // The view points into `out`, which must outlive it.
    return {out.data(), static_cast<std::size_t>(at - out.data())};
}

std::string RunClock::format_time(double seconds) {
    TimeText text;
    return std::string(format_time_into(seconds, text));
}

bool RunClock::is_current_time_greater(std::string_view best, std::string_view current) {
    // Compared as seconds because text order fails once minutes reach three digits: "100:00" sorts
    // before "99:59".
    return clock_seconds(current) > clock_seconds(best);
}

double RunClock::multiplier_increment(double seconds) {
    // The step grows with the run: 0.55 at one minute, 0.6 at two.
    return 0.5 + 0.05 * (seconds / 60.0);
}

void RunClock::process(double delta) {
    keep_on_screen();
    // A stopped clock is still kept in place, but its time and text stand still.
    if (!processing_) return;
    // A negative or non-finite delta is dropped; one NaN added here would spoil the total for the
    // rest of the run.
    if (std::isfinite(delta) && delta > 0.0) elapsedTime += delta;
    hooks_->current_mission_needs_time_and_acc(*this);

    TimeText time;
    const std::string_view plain = format_time_into(elapsedTime, time);
    // Once recordBeaten is set the hook is no longer asked, and the clock stays gold until
    // reset_timer().
    const bool gold = recordBeaten || hooks_->timer_is_gold(*this, plain);
    // The text changes once a second: in the other frames nothing is built or laid out again.
    const std::string_view shown = text();
    const bool same = gold ? shown.starts_with(GOLD_TAG) && shown.substr(GOLD_TAG.size()) == plain : shown == plain;
    if (!same) {
        // Written beside the tag in place: the text changes every second of a run.
        std::array<char, GOLD_TAG.size() + std::tuple_size_v<TimeText>> tagged;
        std::copy(GOLD_TAG.begin(), GOLD_TAG.end(), tagged.begin());
        std::copy(plain.begin(), plain.end(), tagged.begin() + GOLD_TAG.size());
        set_text(gold ? std::string_view(tagged.data(), GOLD_TAG.size() + plain.size()) : plain);
    }

    // One tick at most, however long the frame; the next is due a full interval after this one.
    if (!should_emit_signal()) return;
    timerMultiplier += multiplier_increment(elapsedTime);
    const engine::Handle<RunClock> self(this);
    timeElapsed.emit(elapsedTime);
    // A listener may have freed the clock during the emit, and then no member may be touched. If
    // it reset the clock instead, the lines below use the reset values.
    if (!self) return;
    hooks_->hand_multiplier(timerMultiplier);
    lastEmissionTime = elapsedTime;
}

}  // namespace game
