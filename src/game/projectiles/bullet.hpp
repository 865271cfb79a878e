// Bullet: flies from the avatar along the aimed direction, slowing slightly, and kills the first
// enemy it touches. It frees itself on that hit or when its lifetime timer runs out.
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/signal.hpp"
#include "engine/render/texture.hpp"
#include "engine/resource/template.hpp"
#include "engine/scene2d/area2d.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/shootable.hpp"

namespace game {

class Bullet : public engine::Area2D, public Aimable {
public:
    static constexpr std::string_view SCENE = scene_paths::BULLET;
    // Long enough to cross the whole zoomed-out arena at full speed.
    static constexpr double LIFETIME = 1.5;
    static constexpr double START_SPEED = 3000.0;
    static constexpr double ACCELERATION = -10.0;
    // A shot steeper than this throws the enemy's burst up or down.
    static constexpr double STEEP_SHOT = 0.3;

    explicit Bullet(std::shared_ptr<const engine::Texture> texture = nullptr);

    void aim(engine::Vec2 along) override { direction = along; }

    engine::Vec2 direction{1.0, 0.0};
    double speed = START_SPEED;
    double acceleration = ACCELERATION;

    // An enemy was hit. Nothing listens to it yet; kept for effects.
    engine::Signal<> kill;

    void ready() override;
    void physics_process(double delta) override;
    void _on_area_entered(engine::Area2D* area);

private:
    void _on_lifetime_timeout();
};

// What a bullet travelling along `direction` hands to the enemy's die: 0.5 times the sign of
// the vertical component when it is steeper than STEEP_SHOT, else 0.
double bullet_shot_direction(engine::Vec2 direction);

// The template of SCENE: the texture is drawn once and shared by every bullet.
engine::TemplatePtr load_bullet_template();

}  // namespace game
