// ControlsScreen: the key remapping screen. It stands over the open arena, so its column sits on
// a panel of its own, on the side away from the lane being bound, where it hides no hint, and
// between that side's portals and the avatar, so it hides neither.
#pragma once

#include "engine/ui/panel.hpp"
#include "game/ui/screens/sub_screen.hpp"

namespace game {

class ControlsScreen : public SubScreen {
public:
    ControlsScreen();

    // The column goes to the left half (`left`) or the right one; laid out at the next layout().
    void keep_to(bool left) { left_ = left; }
    bool kept_left() const { return left_; }
    // The camera's zoom while keys are remapped, which places the portals on screen.
    void set_zoom(double zoom) { zoom_ = zoom; }
    engine::Panel* backdrop() const { return backdrop_.get(); }
    // The power-up's callout over the avatar, which the panel keeps clear of however wide its
    // text makes it.
    void keep_clear_of(engine::Control* callout) { callout_ = callout; }

    void layout(engine::Vec2 visible) override;

    // Room between the panel and a portal.
    static constexpr double GAP = 8.0;
    // Half the width kept clear in the middle: the avatar's circle, and the power-up's callout
    // over it.
    static constexpr double AVATAR_CLEARANCE = 112.0;

private:
    // Where the panel may stand on the kept side: from x to y.
    engine::Vec2 free_span(engine::Vec2 visible) const;

    bool left_ = false;
    double zoom_ = 0.4;
    engine::Handle<engine::Panel> backdrop_;
    engine::Handle<engine::Control> callout_;
};

}  // namespace game
