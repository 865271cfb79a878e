// LaneWidget: what the lane and power-up widgets share: a blink that hints where to press.
// Blinking starts only while the play field allows hints (its needsToTilt).
#pragma once

#include <memory>

#include "engine/anim/tween.hpp"
#include "engine/core/node.hpp"

namespace game {

class LaneWidget {
public:
    virtual ~LaneWidget() = default;

    virtual void tilt() = 0;
    virtual void stop_tilt() = 0;

    bool is_tilting = false;
    std::shared_ptr<engine::Tween> tilt_tween;

protected:
    // The play field's needsToTilt, reached through the slot, column and Inputs layer for a lane
    // widget and through the Inputs layer for the power-up widget. False away from a play field.
    static bool world_allows_tilt(const engine::Node& widget, bool power_up);
    void drop_tilt_tween();
};

}  // namespace game
