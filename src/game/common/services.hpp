// Services: the long-lived services of the game, created one after another at start-up and
// reachable from every part of the game, plus what they stand on (tree, resources, system).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/anchor.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/input/key.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/resource/resource_registry.hpp"

namespace game {

class ConfigFileManager;
class Global;
class SaveLoad;
class MissionManager;
class ScoreManager;
class AdManager;

struct Services {
    engine::SceneTree& tree;
    engine::ResourceRegistry& resources;
    engine::SystemInfo system;
    std::filesystem::path data_dir;
    // The key's name in the player's keyboard layout (the platform's, the US name by default).
    std::function<std::string(engine::Key)> key_label = [](engine::Key k) { return std::string(engine::key_name(k)); };

    // The services are nodes under the tree's root; a handle empties itself if one is freed.
    engine::Handle<ConfigFileManager> config;
    engine::Handle<Global> global;
    engine::Handle<SaveLoad> save_load;
    engine::Handle<MissionManager> missions;
    engine::Handle<ScoreManager> score;
    engine::Handle<AdManager> ads;
};

}  // namespace game
