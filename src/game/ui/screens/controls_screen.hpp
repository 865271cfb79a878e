// ControlsScreen: the key remapping screen. It stands over the open arena, so its column sits on
// a panel of its own, and on the side away from the lane being bound, where it hides no hint.
#pragma once

#include "engine/ui/panel.hpp"
#include "game/ui/screens/sub_screen.hpp"

namespace game {

class ControlsScreen : public SubScreen {
public:
    ControlsScreen();

    // The column goes to the left half (`left`) or the right one; laid out at the next layout().
    void keep_to(bool left) { column_centre_ = left ? LEFT_CENTRE : RIGHT_CENTRE; }
    bool kept_left() const { return column_centre_ == LEFT_CENTRE; }
    engine::Panel* backdrop() const { return backdrop_.get(); }

    void layout(engine::Vec2 visible) override;

private:
    // The centres of the two lane columns, as shares of the visible width.
    static constexpr double LEFT_CENTRE = 0.2;
    static constexpr double RIGHT_CENTRE = 0.8;

    engine::Handle<engine::Panel> backdrop_;
};

}  // namespace game
