#include "game/ui/lane_widget.hpp"

#include "game/common/play_field_hooks.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

bool LaneWidget::world_allows_tilt(const engine::Node& widget, bool power_up) {
    // Lane widget: slot, column, Inputs, world. Power-up widget: Inputs, world.
    const int levels = power_up ? 2 : 4;
    const engine::Node* at = &widget;
    for (int i = 0; i < levels && at; ++i) at = at->parent();
    const auto* field = dynamic_cast<const PlayFieldHooks*>(at);
    return field && field->allows_hints();
}

bool LaneWidget::calm_hints(const engine::Node& widget) {
    return reduced_motion(widget);
}

void LaneWidget::drop_tilt_tween() {
    if (tilt_tween) tilt_tween->kill();
    tilt_tween.reset();
}

}  // namespace game
