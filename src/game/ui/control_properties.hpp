// Animatable properties of interface controls, for the notices that rise and slide.
#pragma once

#include "engine/core/property.hpp"
#include "engine/ui/control.hpp"

namespace game {

// The control's vertical position within its parent.
inline engine::Property<double> control_y(engine::Control* c) {
    return engine::make_property<double>(
        c, [](engine::Control& x) { return x.position().y; },
        [](engine::Control& x, const double& y) {
            x.set_position({x.position().x, y});
        });
}

}  // namespace game
