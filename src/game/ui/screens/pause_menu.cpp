#include "game/ui/screens/pause_menu.hpp"

namespace game {

PauseMenu::PauseMenu() : MenuScreen("PauseMenu") {
    add_title(*column_, "Title", "pause_title");
    add_text(*column_, "Hint", "pause_hint", "MutedLabel");
    add_space(*column_, "TitleSpace", 8.0);
    first_focus_ = add_menu_button(*column_, "Resume", "pause_resume");
    add_menu_button(*column_, "OptionsPause", "main_options");
    add_menu_button(*column_, "BackPause", "pause_leave")->set_theme_type_variation("DangerButton");
}

}  // namespace game
