#include "game/projectiles/bullet.hpp"

#include <cmath>
#include <string>

#include "engine/core/timer.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "game/art/actor_art.hpp"
#include "game/common/collision_layers.hpp"

namespace game {

namespace {

// The visible bolt is 96x40 world pixels; the hit box is a little tighter than the glow.
constexpr engine::Vec2 HIT_BOX{80.0, 28.0};

}  // namespace

Bullet::Bullet(std::shared_ptr<const engine::Texture> texture) : Area2D("Bullet") {
    set_collision_layer(BULLET_LAYER);
    set_collision_mask(ENEMY_LAYER);
    add_shape(engine::RectShape{HIT_BOX, {}});

    auto* sprite = emplace_child<engine::Sprite2D>("Sprite2D");
    sprite->set_texture(std::move(texture));
    sprite->set_scale({BULLET_SCALE, BULLET_SCALE});

    auto* lifetime = emplace_child<engine::Timer>("Lifetime");
    lifetime->wait_time = LIFETIME;
    lifetime->one_shot = true;
    lifetime->autostart = true;
    lifetime->timeout.connect(this, &Bullet::_on_lifetime_timeout);

    area_entered.connect(this, &Bullet::_on_area_entered);
}

void Bullet::ready() {
    // Face the point one unit ahead, whatever rotation the shooter gave.
    set_rotation(direction.angle());
}

void Bullet::physics_process(double delta) {
    speed += acceleration * delta;
    translate(direction * (speed * delta));
}

void Bullet::_on_area_entered(engine::Area2D* area) {
    // Two enemies reached in the same step: only the first one is hit.
    if (!area || is_queued_for_deletion() || !area->is_in_group("enemies")) return;
    auto* enemy = dynamic_cast<Shootable*>(area);
    if (!enemy) return;
    kill.emit();
    enemy->die(bullet_shot_direction(direction));
    queue_free();
}

void Bullet::_on_lifetime_timeout() { queue_free(); }

double bullet_shot_direction(engine::Vec2 direction) {
    if (std::abs(direction.y) > Bullet::STEEP_SHOT) return direction.y > 0.0 ? 0.5 : -0.5;
    return 0.0;
}

engine::TemplatePtr load_bullet_template() {
    std::shared_ptr<const engine::Texture> texture = bullet_texture();
    return std::make_shared<const engine::Template>(std::string(Bullet::SCENE),
                                                    [texture] { return std::make_unique<Bullet>(texture); });
}

}  // namespace game
