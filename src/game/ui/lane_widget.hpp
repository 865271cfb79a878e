// LaneWidget: what the lane and power-up widgets share: a blink that hints where to press.
// Blinking starts only while the play field allows hints (its needsToTilt). With reduced motion
// the hint is a steady highlight instead, faded in once.
#pragma once

#include <memory>

#include "engine/anim/property.hpp"
#include "engine/anim/tween.hpp"
#include "engine/anim/tween_runner.hpp"
#include "engine/core/node.hpp"
#include "game/common/play_field_hooks.hpp"

namespace game {

class LaneWidget {
public:
    static constexpr double BLINK_STEP = 0.3;
    // The steady highlight's fade-in.
    static constexpr double CALM_FADE = 0.6;

    virtual ~LaneWidget() = default;

    virtual void tilt() = 0;
    virtual void stop_tilt() = 0;

    bool is_tilting = false;
    std::shared_ptr<engine::Tween> tilt_tween;

    // The play field that made the widget; none away from a play field (the gallery's).
    const PlayFieldHooks* field = nullptr;

protected:
    // The play field's needsToTilt; false away from a play field.
    bool field_allows_tilt() const { return field && field->allows_hints(); }
    void drop_tilt_tween();
    // The hint's animation on `value`, from `off` to `on` and back without end, or to `on` once
    // with reduced motion.
    template <class T>
    void start_blink(engine::Node& owner, engine::Property<T> value, T off, T on);
    static bool calm_hints(const engine::Node& widget);
};

template <class T>
void LaneWidget::start_blink(engine::Node& owner, engine::Property<T> value, T off, T on) {
    tilt_tween = engine::create_tween(owner);
    if (calm_hints(owner)) {
        tilt_tween->tween_property(value, on, CALM_FADE);
        return;
    }
    tilt_tween->set_loops(0);
    tilt_tween->tween_property(value, off, BLINK_STEP);
    tilt_tween->tween_property(value, on, BLINK_STEP);
}

}  // namespace game
