/*
 * Shows a hint label that fades in and later changes its text as the run goes on. The frame step
 * adds up time and starts a swap at two marks; a swap is a tween that fades the label out,
 * replaces, resizes and recentres the text, then fades it back in. The system is settled at
 * construction, while the mode is read again whenever a text is chosen. The box drawn behind takes
 * its place, size and opacity from the label.
 */
#include "game/ui/tutorial_hint.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/theme.hpp"
#include "game/global/global.hpp"

namespace game {

namespace {

// The second text can start only while the timer is between 15 and 16, both included. A frame that
// jumps from 14.9 to 16.1 passes it by, whereas the 30-second text has no upper limit and still
// comes after a late frame.
constexpr double WINDOW_15_START = 15.0;
constexpr double WINDOW_15_END = 16.0;
constexpr double MARK_30 = 30.0;
// Room between the text and the edge of its box.
constexpr double BOX_PADDING = 14.0;

}  // namespace

// Android is tested before the web flag, so it counts as Phone either way. Other systems off the
// web count as Desktop, whatever their name, and the rest stay Other.
TutorialHint::TutorialHint(const Services& services) : Panel("Tutorial"), services_(services) {
    if (services.system.os_name == "Android")
        system_ = System::Phone;
    else if (!services.system.web)
        system_ = System::Desktop;
    auto* text = emplace_child<engine::Label>("Label");
    text->set_text(std::string(TEMPLATE_TEXT));
    text->set_theme_type_variation("HintLabel");
    label_ = text;
}

// Without a global object the hint falls back to the Survival texts.
bool TutorialHint::survival() const {
    return !services_.global || services_.global->mode == RunMode::Timer;
}

// Empty only in Survival on System::Other; ready() then leaves the template text in place.
std::string TutorialHint::entry_text() const {
    if (!survival()) return "training_tutorial_label1";
    switch (system_) {
        case System::Desktop:
            return "survival_tutorial_label1_pc";
        case System::Phone:
            return "survival_tutorial_label1_phone";
        case System::Other:
            break;
    }
    return "";
}

std::string TutorialHint::text_at_15() const {
    return survival() ? "survival_tutorial_label2" : "training_tutorial_label2";
}

std::string TutorialHint::text_at_30() const {
    if (!survival()) return "training_tutorial_label3";
    switch (system_) {
        case System::Desktop:
            return "survival_tutorial_label3_pc";
        case System::Phone:
            return "survival_tutorial_label3";
        case System::Other:
            break;
    }
    return "";
}

// The text must be final before it is measured, and measured before it is centred, since size and
// position both come from its minimum size.
void TutorialHint::ready() {
    engine::Label& text = *label_;
    text.set_opacity(0.0);
    text.set_autowrap(false);
    text.set_horizontal_alignment(engine::HorizontalAlignment::Center);
    text.set_vertical_alignment(engine::VerticalAlignment::Center);
    if (std::string first = entry_text(); !first.empty()) text.set_text(std::move(first));
    force_size_calculation();
    center_label();
    engine::create_tween(*this)->tween_property(engine::props::opacity(&text), 1.0, FADE_SECONDS);
}

void TutorialHint::process(double delta) {
    timer += delta;
    if (timer >= WINDOW_15_START && timer <= WINDOW_15_END && !message_shown_15) {
        // Set before the fade starts, so the following frames inside the window don't start it
        // again.
        message_shown_15 = true;
        change_text_with_fade(text_at_15());
    } else if (timer >= MARK_30 && !message_shown_30) {
        message_shown_30 = true;
        if (std::string last = text_at_30(); !last.empty()) change_text_with_fade(std::move(last));
    }
}

// The three steps run in turn: 0.5 s out, the swap, 0.5 s in. Swapping at opacity 0 hides the jump
// in size and position.
void TutorialHint::change_text_with_fade(std::string new_text) {
    engine::Label* text = label_.get();
    auto fade = engine::create_tween(*this);
    fade->tween_property(engine::props::opacity(text), 0.0, FADE_SECONDS);
    fade->tween_callback([this, new_text = std::move(new_text)] {
        label_->set_text(new_text);
        force_size_calculation();
        center_label();
    });
    fade->tween_property(engine::props::opacity(text), 1.0, FADE_SECONDS);
}

void TutorialHint::force_size_calculation() {
    label_->set_size({0.0, 0.0});
    label_->set_size(label_->combined_minimum_size());
}

// In a 1152 x 648 view a 400 x 40 text lands at x = (1152 - 400) / 2 = 376 and y = (648 - 40) / 2
// + 100 = 404. The same view size is assumed when there is no tree.
void TutorialHint::center_label() {
    const engine::Vec2 visible =
        tree() ? tree()->system<engine::Viewport>().visible_size() : engine::Vec2{1152.0, 648.0};
    const engine::Vec2 min = label_->combined_minimum_size();
    label_->set_position({(visible.x - min.x) / 2.0, (visible.y - min.y) / 2.0 + BELOW_CENTRE});
}

void TutorialHint::fade_out_and_free() {
    auto fade = engine::create_tween(*this);
    // Fades the whole panel, not just the label as the text swaps do.
    fade->tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    fade->tween_callback([this] { queue_free(); });
}

// A box behind the text, so the hint reads over the arena; it fades with the text.
void TutorialHint::draw(engine::Canvas& canvas) const {
    const engine::Label* text = label_.get();
    if (!text) return;
    // A local copy, so scaling its alpha doesn't alter the theme or build up from frame to frame.
    engine::StyleBox box = theme_style("panel");
    box.background.a *= text->opacity();
    box.border.a *= text->opacity();
    const engine::Vec2 pad{BOX_PADDING, BOX_PADDING};
    box.draw(canvas, {text->position() - pad, text->size() + pad * 2.0});
}

}  // namespace game
