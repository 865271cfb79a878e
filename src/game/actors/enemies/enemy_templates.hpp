// The two enemy templates, slime and mage: one Enemy behaviour, each with its own sprite
// animation, death burst and collision circle.
#pragma once

#include <memory>
#include <string_view>

#include "engine/resource/resource_registry.hpp"
#include "engine/scene2d/sprite_frames.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"

namespace game {

inline constexpr std::string_view SLIME_SCENE = scene_paths::SLIME;
inline constexpr std::string_view MAGE_SCENE = scene_paths::MAGE;
inline constexpr std::string_view SCORE_POPUP_SCENE = scene_paths::SCORE_POPUP;

// One enemy of `kind`, with the frames and the pop-up template its template loaded once.
std::unique_ptr<Enemy> make_enemy(Services& services, EnemyKind kind,
                                  std::shared_ptr<const engine::SpriteFrames> frames,
                                  engine::TemplatePtr score_popup);

// The pop-up template the registry holds, or one of our own when nothing registered it.
engine::TemplatePtr load_score_popup_template(const engine::ResourceRegistry& registry);

// Registers both enemy templates. Each load builds its frames and takes the pop-up template once;
// every instance shares them.
void register_enemy_templates(engine::ResourceRegistry& registry, Services& services);

}  // namespace game
