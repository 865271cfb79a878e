#include "game/ui/resume_countdown.hpp"

#include <string>

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/global/reduced_motion.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

namespace {

// Lighter than the pause screen's: the field is what the player looks at again.
constexpr engine::Color DIM{0.02, 0.02, 0.06, 0.35};
// Each digit fades to this by the end of its step, so the count reads as running.
constexpr double FADED = 0.35;

}  // namespace

ResumeCountdown::ResumeCountdown() : Control("ResumeCountdown") {
    dim_ = emplace_child<engine::ColorRect>("Dim", DIM);
    digit_ = emplace_child<engine::Label>("Digit");
    digit_->set_auto_translate(false);
    digit_->set_theme_type_variation("TitleLabel");
    digit_->set_font_size_override(FONT_SIZE);
    digit_->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    hide();
}

void ResumeCountdown::start(engine::Vec2 visible) {
    stop();
    set_position({0.0, 0.0});
    set_size(visible);
    dim_->set_size(visible);
    show();
    show_digit(DIGITS);
    steps_ = engine::create_tween(*this);
    for (int n = DIGITS - 1; n >= 1; --n) {
        steps_->tween_interval(STEP);
        steps_->tween_callback([this, n] { show_digit(n); });
    }
    steps_->tween_interval(STEP);
    steps_->tween_callback([this] {
        hide();
        finished.emit();
    });
}

void ResumeCountdown::stop() {
    if (steps_) steps_->kill();
    steps_.reset();
    hide();
}

void ResumeCountdown::show_digit(int n) {
    digit_->set_text(std::to_string(n));
    place_centred(*digit_, size() / 2.0);
    digit_->set_opacity(1.0);
    if (reduced_motion(*this)) return;
    auto fade = engine::create_tween(*digit_);
    fade->tween_property(engine::props::opacity(digit_.get()), FADED, STEP);
}

}  // namespace game
