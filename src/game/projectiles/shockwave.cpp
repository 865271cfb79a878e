#include "game/projectiles/shockwave.hpp"

#include <string>

#include "engine/core/scene_tree_timer.hpp"
#include "game/art/actor_art.hpp"
#include "game/common/collision_layers.hpp"
#include "game/common/shootable.hpp"

namespace game {

Shockwave::Shockwave(ShockwaveLooks looks) : Area2D("Shockwave") {
    set_collision_layer(SHOCKWAVE_LAYER);
    set_collision_mask(ENEMY_LAYER);
    add_shape(engine::CircleShape{START_RADIUS, {}});

    auto* ring = emplace_child<engine::Sprite2D>("Ring");
    ring->set_texture(std::move(looks.ring));
    ring_ = ring;

    // Sparks thrown outward with the ring front.
    auto* particles = emplace_child<engine::Particles2D>("Particles");
    particles->set_emitting(false);
    particles->set_one_shot(true);
    particles->set_amount(64);
    particles->set_lifetime(1.2);
    particles->set_explosiveness(1.0);
    particles->set_emission_shape(engine::EmissionShape::SphereSurface);
    particles->set_emission_sphere_radius(START_RADIUS);
    particles->set_spread(180.0);
    particles->set_initial_velocity_min(GROWTH * 0.8);
    particles->set_initial_velocity_max(GROWTH);
    particles->set_gravity({0.0, 0.0});
    particles->set_scale_min(2.0);
    particles->set_scale_max(4.0);
    particles->set_color_ramp({1.0, 0.95, 0.7, 1.0}, {1.0, 0.6, 0.2, 0.0});
    particles->set_texture(std::move(looks.spark));
    particles_ = particles;

    area_entered.connect(this, &Shockwave::_on_area_entered);
}

void Shockwave::ready() {
    radius_ = START_RADIUS;
    apply_radius();
    if (particles_) particles_->set_emitting(true);
}

void Shockwave::process(double delta) {
    // Frame hooks do not run while the game is paused, so the growth stops with it.
    radius_ += GROWTH * delta;
    apply_radius();
    lifetime += delta;
    // Frame sums drift by rounding; the frame where 1.5 s is due counts as reaching it.
    if (lifetime >= total_lifetime - engine::TIME_EPSILON) queue_free();
}

void Shockwave::_on_area_entered(engine::Area2D* area) {
    auto* enemy = dynamic_cast<Shootable*>(area);
    if (!enemy) return;
    // An enemy already dying has scored; reaching its fading burst must not score it again.
    if (!area->is_in_group("enemies")) return;
    enemy->die(shockwave_shot_direction(enemy->walking_direction()));
}

void Shockwave::apply_radius() {
    set_shape(0, engine::CircleShape{radius_, {}});
    if (ring_) {
        const double s = radius_ / RING_RADIUS_TEXELS;
        ring_->set_scale({s, s});
    }
}

double shockwave_shot_direction(engine::Vec2 enemy_direction) {
    if (enemy_direction.y > 0.0) return -1.0;
    if (enemy_direction.y < 0.0) return 1.0;
    return 0.0;
}

engine::TemplatePtr load_shockwave_template() {
    ShockwaveLooks looks{shockwave_texture(), spark_texture()};
    return std::make_shared<const engine::Template>(std::string(Shockwave::SCENE),
                                                    [looks] { return std::make_unique<Shockwave>(looks); });
}

}  // namespace game
