/*
 * Builds the remapping hints inside the lane cells and the centre object, then positions them for
 * a given screen size and zoom. The constructor makes the columns first and adds one hidden panel
 * per row of PLACES; labels_ keeps the same order, so one index serves the table, the layout and
 * the show and hide calls. layout places the columns before the hints, because the hints are
 * positioned from the cells. confirm works apart from these, with a panel of its own that a tween
 * fades and removes.
 */
#include "game/ui/remap_hints.hpp"

#include <string>
#include <string_view>

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/label.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/common/lane_columns.hpp"

namespace game {

namespace {

struct HintPlace {
    std::string_view name;
    std::string_view cell;  // a lane cell, or "" for the centre
    std::string_view text_key;
};

// In binding order.
constexpr std::array<HintPlace, RemapHints::COUNT> PLACES = {{
    {"tl", "TOP_LEFT", "controls_hint_left"},
    {"ml", "MID_LEFT", "controls_hint_left"},
    {"bl", "BOT_LEFT", "controls_hint_left"},
    {"br", "BOT_RIGHT", "controls_hint_right"},
    {"bm", "MID_RIGHT", "controls_hint_right"},
    {"bt", "TOP_RIGHT", "controls_hint_right"},
    {"pu", "", "controls_hint_power_up"},
}};

engine::PanelContainer* add_hint(engine::Node& parent, const HintPlace& place) {
    auto* panel = parent.emplace_child<engine::PanelContainer>(std::string(place.name));
    auto* text = panel->emplace_child<engine::Label>("Text", std::string(place.text_key));
    text->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    text->set_theme_type_variation("RemapLabel");
    panel->hide();
    return panel;
}

void centre_in(engine::PanelContainer& hint, engine::Vec2 size) {
    const engine::Vec2 own = hint.combined_minimum_size();
    hint.set_size(own);
    // A zero size gives minus half the hint's own size: a 100 by 40 hint goes to (-50, -20),
    // centred on its parent's origin. layout uses this for the power-up, whose parent's origin is
    // mid-screen.
    hint.set_position(size / 2.0 - own / 2.0);
    hint.sort_children();
}

}  // namespace

RemapHints::RemapHints() : Control("RemapHints") {
    left_ = emplace_child<engine::VBoxContainer>("LEFT");
    right_ = emplace_child<engine::VBoxContainer>("RIGHT");
    add_lane_cells(*left_, Side::Left);
    add_lane_cells(*right_, Side::Right);
    power_up_ = emplace_child<engine::Control>("PowerUp");
    for (std::size_t i = 0; i < COUNT; ++i) {
        const HintPlace& place = PLACES[i];
        engine::Node* parent = power_up_;
        if (!place.cell.empty()) {
            // Cell names are tried in the left column, then the right; each name in PLACES must
            // match a cell that add_lane_cells made, as the parent is dereferenced below.
            parent = left_->find_child(place.cell);
            if (!parent) parent = right_->find_child(place.cell);
        }
        labels_[i] = add_hint(*parent, place);
    }
}

void RemapHints::layout(engine::Vec2 visible, double zoom) {
    set_position({0.0, 0.0});
    set_size(visible);
    // Cell sizes and global positions are read in the loop below, so both columns must be placed
    // and sorted first.
    place_lane_columns(*left_, *right_, visible);
    left_->sort_children();
    right_->sort_children();
    power_up_->set_position(visible / 2.0);
    for (std::size_t i = 0; i < COUNT; ++i) {
        auto* place = dynamic_cast<engine::Control*>(labels_[i]->parent());
        // Lane hints pass through here too: this gives them the size that beside_portal reads, and
        // only their position is replaced afterwards.
        centre_in(*labels_[i], place == power_up_ ? engine::Vec2{} : place->size());
        const auto lane = lane_index(PLACES[i].cell);
        if (lane)
            beside_portal(*labels_[i], *place, portal_on_screen(LANES[*lane].default_spawn, visible, zoom),
                          LANES[*lane].side);
    }
}

// The arrow of a lane's hint points at its portal from the arena's side of it, never over it.
void RemapHints::beside_portal(engine::PanelContainer& hint, const engine::Control& cell, engine::Rect2 portal,
                               Side side) {
    const engine::Vec2 own = hint.size();
    // A left portal ending at x 160 puts the hint at 172; a right portal starting at 1000 puts an
    // 80 wide hint at 908, so it ends 12 short of the portal.
    const double x = side == Side::Left ? portal.end().x + PORTAL_GAP : portal.position.x - PORTAL_GAP - own.x;
    const double y = portal.position.y + portal.size.y / 2.0 - own.y / 2.0;
    // x and y are in this control's space but the hint is a child of the cell, so the cell's
    // offset is taken off.
    hint.set_position(engine::Vec2{x, y} - (cell.global_position() - global_position()));
}

void RemapHints::confirm(const std::string& text) {
    // Looked up before the new panel is added under the same name, so only an earlier notice can
    // be found.
    if (engine::Node* earlier = find_child("Confirmed")) earlier->queue_free();
    auto* panel = emplace_child<engine::PanelContainer>("Confirmed");
    auto* said = panel->emplace_child<engine::Label>("Text");
    said->set_auto_translate(false);
    said->set_text(text);
    said->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    said->set_theme_type_variation("RemapLabel");
    said->set_font_size_override(CONFIRM_FONT_SIZE);
    const engine::Vec2 own = panel->combined_minimum_size();
    panel->set_size(own);
    // Uses the size set by layout, which must have run. On a 1000 high screen a 40 high notice
    // gets its top at 780 - 20 = 760.
    panel->set_position({size().x / 2.0 - own.x / 2.0, size().y * CONFIRM_AT - own.y / 2.0});
    panel->sort_children();
    engine::Handle<engine::PanelContainer> self(panel);
    auto tween = engine::create_tween(*panel);
    tween->tween_interval(CONFIRM_HOLD_SECONDS);
    tween->tween_property(engine::props::opacity(panel), 0.0, CONFIRM_FADE_SECONDS);
    // This runs 1.8 seconds later, when a newer notice may already have freed the panel; the
    // handle is tested for that.
    tween->tween_callback([self] {
        if (self) self->queue_free();
    });
}

engine::PanelContainer* RemapHints::label(std::size_t index) const {
    return index < COUNT ? labels_[index] : nullptr;
}

void RemapHints::hide_all() {
    for (engine::PanelContainer* l : labels_) l->hide();
}

void RemapHints::show_label(std::size_t index) {
    if (index < COUNT) labels_[index]->show();
}

void RemapHints::hide_label(std::size_t index) {
    if (index < COUNT) labels_[index]->hide();
}

}  // namespace game
