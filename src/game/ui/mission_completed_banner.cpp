#include "game/ui/mission_completed_banner.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/translation.hpp"
#include "game/ui/control_properties.hpp"

namespace game {

MissionCompletedBanner::MissionCompletedBanner(std::string name, std::string mission)
    : RichTextLabel(std::move(name)), mission_(std::move(mission)) {
    set_auto_translate(false);
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_font_size_override(40);
    set_process_mode(engine::ProcessMode::Always);
}

void MissionCompletedBanner::ready() {
    const engine::TranslationServer& tr = tree()->system<engine::TranslationServer>();
    std::string text = "[color=#FFD65C][wave amp=40 freq=4]" + tr.tr("mission_completed") + "[/wave][/color]";
    if (!mission_.empty()) text += "\n" + tr.tr(mission_);
    set_text(text);
    if (auto* screen = dynamic_cast<engine::Control*>(parent()))
        set_size({screen->size().x, combined_minimum_size().y});
    set_position({position().x, 0.0});
    set_opacity(0.0);
    auto tween = engine::create_tween(*this);
    tween->set_trans(engine::Trans::Linear);
    tween->tween_property(engine::props::opacity(this), 1.0, FADE_IN_SECONDS);
    tween->tween_interval(HOLD_SECONDS - FADE_IN_SECONDS);
    tween->tween_property(control_y(this), SLIDE, SLIDE_SECONDS);
    tween->tween_property(engine::props::opacity(this), 0.0, FADE_OUT_SECONDS);
    timer_ = tree()->create_timer(LIFETIME_SECONDS);
    timer_->timeout.connect(*this, [this] { _on_timer_timeout(); });
}

void MissionCompletedBanner::close() {
    engine::Handle<MissionCompletedBanner> self(this);
    auto tween = engine::create_tween(*this);
    tween->tween_property(engine::props::opacity(this), 0.0, CLOSE_SECONDS);
    tween->tween_callback([self] {
        if (self) self->queue_free();
    });
}

}  // namespace game
