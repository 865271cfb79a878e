/*
 * Fits the key remapping column and the panel behind it into the strip between one side's portals
 * and the middle of the screen. layout() gets that strip from free_span(), sizes the column to it,
 * lets SubScreen::layout place the column and then wraps the panel round the result. Side, zoom
 * and callout are read at that moment, so a change to them shows at the next layout.
 */
#include "game/ui/screens/controls_screen.hpp"

#include <algorithm>
#include <functional>

#include "engine/ui/label.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/common/lanes.hpp"

namespace game {

namespace {

constexpr double BACKDROP_MARGIN = 14.0;

// Wrapped texts measure their height at their width: they get the column's before it is laid out.
void widen_wrapped(engine::Node& n, double width) {
    if (auto* l = dynamic_cast<engine::Label*>(&n); l && l->autowrap()) l->set_size({width, l->size().y});
    for (const auto& c : n.children()) widen_wrapped(*c, width);
}

}  // namespace

ControlsScreen::ControlsScreen() : SubScreen("ControlsMenu", "controls_title", "BackControls") {
    backdrop_ = emplace_child<engine::Panel>("Backdrop");
    // Behind the column.
    move_child(backdrop_.get(), 0);
    keep_to(false);
}

engine::Vec2 ControlsScreen::free_span(engine::Vec2 visible) const {
    // The outer edge of the side's portals, as the remapping camera shows them.
    double portals_left = 0.0, portals_right = visible.x;
    for (const LaneInfo& lane : LANES) {
        const engine::Rect2 p = portal_on_screen(lane.default_spawn, visible, zoom_);
        if (lane.side == Side::Left)
            portals_left = std::max(portals_left, p.end().x);
        else
            portals_right = std::min(portals_right, p.position.x);
    }
    const double middle = visible.x / 2.0;
    double clearance = AVATAR_CLEARANCE;
    if (callout_) clearance = std::max(clearance, callout_->combined_minimum_size().x / 2.0 + GAP);
    // With a width of 1280, left portals ending at 200 and no callout, the left strip runs from
    // 208 to 528.
    return kept_left() ? engine::Vec2{portals_left + GAP, middle - clearance}
                       : engine::Vec2{middle + clearance, portals_right - GAP};
}

void ControlsScreen::layout(engine::Vec2 visible) {
    if (!column_ || !backdrop_) {
        SubScreen::layout(visible);
        return;
    }
    const engine::Vec2 span = free_span(visible);
    // The margins come off both sides, so 208 to 528 leaves a column of 292; too narrow a strip
    // gives 0, not a negative width.
    const double width = std::max(0.0, span.y - span.x - 2.0 * BACKDROP_MARGIN);
    column_->set_custom_minimum_size({width, 0.0});
    if (back()) back()->set_custom_minimum_size({width, back()->custom_minimum_size().y});
    widen_wrapped(*column_, width);
    // A fraction of the visible width: 368 of 1280 is 0.2875.
    column_centre_ = (span.x + span.y) / 2.0 / visible.x;
    SubScreen::layout(visible);
    const engine::Vec2 margin{BACKDROP_MARGIN, BACKDROP_MARGIN};
    // Needs the position and size the base layout has just given the column.
    backdrop_->set_position(column_->position() - margin);
    backdrop_->set_size(column_->size() + margin * 2.0);
}

}  // namespace game
