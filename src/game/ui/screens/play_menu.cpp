#include "game/ui/screens/play_menu.hpp"

namespace game {

PlayMenu::PlayMenu() : MenuScreen("PlayMenu") {
    add_title(*column_, "Title", "play_title");
    add_space(*column_, "TitleSpace", 8.0);
    timer_mode_ = add_menu_button(*column_, "TimerMode", "play_survival");
    add_text(*column_, "TimerHint", "play_survival_hint", "MutedLabel");
    constant_mode_ = add_menu_button(*column_, "ConstantMode", "play_training");
    add_text(*column_, "ConstantHint", "play_training_hint", "MutedLabel");
    column_->emplace_child<engine::VBoxContainer>("Summary");
    column_->emplace_child<engine::VBoxContainer>("SurvivalList")->hide();
    column_->emplace_child<engine::VBoxContainer>("TrainingList")->hide();
    add_space(*column_, "Space", 8.0);
    back_play_ = add_menu_button(*column_, "BackPlay", "back");
    back_play_->set_theme_type_variation("DangerButton");
    first_focus_ = timer_mode_.get();
}

void PlayMenu::switch_container_visibility(engine::Control* to_show, engine::Control* to_hide) {
    if (to_show) to_show->show();
    if (to_hide) to_hide->hide();
}

}  // namespace game
