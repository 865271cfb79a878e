#include "game/ui/speed_up_notice.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/art/actor_art.hpp"

namespace game {

SpeedUpNotice::SpeedUpNotice(std::string name) : Sprite2D(std::move(name)) {
    // The badge is drawn once and shared by every notice.
    static const std::shared_ptr<const engine::Texture> badge = speed_up_texture();
    set_texture(badge);
}

void SpeedUpNotice::ready() {
    auto tween = engine::create_tween(*this);
    tween->set_trans(engine::Trans::Linear);
    tween->tween_property(engine::props::position(this), position() + engine::Vec2{0.0, -RISE}, RISE_SECONDS);
    tween->parallel().tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    // The group ends with its longer step, so both moves are over here.
    tween->chain().tween_callback([self = engine::Handle<SpeedUpNotice>(this)] {
        if (self) self->queue_free();
    });
}

}  // namespace game
