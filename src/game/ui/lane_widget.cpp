/*
 * Ends a hint's running tween before letting go of it, and reads the reduced-motion setting.
 */
#include "game/ui/lane_widget.hpp"

#include "game/global/reduced_motion.hpp"

namespace game {

bool LaneWidget::calm_hints(const engine::Node& widget) {
    return reduced_motion(widget);
}

void LaneWidget::drop_tilt_tween() {
    if (tilt_tween) tilt_tween->kill();
    tilt_tween.reset();
}

}  // namespace game
