/*
 * Turns frame time into enemies, lane by lane along a pattern. _spawn_stage fills spawn_timer_
 * and, when the mode's interval is reached, calls spawn_next_enemy or the tutorial hook in the
 * slot. Spawning ends in spawn_at_next_lane, which reads the lane at pattern_index_ and moves the
 * index on, so renew_used_up_pattern has to run before it. Nothing spawns until set_all_patterns
 * has filled the pool and set_field has named the field, the container and the clock.
 */
#include "game/levels/spawner.hpp"

#include <cmath>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/common/scene_paths.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/pattern_catalogue.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/pattern_pool.hpp"
#include "game/levels/resource_cache.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/tutorial_hooks.hpp"
#include "game/levels/tutorial_slot.hpp"

namespace game {

namespace {

constexpr double TUTORIAL_CONSTANT_INTERVAL = 1.0;
constexpr double DEFAULT_SPAWN_RATE = ConfigFileManager::DEFAULT_SPAWN_RATE;
constexpr double DEFAULT_TRAINING_SPEED = ConfigFileManager::DEFAULT_SPEED;
// Only the six-lane layout has patterns.
constexpr int POOL_LAYOUT = PATTERN_LAYOUT;

bool tutorial_pending(const Services& services, std::string_view mode) {
    return services.save_load && services.save_load->needs_tutorial(mode);
}

const EnemySettings& stored_enemy_settings(const Services& services) {
    // Static because the function returns a reference, so the fallback has to outlive the call.
    static const EnemySettings none;
    return services.config ? services.config->load_enemy_settings() : none;
}

// The store keeps the rate within 1 to 10; anything else read here falls back to the default
// rather than dividing by zero.
double training_interval(const EnemySettings& settings) {
    const double rate = settings.get("spawnrate").as_real(DEFAULT_SPAWN_RATE);
    // The rate counts enemies per second: 4 gives an interval of 0.25 s. An infinite rate would
    // give 0 and spawn on every frame, so isfinite turns it away along with NaN.
    return 1.0 / (std::isfinite(rate) && rate > 0.0 ? rate : DEFAULT_SPAWN_RATE);
}

std::vector<int> unlocked_list(const Services& services) {
    return services.save_load ? services.save_load->get_unlocked_patterns() : std::vector<int>{};
}

}  // namespace

void Spawner::_spawn_stage(double delta) {
    const Services& services = services_;
    const bool survival = global_.mode == RunMode::Timer;
    if (survival) {
        const bool tutorial = tutorial_pending(services, "timer");
        spawn_timer_ += delta;
        if (spawn_timer_ >= global_.spawnSpeed) {
            // Restarts from zero without keeping the excess, so a frame leads to at most one tick:
            // with an interval of 1.0, a delta of 2.5 still gives one.
            spawn_timer_ = 0.0;
            if (!tutorial)
                spawn_next_enemy();
            else
                tutorials_.hooks().tutorial_timer_mode();
        }
        return;
    }
    const bool tutorial = tutorial_pending(services, "constant");
    const double interval = tutorial ? TUTORIAL_CONSTANT_INTERVAL : training_interval(stored_enemy_settings(services));
    spawn_timer_ += delta;
    if (spawn_timer_ < interval) return;
    spawn_timer_ = 0.0;
    if (!tutorial)
        spawn_next_enemy();
    else
        tutorials_.hooks().tutorial_constant_mode();
}

void Spawner::spawn_next_enemy() {
    // Runs before the clock check, so a call under a stopped clock can already fetch a pattern;
    // its lanes then wait until the clock counts.
    renew_used_up_pattern();
    if (!clock_ || !clock_->is_processing()) return;
    double speed = DEFAULT_TRAINING_SPEED;
    if (global_.mode == RunMode::Timer)
        speed = static_cast<double>(global_.enemySpeed);
    else
        speed = static_cast<double>(
            stored_enemy_settings(services_).get("speed").as_int(static_cast<int64_t>(DEFAULT_TRAINING_SPEED)));
    spawn_at_next_lane(speed, true);
}

void Spawner::renew_used_up_pattern() {
    if (!current_pattern_.empty() && pattern_index_ < static_cast<int>(current_pattern_.size())) return;
    generate_new_pattern();
    // The type starts at 0 and flips before the first spawn, so the first pattern is sent with
    // type 1.
    current_enemy_type_ = current_enemy_type_ == 1 ? 0 : 1;
}

void Spawner::spawn_at_next_lane(double speed, bool with_lane_key) {
    // Only a layout without patterns leaves nothing to spawn.
    if (pattern_index_ < 0 || pattern_index_ >= static_cast<int>(current_pattern_.size())) return;

    const std::string lane = current_pattern_[static_cast<std::size_t>(pattern_index_)];
    const auto lane_at = lane_index(lane);
    if (!lane_at) {
        // Not a lane of this field: skipped, so the pattern still moves on.
        ++pattern_index_;
        return;
    }
    auto enemy =
        templates_.load_resource_as<Enemy>(scene_paths::ENEMIES[static_cast<std::size_t>(current_enemy_type_)]);
    engine::Node2D* enemies = enemies_.get();
    const engine::Node2D* field = field_.get();
    // Leaves pattern_index_ alone, so the same lane is tried again at the next tick instead of
    // being lost.
    if (!enemy || !enemies || !field) return;

    const engine::Vec2 point = spawn_points_[*lane_at];
    enemy->set_position(point);
    enemy->initialPosition = point;
    const engine::Node2D* who = avatar_ ? avatar_->get() : nullptr;
    // Converted to the field's coordinates, the same space as the spawn point, and taken once,
    // where the avatar stands at this moment.
    enemy->targetPosition = who ? field->to_local(who->global_position()) : engine::Vec2{};
    enemy->set_scale({point.x > 0.0 ? -1.0 : 1.0, enemy->scale().y});
    enemy->speed = speed;
    if (with_lane_key) enemy->positionKey = lane;
    // The container takes ownership here and enemy is null afterwards, so its properties have to
    // be set above.
    enemies->add_child(std::move(enemy));
    ++pattern_index_;
}

// Replaces the pool of POOL_LAYOUT alone. Patterns unlocked later join it only when this is called
// again.
void Spawner::set_all_patterns() {
    const std::vector<Pattern>& base = patterns_of_layout(SaveLoad::basePatterns(), POOL_LAYOUT);
    const std::vector<Pattern>& extra = patterns_of_layout(SaveLoad::extrapatterns(), POOL_LAYOUT);
    const std::vector<int> unlocked = unlocked_list(services_);
    totalPatterns_[POOL_LAYOUT] = build_pattern_pool(base, extra, unlocked);
    engine::print("Patrones base: ", base.size());
    engine::print("Patrones desbloqueados: ", unlocked.size());
    engine::print("Total patterns final: ", totalPatterns_[POOL_LAYOUT].size());
}

void Spawner::generate_new_pattern() {
    const Services& services = services_;
    const int layout = global_.keys;
    const auto pool = totalPatterns_.find(layout);
    // On this return and the one below, the old pattern and index stay, so a used-up pattern
    // remains used up and nothing spawns from it.
    if (pool == totalPatterns_.end()) return;
    engine::Random& random = field_ && field_->tree() ? field_->tree()->random() : services.tree.random();
    std::optional<Pattern> chosen = choose_pattern(pool->second, patternHistory_, random);
    // Only layouts without patterns have an empty pool; the spawner then finds nothing to spawn.
    if (!chosen) return;
    current_pattern_ = std::move(*chosen);
    pattern_index_ = 0;
}

Pattern Spawner::mirror_pattern(const Pattern& pattern) const {
    return mirror_of(pattern);
}

}  // namespace game
