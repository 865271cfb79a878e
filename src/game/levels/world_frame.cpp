// The play field's frame loop: the power-up trigger, the spawn stage, aiming at the current
// target and the judgement of at most one lane press per frame.
#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lane_widget.hpp"
#include "game/ui/score_popup.hpp"

namespace game {

namespace {

const engine::Vec2 PENALTY_POPUP_OFFSET{-100.0, 100.0};
// Four-digit penalties are wider: the pop-up moves further left.
const engine::Vec2 WIDE_PENALTY_POPUP_OFFSET{-150.0, 100.0};
// The limit is inclusive: a penalty of 1000 takes the wide offset, one of 999 the usual one.
constexpr int64_t WIDE_PENALTY = 1000;

// Two hits in three shots give "66.67%". accuracy_value() reads this text back when the run ends,
// so it must stay a plain number followed by one percent sign.
std::string format_accuracy(double accuracy) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%%", accuracy);
    return text;
}

}  // namespace

// Null both when no avatar is set and when the node is not a Player, so callers test one pointer
// for both cases.
Player* World::avatar() const {
    return dynamic_cast<Player*>(player_.get());
}

// No distance is measured: the order of the children decides, and the first Enemy still in the
// target group is taken. A hit takes the enemy out of that group, which moves the aim on to the
// next one.
Enemy* World::find_closest_enemy() const {
    if (!enemies_) return nullptr;
    for (const auto& child : enemies_->children())
        if (child->is_in_group(Enemy::TARGETS_TAG))
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) return enemy;
    return nullptr;
}

void World::process(double delta) {
    Player* who = avatar();
    engine::InputState& input = tree()->input();
    if (input.is_action_just_pressed(POWERUP_ACTION) && who && who->canPowerUp) {
        who->shoot_power_up();
        tutorial_hooks().tutorial_power_up_hook();
        if (LaneWidget* widget = power_up_widget(); widget && widget->is_tilting) widget->stop_tilt();
    }

    const Global* global = services().global.get();
    // The power-up trigger above runs before this return, so a pause or a dying avatar stops only
    // the stages below.
    if (!who || (global && global->playerDying) || is_paused_) return;

    spawner_._spawn_stage(delta);

    Enemy* target = find_closest_enemy();
    if (target) {
        const engine::Vec2 from = to_local(who->global_position());
        const engine::Vec2 to = to_local(target->global_position());
        // On top of the avatar there is no direction; the last one stays.
        if (from != to) who->shootDirection = from.direction_to(to);
    }

    // Until the countdown has started the clock, a press is not judged and does not count as a
    // shot.
    if (target && timer_ && timer_->is_processing()) {
        _process_input();
        const SaveLoad* saves = services().save_load.get();
        if (!(saves && saves->needs_tutorial("timer"))) change_input_size();
    }
}

// If two lanes are pressed in one frame, the first in the order of current_keys is judged and the
// return at the end of the loop body drops the other.
void World::_process_input() {
    const engine::InputState& input = tree()->input();
    for (const auto& [action, lane] : current_keys) {
        if (!input.is_action_just_pressed(action)) continue;

        // Raised before the judgement, so the accuracy division below never divides by zero.
        ++shots;
        Player* who = avatar();
        Enemy* target = find_closest_enemy();
        const auto lane_at = lane_index(lane);
        // Exact comparison works because the spawner copies the lane's point into initialPosition.
        // Moving a lane's point while its enemy is on the field would turn a right press into a
        // miss.
        const bool hit = target && lane_at && spawnPositions_[*lane_at] == target->initialPosition;
        ScoreManager* score = services().score.get();

        if (hit) {
            ++hits;
            target->remove_from_group(Enemy::TARGETS_TAG);
            if (who) who->shoot();
            tutorial_hooks().tutorial_hit_hook(*target);
        } else {
            if (who) who->play_error();
            // Read once, so the pop-up shows the same amount that apply_miss() receives.
            const int64_t penalty = score ? score->miss_penalty() : 0;
            if (who && who->scorePopupScene) {
                if (auto popup = who->scorePopupScene->instantiate_as<ScorePopup>()) {
                    popup->set_scale({ScorePopup::CREATOR_SCALE, ScorePopup::CREATOR_SCALE});
                    popup->textToUse = ScorePopup::make_text(ScorePopup::PENALTY_COLOR, -penalty);
                    const engine::Vec2 offset =
                        penalty >= WIDE_PENALTY ? WIDE_PENALTY_POPUP_OFFSET : PENALTY_POPUP_OFFSET;
                    popup->set_position(to_local(who->global_position()) + offset);
                    if (bullets_) bullets_->add_child(std::move(popup));
                }
            }
            if (score) score->apply_miss(penalty);
        }

        // Three hits in four shots give 75.0; without the casts the integer division would give 0.
        accuracy = static_cast<double>(hits) / static_cast<double>(shots) * 100.0;
        if (score) score->acc = accuracy;
        if (timer_ && timer_->accuracy) timer_->accuracy->set_text(format_accuracy(accuracy));
        if (change_acc_color) change_acc_color();
        return;
    }
}

}  // namespace game
