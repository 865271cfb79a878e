/*
 * Stacks a title, an empty content column, a gap and a Back button in the menu column; focus
 * starts on Back until the owner moves it.
 */
#include "game/ui/screens/sub_screen.hpp"

namespace game {

SubScreen::SubScreen(std::string name, std::string title_key, std::string back_name) : MenuScreen(std::move(name)) {
    add_title(*column_, "Title", std::move(title_key));
    column_->emplace_child<engine::VBoxContainer>("Content")->set_separation(10.0);
    add_space(*column_, "Space", 8.0);
    back_ = add_menu_button(*column_, std::move(back_name), "back");
    back_->set_theme_type_variation("DangerButton");
    first_focus_ = back_.get();
}

}  // namespace game
