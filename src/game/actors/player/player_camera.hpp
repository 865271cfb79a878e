// PlayerCamera: the avatar's camera (tag "camera"). Besides zoom it carries the screen shake:
// a triggered shake starts at maxShake and decays by shakeFade per second, jolting the drawing
// offset around its rest position by fresh random amounts every frame.
#pragma once

#include "engine/anim/property.hpp"
#include "engine/scene2d/camera2d.hpp"
#include "game/common/services.hpp"

namespace game {

class PlayerCamera : public engine::Camera2D {
public:
    // Shake of shots before the first power-up or death of the program's life.
    static constexpr double DEFAULT_MAX_SHAKE = 5.0;
    static constexpr double DEFAULT_SHAKE_FADE = 5.0;

    PlayerCamera(Services& services, Global& global);

    // Starts a shake at full strength when the screen-shake setting is on or the avatar is dying,
    // and never with reduced motion.
    void trigger_shake();
    void set_shake_values(double _max, double _fade);
    // Whether a trigger now would shake.
    bool shake_allowed() const;

    double maxShake = DEFAULT_MAX_SHAKE;
    double shakeFade = DEFAULT_SHAKE_FADE;
    double shakeStrength = 0.0;
    engine::Vec2 initial_offset{};

    void enter_tree() override;
    void process(double delta) override;

private:
    Services& services_;
    Global& global_;
    bool set_up_ = false;
};

// The zoom of a camera, for property animations.
inline engine::Property<engine::Vec2> camera_zoom(engine::Camera2D* camera) {
    return engine::make_property<engine::Vec2>(
        camera, [](engine::Camera2D& c) { return c.zoom(); },
        [](engine::Camera2D& c, const engine::Vec2& z) { c.set_zoom(z); });
}

}  // namespace game
