/*
 * Plays the badge's whole life as one tween, queued when the node becomes ready and ending with
 * the node freeing itself. Scale and position must be set before then, because the pop returns to
 * the scale found there and the rise starts from the position found there.
 */
#include "game/ui/speed_up_notice.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/art/actor_art.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

SpeedUpNotice::SpeedUpNotice(std::string name) : Sprite2D(std::move(name)) {
    // The badge is drawn once and shared by every notice.
    static const std::shared_ptr<const engine::Texture> badge = speed_up_texture();
    set_texture(badge);
}

void SpeedUpNotice::ready() {
    const bool still = reduced_motion(*this);
    const engine::Vec2 placed_scale = scale();
    auto tween = engine::create_tween(*this);
    if (still) {
        // Waits the pop's 0.15 s as well as the 0.7 s hold, so the fade starts after 0.85 s in
        // both modes.
        tween->tween_interval(POP_SECONDS + HOLD_SECONDS);
    } else {
        set_scale(placed_scale * POP_SHARE);
        tween->tween_property(engine::props::scale(this), placed_scale, POP_SECONDS)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
        tween->tween_interval(HOLD_SECONDS);
    }
    tween->set_trans(engine::Trans::Linear);
    if (still) {
        tween->tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    } else {
        tween->tween_property(engine::props::position(this), position() + engine::Vec2{0.0, -RISE}, RISE_SECONDS);
        // Runs beside the rise and ends 0.1 s before it.
        tween->parallel().tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    }
    // The group ends with its longer step, so every move is over here.
    tween->chain().tween_callback([self = engine::Handle<SpeedUpNotice>(this)] {
        if (self) self->queue_free();
    });
}

}  // namespace game
