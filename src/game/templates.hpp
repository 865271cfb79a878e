// The game's templates under their resource paths, and the input actions the game declares.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/resource/resource_registry.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"

namespace game {

inline constexpr std::string_view WORLD_SCENE = scene_paths::WORLD;

// The templates the splash screen loads in the background before the play field starts.
const std::vector<std::string_view>& critical_resources();

void register_templates(engine::ResourceRegistry& registry, Services& services);

// The seven play actions with their default bindings, and the menu actions.
void declare_input_actions(engine::InputMap& map);

}  // namespace game
