#include "game/ui/lane_widget.hpp"

#include "game/levels/world.hpp"

namespace game {

bool LaneWidget::world_allows_tilt(const engine::Node& widget, bool power_up) {
    // Lane widget: slot, column, Inputs, world. Power-up widget: Inputs, world.
    const int levels = power_up ? 2 : 4;
    const engine::Node* at = &widget;
    for (int i = 0; i < levels && at; ++i) at = at->parent();
    const auto* world = dynamic_cast<const World*>(at);
    return world && world->needsToTilt;
}

void LaneWidget::drop_tilt_tween() {
    if (tilt_tween) tilt_tween->kill();
    tilt_tween.reset();
}

}  // namespace game
