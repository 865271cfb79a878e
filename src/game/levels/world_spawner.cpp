// The spawner: the spawn stage of the frame loop accumulates game time and, each time the
// interval of the current mode has passed, puts the next enemy of the current pattern on the
// field. The two kinds alternate pattern by pattern.
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/world.hpp"

namespace game {

namespace {

constexpr double TUTORIAL_CONSTANT_INTERVAL = 1.0;
constexpr double DEFAULT_SPAWN_RATE = ConfigFileManager::DEFAULT_SPAWN_RATE;
constexpr double DEFAULT_TRAINING_SPEED = ConfigFileManager::DEFAULT_SPEED;

bool tutorial_pending(const Services& services, std::string_view mode) {
    return services.save_load && services.save_load->needs_tutorial(mode);
}

EnemySettings stored_enemy_settings(const Services& services) {
    return services.config ? services.config->load_enemy_settings() : EnemySettings{};
}

// The store keeps the rate within 1 to 10; anything else read here falls back to the default
// rather than dividing by zero.
double training_interval(const EnemySettings& settings) {
    const double rate = settings.get("spawnrate").as_real(DEFAULT_SPAWN_RATE);
    return 1.0 / (std::isfinite(rate) && rate > 0.0 ? rate : DEFAULT_SPAWN_RATE);
}

}  // namespace

void World::_spawn_stage(double delta) {
    const Global* global = services().global.get();
    const bool survival = !global || global->mode == "timer";
    if (survival) {
        const bool tutorial = tutorial_pending(services(), "timer");
        spawn_timer += delta;
        if (spawn_timer >= (global ? global->spawnSpeed : SURVIVAL_BASE_INTERVAL)) {
            spawn_timer = 0.0;
            if (!tutorial)
                spawn_next_enemy();
            else if (tutorial_timer_mode)
                tutorial_timer_mode();
        }
        return;
    }
    const bool tutorial = tutorial_pending(services(), "constant");
    const double interval =
        tutorial ? TUTORIAL_CONSTANT_INTERVAL : training_interval(stored_enemy_settings(services()));
    spawn_timer += delta;
    if (spawn_timer < interval) return;
    spawn_timer = 0.0;
    if (!tutorial)
        spawn_next_enemy();
    else if (tutorial_constant_mode)
        tutorial_constant_mode();
}

void World::spawn_next_enemy() {
    if (current_pattern.empty() || pattern_index >= static_cast<int>(current_pattern.size())) {
        generate_new_pattern();
        current_enemy_type = current_enemy_type == 1 ? 0 : 1;
    }
    if (!timer || !timer->is_processing()) return;
    // Only a layout without patterns leaves nothing to spawn.
    if (pattern_index < 0 || pattern_index >= static_cast<int>(current_pattern.size())) return;

    const std::string lane = current_pattern[static_cast<std::size_t>(pattern_index)];
    const auto lane_at = lane_index(lane);
    if (!lane_at) {
        // Not a lane of this field: skipped, so the pattern still moves on.
        ++pattern_index;
        return;
    }
    auto enemy = resource_cache_.load_resource_as<Enemy>(enemyScenes[static_cast<std::size_t>(current_enemy_type)]);
    if (!enemy || !enemies_) return;

    const engine::Vec2 point = spawnPositions[*lane_at];
    const Global* global = services().global.get();
    enemy->set_position(point);
    enemy->initialPosition = point;
    const Player* who = avatar();
    enemy->targetPosition = who ? to_local(who->global_position()) : engine::Vec2{};
    enemy->set_scale({point.x > 0.0 ? -1.0 : 1.0, enemy->scale().y});
    if (!global || global->mode == "timer")
        enemy->speed = global ? static_cast<double>(global->enemySpeed) : DEFAULT_TRAINING_SPEED;
    else
        enemy->speed = static_cast<double>(
            stored_enemy_settings(services()).get("speed").as_int(static_cast<int64_t>(DEFAULT_TRAINING_SPEED)));
    enemy->positionKey = lane;
    enemies_->add_child(std::move(enemy));
    ++pattern_index;
}

}  // namespace game
