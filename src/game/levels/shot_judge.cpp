#include "game/levels/shot_judge.hpp"

#include <typeinfo>

#include "engine/input/input_state.hpp"
#include "game/actors/enemies/enemy.hpp"

namespace game {

Enemy* ShotJudge::find_closest_enemy() const {
    const engine::Node* enemies = enemies_.get();
    if (!enemies) return nullptr;
    for (const auto& child : enemies->children()) {
        engine::Node* node = child.get();
        // Enemy is final: its exact type is what a dynamic_cast would look for, asked for less.
        if (node->is_in_group(Enemy::TARGETS_GROUP) && typeid(*node) == typeid(Enemy)) return static_cast<Enemy*>(node);
    }
    return nullptr;
}

void ShotJudge::_process_power_up(const engine::InputState& input, bool charged) {
    if (charged && input.is_action_just_pressed(POWERUP_ACTION)) power_up.emit();
}

void ShotJudge::_process_input(const engine::InputState& input) {
    // Most frames press nothing: one question instead of one lookup per lane key.
    if (!input.any_action_just_pressed()) return;
    for (const auto& [action, lane] : keys_) {
        if (!input.is_action_just_pressed(action)) continue;

        ++shots_;
        Enemy* target = find_closest_enemy();
        const auto lane_at = lane_index(lane);
        const bool is_hit = target && lane_at && spawn_points_[*lane_at] == target->initialPosition;
        if (is_hit) {
            ++hits_;
            target->remove_from_group(Enemy::TARGETS_GROUP);
        }
        accuracy_ = static_cast<double>(hits_) / static_cast<double>(shots_) * 100.0;
        if (is_hit)
            hit.emit(*target, accuracy_);
        else
            missed.emit(lane, accuracy_);
        return;
    }
}

}  // namespace game
