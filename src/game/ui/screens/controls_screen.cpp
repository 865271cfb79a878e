#include "game/ui/screens/controls_screen.hpp"

namespace game {

namespace {

constexpr double BACKDROP_MARGIN = 14.0;

}  // namespace

ControlsScreen::ControlsScreen() : SubScreen("ControlsMenu", "controls_title", "BackControls") {
    backdrop_ = emplace_child<engine::Panel>("Backdrop");
    // Behind the column.
    move_child(backdrop_.get(), 0);
    keep_to(false);
}

void ControlsScreen::layout(engine::Vec2 visible) {
    SubScreen::layout(visible);
    if (!column_ || !backdrop_) return;
    // A wide translation may push the column past the right edge; it comes back inside.
    const engine::Vec2 at = column_->position();
    const double right = at.x + column_->size().x;
    if (right > visible.x - BACKDROP_MARGIN) column_->set_position({visible.x - BACKDROP_MARGIN - column_->size().x, at.y});
    const engine::Vec2 margin{BACKDROP_MARGIN, BACKDROP_MARGIN};
    backdrop_->set_position(column_->position() - margin);
    backdrop_->set_size(column_->size() + margin * 2.0);
}

}  // namespace game
