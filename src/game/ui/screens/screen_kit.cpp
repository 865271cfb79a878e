#include "game/ui/screens/screen_kit.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr double EDGE = 24.0;
constexpr double SEPARATION = 14.0;
// A column that would reach the screen's edges closes up its gaps to no less than this.
constexpr double TIGHT_SEPARATION = 4.0;

}  // namespace

MenuScreen::MenuScreen(std::string name) : Control(std::move(name)) {
    column_ = emplace_child<engine::VBoxContainer>("Column");
    column_->set_separation(SEPARATION);
}

void MenuScreen::layout(engine::Vec2 visible) {
    set_position({0.0, 0.0});
    set_size(visible);
    if (!column_) return;
    column_->set_separation(SEPARATION);
    const double excess = column_->combined_minimum_size().y - (visible.y - 2.0 * EDGE);
    int shown = 0;
    for (const auto& child : column_->children())
        if (const auto* c = dynamic_cast<const engine::Control*>(child.get()); c && c->visible()) ++shown;
    if (excess > 0.0 && shown > 1)
        column_->set_separation(std::max(TIGHT_SEPARATION, SEPARATION - excess / (shown - 1)));
    place_centred(*column_, {visible.x * column_centre_, visible.y * column_middle_});
    // A long translation widens the column; it still starts inside the screen.
    const engine::Vec2 at = column_->position();
    if (at.x < EDGE) column_->set_position({EDGE, at.y});
}

engine::Button* add_menu_button(engine::Node& parent, std::string name, std::string key, double width) {
    auto* b = parent.emplace_child<engine::Button>(std::move(name), std::move(key));
    b->set_custom_minimum_size({width, 60.0});
    return b;
}

engine::Label* add_title(engine::Node& parent, std::string name, std::string key) {
    return add_text(parent, std::move(name), std::move(key), "TitleLabel");
}

engine::Label* add_text(engine::Node& parent, std::string name, std::string key, std::string variation) {
    auto* l = parent.emplace_child<engine::Label>(std::move(name), std::move(key));
    l->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    if (!variation.empty()) l->set_theme_type_variation(std::move(variation));
    return l;
}

engine::Control* add_space(engine::Node& parent, std::string name, double height) {
    auto* s = parent.emplace_child<engine::Control>(std::move(name));
    s->set_custom_minimum_size({0.0, height});
    return s;
}

void place_centred(engine::Control& c, engine::Vec2 centre) {
    const engine::Vec2 size = c.combined_minimum_size();
    c.set_size(size);
    c.set_position(centre - size / 2.0);
    if (auto* box = dynamic_cast<engine::Container*>(&c)) box->sort_children();
}

}  // namespace game
