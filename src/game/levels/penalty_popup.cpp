/*
 * Makes a score pop-up from the avatar's own template, places it by the avatar and hands it to the
 * bullets container, doing nothing when the template is absent or yields no ScorePopup.
 */
#include "game/levels/penalty_popup.hpp"

#include "game/actors/player/player.hpp"
#include "game/ui/score_popup.hpp"

namespace game {

namespace {

const engine::Vec2 PENALTY_POPUP_OFFSET{-100.0, 100.0};
// Four-digit penalties are wider: the pop-up moves further left.
const engine::Vec2 WIDE_PENALTY_POPUP_OFFSET{-150.0, 100.0};
constexpr int64_t WIDE_PENALTY = 1000;

}  // namespace

void add_penalty_popup(const engine::Node2D& field, const Player& who, engine::Node& bullets, int64_t penalty) {
    if (!who.scorePopupScene) return;
    std::unique_ptr<ScorePopup> popup = who.scorePopupScene->instantiate_as<ScorePopup>();
    if (!popup) return;
    popup->set_scale({ScorePopup::CREATOR_SCALE, ScorePopup::CREATOR_SCALE});
    // The penalty comes in positive and is shown negated: 250 becomes -250.
    popup->textToUse = ScorePopup::make_text(ScorePopup::PENALTY_COLOR, -penalty);
    // A penalty of 999 still takes the narrow offset; 1000 is the first to take the wide one.
    const engine::Vec2 offset = penalty >= WIDE_PENALTY ? WIDE_PENALTY_POPUP_OFFSET : PENALTY_POPUP_OFFSET;
    popup->set_position(field.to_local(who.global_position()) + offset);
    bullets.add_child(std::move(popup));
}

}  // namespace game
