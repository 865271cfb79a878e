#include "game/ui/screens/screen_kit.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double EDGE = 24.0;
constexpr double SEPARATION = 14.0;
// A column that would reach the screen's edges closes up its gaps to no less than this.
constexpr double TIGHT_SEPARATION = 4.0;
// How near the middle a column left of the avatar may reach: its figure and a gap.
constexpr double AVATAR_ROOM = 90.0;
// A caption is never made smaller than this to fit.
constexpr int SMALLEST_CAPTION = 16;

// How wide the caption of `label` is at its current font size.
double natural_width(const engine::Label& label) {
    return label.combined_minimum_size().x;
}

}  // namespace

void MenuScreen::fit_captions(engine::Node& n, double room) {
    auto* label = dynamic_cast<engine::Label*>(&n);
    if (label && label->visible() && !label->autowrap() && natural_width(*label) > room) {
        shrunk_.push_back({label, label->font_size_override()});
        // Text scales with its size; a step at a time covers what rounding leaves over.
        int size =
            std::max(SMALLEST_CAPTION, static_cast<int>(std::floor(label->font_size() * room / natural_width(*label))));
        label->set_font_size_override(size);
        while (natural_width(*label) > room && size > SMALLEST_CAPTION) label->set_font_size_override(--size);
    }
    for (const auto& c : n.children()) fit_captions(*c, room);
}

MenuScreen::MenuScreen(std::string name) : Control(std::move(name)) {
    column_ = emplace_child<engine::VBoxContainer>("Column");
    column_->set_separation(SEPARATION);
}

void MenuScreen::layout(engine::Vec2 visible) {
    set_position({0.0, 0.0});
    set_size(visible);
    if (!column_) return;
    column_->set_separation(SEPARATION);
    // Captions come back to their own size first: the language may have changed since.
    for (const auto& [label, size] : shrunk_)
        if (label) label->set_font_size_override(size);
    shrunk_.clear();
    const double middle = visible.x / 2.0;
    const bool beside_avatar = column_centre_ < 0.5;
    if (beside_avatar) fit_captions(*column_, middle - AVATAR_ROOM - EDGE);
    const double excess = column_->combined_minimum_size().y - (visible.y - 2.0 * EDGE);
    int shown = 0;
    for (const auto& child : column_->children())
        if (const auto* c = dynamic_cast<const engine::Control*>(child.get()); c && c->visible()) ++shown;
    if (excess > 0.0 && shown > 1)
        column_->set_separation(std::max(TIGHT_SEPARATION, SEPARATION - excess / (shown - 1)));
    place_centred(*column_, {visible.x * column_centre_, visible.y * column_middle_});
    // A long translation widens the column: it stops short of the avatar, and still starts
    // inside the screen.
    engine::Vec2 at = column_->position();
    if (beside_avatar) at.x = std::min(at.x, middle - AVATAR_ROOM - column_->size().x);
    column_->set_position({std::max(at.x, EDGE), at.y});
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
