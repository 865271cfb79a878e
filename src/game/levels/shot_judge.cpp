#include "game/levels/shot_judge.hpp"

#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/world.hpp"
#include "game/ui/score_popup.hpp"

namespace game {

namespace {

const engine::Vec2 PENALTY_POPUP_OFFSET{-100.0, 100.0};
// Four-digit penalties are wider: the pop-up moves further left.
const engine::Vec2 WIDE_PENALTY_POPUP_OFFSET{-150.0, 100.0};
constexpr int64_t WIDE_PENALTY = 1000;

std::string format_accuracy(double accuracy) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%%", accuracy);
    return text;
}

}  // namespace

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
        Player* who = world_.avatar();
        Enemy* target = find_closest_enemy();
        const auto lane_at = lane_index(lane);
        const bool hit = target && lane_at && world_.spawnPositions()[*lane_at] == target->initialPosition;
        ScoreManager* score = world_.services().score.get();

        if (hit) {
            ++hits_;
            target->remove_from_group(Enemy::TARGETS_TAG);
            if (who) who->shoot();
            world_.tutorial_hooks().tutorial_hit_hook(*target);
        } else {
            if (who) who->play_error();
            const int64_t penalty = score ? score->miss_penalty() : 0;
            if (who && who->scorePopupScene) {
                if (auto popup = who->scorePopupScene->instantiate_as<ScorePopup>()) {
                    popup->set_scale({ScorePopup::CREATOR_SCALE, ScorePopup::CREATOR_SCALE});
                    popup->textToUse = ScorePopup::make_text(ScorePopup::PENALTY_COLOR, -penalty);
                    const engine::Vec2 offset =
                        penalty >= WIDE_PENALTY ? WIDE_PENALTY_POPUP_OFFSET : PENALTY_POPUP_OFFSET;
                    popup->set_position(world_.to_local(who->global_position()) + offset);
                    if (engine::Node2D* bullets = world_.bullets()) bullets->add_child(std::move(popup));
                }
            }
            if (score) score->apply_miss(penalty);
        }

        accuracy_ = static_cast<double>(hits_) / static_cast<double>(shots_) * 100.0;
        if (score) score->acc = accuracy_;
        if (RunClock* clock = world_.timer(); clock && clock->accuracy)
            clock->accuracy->set_text(format_accuracy(accuracy_));
        accuracy_changed.emit();
        return;
    }
}

}  // namespace game
