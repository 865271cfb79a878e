#include "game/ui/screens/pause_menu.hpp"

#include "engine/ui/check_box.hpp"
#include "engine/ui/color_rect.hpp"

namespace game {

PauseMenu::PauseMenu() : MenuScreen("PauseMenu") {
    // The arena stays in sight, darkened, so the paused moment reads behind the buttons.
    auto* dim = emplace_child<engine::ColorRect>("Dim", engine::Color{0.02, 0.02, 0.06, 0.72});
    move_child(dim, 0);
    column_centre_ = 0.5;
    add_title(*column_, "Title", "pause_title");
    add_text(*column_, "Hint", "pause_hint", "MutedLabel");
    add_space(*column_, "TitleSpace", 8.0);
    first_focus_ = add_menu_button(*column_, "Resume", "pause_resume");
    // Beside Resume, whose behaviour it sets; the options column has no room left.
    column_->emplace_child<engine::CheckBox>("ResumeCountdown", "pause_resume_countdown")
        ->set_custom_minimum_size({340.0, COUNTDOWN_BOX_HEIGHT});
    add_menu_button(*column_, "OptionsPause", "main_options");
    add_menu_button(*column_, "BackPause", "pause_leave")->set_theme_type_variation("DangerButton");
}

void PauseMenu::layout(engine::Vec2 visible) {
    MenuScreen::layout(visible);
    if (auto* dim = get_node_as<engine::ColorRect>("Dim")) dim->set_size(visible);
}

}  // namespace game
