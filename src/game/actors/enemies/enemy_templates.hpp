// The two enemy templates, slime and mage: one Enemy behaviour, each with its own sprite
// animation, death burst and collision circle.
#pragma once

#include <memory>
#include <string_view>

#include "engine/resource/resource_registry.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene2d/shape.hpp"
#include "engine/scene2d/sprite_frames.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"

namespace game {

inline constexpr std::string_view SLIME_SCENE = scene_paths::SLIME;
inline constexpr std::string_view MAGE_SCENE = scene_paths::MAGE;
inline constexpr std::string_view SCORE_POPUP_SCENE = scene_paths::SCORE_POPUP;

// What every enemy of one template shares, built when the template loads: scanning the frames for
// the collision circle and painting the burst's dot are too dear to repeat for each enemy.
struct EnemyParts {
    std::shared_ptr<const engine::SpriteFrames> frames;
    engine::CircleShape body;
    std::shared_ptr<const engine::Texture> burst_dot;
    engine::TemplatePtr score_popup;
};

EnemyParts make_enemy_parts(std::shared_ptr<const engine::SpriteFrames> frames, engine::TemplatePtr score_popup);

// One enemy of `kind`, sharing its template's parts.
std::unique_ptr<Enemy> make_enemy(Services& services, EnemyKind kind, const EnemyParts& parts);

// The pop-up template the registry holds, or one of our own when nothing registered it.
engine::TemplatePtr load_score_popup_template(const engine::ResourceRegistry& registry);

// Registers both enemy templates. Each load builds its parts once; every instance shares them.
void register_enemy_templates(engine::ResourceRegistry& registry, Services& services);

}  // namespace game
