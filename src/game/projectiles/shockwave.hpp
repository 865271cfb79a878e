// Shockwave: the power-up's effect. A circle that grows from the avatar for 1.5 s and kills every
// enemy it reaches, then frees itself.
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/anchor.hpp"
#include "engine/render/texture.hpp"
#include "engine/resource/template.hpp"
#include "engine/scene2d/area2d.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "game/common/scene_paths.hpp"

namespace game {

struct ShockwaveLooks {
    std::shared_ptr<const engine::Texture> ring;
    std::shared_ptr<const engine::Texture> spark;
};

class Shockwave : public engine::Area2D {
public:
    static constexpr std::string_view SCENE = scene_paths::SHOCKWAVE;
    static constexpr double START_RADIUS = 10.0;
    // Pixels of radius per second of game time.
    static constexpr double GROWTH = 1250.0;

    explicit Shockwave(ShockwaveLooks looks = {});

    double lifetime = 0.0;
    double total_lifetime = 1.5;

    double radius() const { return radius_; }

    void ready() override;
    void process(double delta) override;
    void _on_area_entered(engine::Area2D* area);

private:
    void apply_radius();

    double radius_ = START_RADIUS;
    engine::Handle<engine::Particles2D> particles_;
    engine::Handle<engine::Sprite2D> ring_;
};

// What the shockwave hands to the die of an enemy walking along `enemy_direction`: minus the
// sign of its vertical component (0 for an enemy walking exactly horizontally).
double shockwave_shot_direction(engine::Vec2 enemy_direction);

// The template of SCENE: textures drawn once and shared.
engine::TemplatePtr load_shockwave_template();

}  // namespace game
