/*
 * Builds the credits panel, a column of wrapped texts ending in a Back button that takes the first
 * focus, and a container that pins its one button to a corner. The header's getters find both
 * buttons by the node names given here, so names and paths have to change together.
 */
#include "game/ui/screens/credits.hpp"

namespace game {

CreditsPanel::CreditsPanel() : MenuScreen("Credits") {
    column_centre_ = 0.78;
    auto* panel = column_->emplace_child<engine::PanelContainer>("Panel");
    auto* col = panel->emplace_child<engine::VBoxContainer>("Column");
    col->set_separation(12.0);
    add_text(*col, "Title", "credits_title", "HeaderLabel");
    for (const char* key : {"credits_game", "credits_engine", "credits_music", "credits_font"}) {
        auto* line = add_text(*col, key, key);
        line->set_autowrap(true);
        line->set_custom_minimum_size({360.0, 0.0});
    }
    first_focus_ = add_menu_button(*col, "BackCredits", "back", 360.0);
}

CreditsContainer::CreditsContainer() : Control("CreditsContainer") {
    auto* b = emplace_child<engine::Button>("Credits", "credits_button");
    b->set_theme_type_variation("SmallButton");
    b->set_custom_minimum_size({180.0, 44.0});
}

void CreditsContainer::layout(engine::Vec2 visible) {
    set_position({0.0, 0.0});
    set_size(visible);
    if (engine::Button* b = credits()) {
        const engine::Vec2 s = b->combined_minimum_size();
        b->set_size(s);
        // Leaves 24 to the right and below: a button of 180 by 44 in an area of 1280 by 720 lands
        // at 1076, 652.
        b->set_position(visible - s - engine::Vec2{24.0, 24.0});
    }
}

}  // namespace game
