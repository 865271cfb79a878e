/*
 * Keeps a speed and a spawn rate in step between a slider and a text field each, and clamps them
 * before they are saved. Values are loaded from the config at construction. A drag copies slider
 * to field every frame, while typing moves the slider silently, and the dragging and editing flags
 * decide which side leads. Leaving a field or storing settles its text to a number within the
 * limits.
 */
#include "game/ui/training_settings.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "game/global/config_file_manager.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

namespace {

constexpr double ROW_WIDTH = 340.0;

engine::LineEdit* add_field(engine::Node& parent, std::string name) {
    auto* f = parent.emplace_child<engine::LineEdit>(std::move(name));
    f->max_length = 6;
    f->set_custom_minimum_size({ROW_WIDTH, 44.0});
    return f;
}

engine::HSlider* add_slider(engine::Node& parent, std::string name, double lo, double hi, double step) {
    auto* s = parent.emplace_child<engine::HSlider>(std::move(name));
    s->set_range(lo, hi);
    s->set_step(step);
    s->set_custom_minimum_size({ROW_WIDTH, 36.0});
    return s;
}

// Rounds instead of truncating, so a slider value a hair under 700 still reads as 700.
std::int64_t slider_number(const engine::HSlider& s) {
    return static_cast<std::int64_t>(std::llround(s.value()));
}

}  // namespace

TrainingSettings::TrainingSettings(Services& services) : VBoxContainer("Training"), services_(services) {
    set_separation(8.0);
    add_text(*this, "SpeedLabel", "constant_speed");
    // The unit and the range the field takes, so a typed number is never a guess.
    add_text(*this, "SpeedRange", "constant_speed_range", "MutedLabel");
    speed_slider_ = add_slider(*this, "SpeedSlider", 400.0, 2000.0, 100.0);
    speed_ = add_field(*this, "Speed");
    add_space(*this, "SpeedSpace", 6.0);
    add_text(*this, "SpawnrateLabel", "constant_spawnrate");
    add_text(*this, "SpawnrateRange", "constant_spawnrate_range", "MutedLabel");
    spawn_slider_ = add_slider(*this, "SpawnSlider", 1.0, 10.0, 1.0);
    spawnrate_ = add_field(*this, "Spawnrate");
    add_space(*this, "ApplySpace", 6.0);
    apply_ = add_menu_button(*this, "Apply", "constant_apply");

    speed_slider_->drag_started.connect(this, &TrainingSettings::_on_speed_slider_drag_started);
    speed_slider_->drag_ended.connect(this, &TrainingSettings::_on_speed_slider_drag_ended);
    spawn_slider_->drag_started.connect(this, &TrainingSettings::_on_spawn_slider_drag_started);
    spawn_slider_->drag_ended.connect(this, &TrainingSettings::_on_spawn_slider_drag_ended);
    // Keyboard steps on a focused slider move it without a drag; its field follows at once.
    speed_slider_->value_changed.connect(*this, [this](double) {
        // During a drag process does the copying instead, and it spares a field that is being
        // edited.
        if (!dragging_) show(*speed_, *speed_slider_, slider_number(*speed_slider_));
    });
    spawn_slider_->value_changed.connect(*this, [this](double) {
        if (!dragging_) show(*spawnrate_, *spawn_slider_, slider_number(*spawn_slider_));
    });
    speed_->text_changed.connect(this, &TrainingSettings::_on_speed_text_changed);
    spawnrate_->text_changed.connect(this, &TrainingSettings::_on_spawnrate_text_changed);
    speed_->focus_entered.connect(this, &TrainingSettings::_on_speed_focus_entered);
    speed_->focus_exited.connect(this, &TrainingSettings::_on_speed_focus_exited);
    spawnrate_->focus_entered.connect(this, &TrainingSettings::_on_spawnrate_focus_entered);
    spawnrate_->focus_exited.connect(this, &TrainingSettings::_on_spawnrate_focus_exited);
    apply_->pressed.connect(this, &TrainingSettings::_on_apply_pressed);
    // Comes last because it writes to the fields and sliders created above.
    load_values();
}

// Collects the digits and skips everything else; a minus counts only before the first digit. So
// "12a3" gives 123, "-5" gives -5, "5-3" gives 53, "1.5" gives 15, and text without digits gives
// 0. Callers clamp the result. Once n reaches 1,000,000,000 further digits are dropped, so it
// never exceeds 9,999,999,999.
std::int64_t TrainingSettings::read_number(std::string_view text) {
    std::int64_t n = 0;
    bool negative = false;
    bool any = false;
    for (char c : text) {
        if (c == '-' && !any) negative = true;
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        any = true;
        // Far beyond any clamp; stopping here keeps a long paste from overflowing.
        if (n < 1'000'000'000) n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

void TrainingSettings::load_values() {
    if (!services_.config) return;
    const engine::ValueMap stored = services_.config->load_enemy_settings();
    // Stored numbers are clamped too, since the config may hold one outside the limits; 500 and 2
    // are the fallbacks.
    show(*speed_, *speed_slider_, std::clamp(stored.get("speed").as_int(500), SPEED_MIN, SPEED_MAX));
    show(*spawnrate_, *spawn_slider_, std::clamp(stored.get("spawnrate").as_int(2), SPAWNRATE_MIN, SPAWNRATE_MAX));
}

// Settles both fields before checking for a config, so the player sees the corrected numbers even
// when nothing can be saved.
void TrainingSettings::store() {
    const std::int64_t speed = settle(*speed_, *speed_slider_, SPEED_MIN, SPEED_MAX);
    const std::int64_t rate = settle(*spawnrate_, *spawn_slider_, SPAWNRATE_MIN, SPAWNRATE_MAX);
    if (!services_.config) return;
    services_.config->save_enemy_settings("speed", engine::Value(static_cast<long long>(speed)));
    services_.config->save_enemy_settings("spawnrate", engine::Value(static_cast<long long>(rate)));
}

void TrainingSettings::show(engine::LineEdit& field, engine::HSlider& slider, std::int64_t value) {
    field.set_text(std::to_string(value));
    // Set without a signal, otherwise the value_changed handler would write the slider's number
    // back over the field.
    slider.set_value_no_signal(static_cast<double>(value));
}

// The field's text is the source, not the slider, so a typed number within the limits is returned
// as typed even if it falls between slider steps.
std::int64_t TrainingSettings::settle(engine::LineEdit& field, engine::HSlider& slider, std::int64_t lo,
                                      std::int64_t hi) {
    const std::int64_t v = std::clamp(read_number(field.text()), lo, hi);
    show(field, slider, v);
    return v;
}

void TrainingSettings::sync_fields() {
    // A field being edited is left alone, so a drag does not overwrite what is being typed.
    if (!is_speed_editing) speed_->set_text(std::to_string(slider_number(*speed_slider_)));
    if (!is_spawnrate_editing) spawnrate_->set_text(std::to_string(slider_number(*spawn_slider_)));
}

void TrainingSettings::process(double) {
    if (dragging_) sync_fields();
}

void TrainingSettings::_on_speed_slider_drag_ended(bool changed) {
    // Stops the copying in process; the line below then writes the final position, which may have
    // changed since the last frame. Unlike sync_fields, it does so even while the field is being
    // edited.
    dragging_ = false;
    if (changed) speed_->set_text(std::to_string(slider_number(*speed_slider_)));
}

void TrainingSettings::_on_spawn_slider_drag_ended(bool changed) {
    dragging_ = false;
    if (changed) spawnrate_->set_text(std::to_string(slider_number(*spawn_slider_)));
}

void TrainingSettings::_on_speed_text_changed(const std::string& text) {
    // Reacts to typing only, not to text set by code. Just the slider gets the clamped number:
    // correcting the field here would replace the "1" of "1200" before the rest is typed.
    if (is_speed_editing)
        speed_slider_->set_value_no_signal(static_cast<double>(std::clamp(read_number(text), SPEED_MIN, SPEED_MAX)));
}

void TrainingSettings::_on_spawnrate_text_changed(const std::string& text) {
    if (is_spawnrate_editing)
        spawn_slider_->set_value_no_signal(
            static_cast<double>(std::clamp(read_number(text), SPAWNRATE_MIN, SPAWNRATE_MAX)));
}

void TrainingSettings::_on_speed_focus_exited() {
    // Cleared before settling, so the text that settle writes is not taken for typing.
    is_speed_editing = false;
    settle(*speed_, *speed_slider_, SPEED_MIN, SPEED_MAX);
}

void TrainingSettings::_on_spawnrate_focus_exited() {
    is_spawnrate_editing = false;
    // A field left empty reads as 0 and is then clamped like any other number.
    settle(*spawnrate_, *spawn_slider_, SPAWNRATE_MIN, SPAWNRATE_MAX);
}

}  // namespace game
