#include "game/levels/shot_judge.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/levels/world.hpp"

namespace game {

Enemy* ShotJudge::find_closest_enemy() const {
    const engine::Node* enemies = world_.enemies();
    if (!enemies) return nullptr;
    for (const auto& child : enemies->children())
        if (child->is_in_group(Enemy::TARGETS_TAG))
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) return enemy;
    return nullptr;
}

void ShotJudge::_process_input() {
    const engine::InputState& input = world_.tree()->input();
    for (const auto& [action, lane] : world_.lane_widgets().current_keys()) {
        if (!input.is_action_just_pressed(action)) continue;

        ++shots_;
        Enemy* target = find_closest_enemy();
        const auto lane_at = lane_index(lane);
        const bool is_hit = target && lane_at && world_.spawnPositions()[*lane_at] == target->initialPosition;
        if (is_hit) {
            ++hits_;
            target->remove_from_group(Enemy::TARGETS_TAG);
        }
        accuracy_ = static_cast<double>(hits_) / static_cast<double>(shots_) * 100.0;
        if (is_hit)
            hit.emit(*target, accuracy_);
        else
            missed.emit(accuracy_);
        return;
    }
}

}  // namespace game
