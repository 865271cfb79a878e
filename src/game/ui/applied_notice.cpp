/*
 * Shows a text on its parent, moves it up while it fades out, then queues its own removal. All of
 * this happens in ready(): the text comes first, then size and position, then a tween that starts
 * from that position, and last a timer that leads to the same removal.
 */
#include "game/ui/applied_notice.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/ui/control_properties.hpp"

namespace game {

AppliedNotice::AppliedNotice(std::string name) : Label(std::move(name)) {
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_theme_type_variation("HeaderLabel");
    set_process_mode(engine::ProcessMode::Always);
}

void AppliedNotice::ready() {
    set_text(textToUse);
    // Across the lower part of the screen it is given, unless its creator placed it.
    if (position() == engine::Vec2{} && parent())
        if (auto* screen = dynamic_cast<engine::Control*>(parent())) {
            set_size({screen->size().x, combined_minimum_size().y});
            set_position({0.0, screen->size().y * 0.78});
        }
    engine::Handle<AppliedNotice> self(this);
    auto tween = engine::create_tween(*this);
    tween->set_parallel(true);
    // position() is read after the placing above: in a parent 600 high the label starts at 468 and
    // rises to 418.
    tween->tween_property(control_y(this), position().y - RISE, RISE_SECONDS);
    tween->tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    tween->chain().tween_callback([self] {
        if (self) self->queue_free();
    });
    timer_ = tree()->create_timer(LIFETIME_SECONDS);
    timer_->timeout.connect(*this, [self] {
        if (self) self->queue_free();
    });
}

}  // namespace game
