#include "game/actors/player/player_camera.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

PlayerCamera::PlayerCamera(Services& services, Global& global)
    : Camera2D("Camera2D"), services_(services), global_(global) {
    add_to_group("camera");
}

void PlayerCamera::enter_tree() {
    Camera2D::enter_tree();
    // The rest position is taken once; later entries (the avatar changing parent) keep it.
    if (!set_up_) {
        set_up_ = true;
        initial_offset = offset();
    }
}

bool PlayerCamera::shake_allowed() const {
    // Reduced motion means no shake at all, the death's included.
    if (reduced_motion(services_)) return false;
    if (global_.playerDying()) return true;
    // The stored default is on, so a missing store shakes like a fresh install. One key is read,
    // not the whole section: a burst of kills asks at every shot.
    if (!services_.config) return true;
    return services_.config->setting("video", "screenShake").as_bool(true);
}

void PlayerCamera::trigger_shake() {
    if (shake_allowed()) shakeStrength = maxShake;
}

void PlayerCamera::set_shake_values(double _max, double _fade) {
    maxShake = _max;
    shakeFade = _fade;
}

void PlayerCamera::process(double delta) {
    if (shakeStrength > 0.0) {
        // A step toward 0 by the fraction fade x delta, unclamped: a big step may overshoot to 0 or below.
        shakeStrength = shakeStrength * (1.0 - shakeFade * delta);
        // A long frame can overshoot below 0: the shake is over, with no last jolt of that size.
        if (shakeStrength <= 0.0) {
            set_offset(initial_offset);
            return;
        }
        engine::Random& rng = tree()->random();
        const double x = rng.randf_range(-shakeStrength, shakeStrength);
        const double y = rng.randf_range(-shakeStrength, shakeStrength);
        set_offset(initial_offset + engine::Vec2{x, y});
    } else {
        set_offset(initial_offset);
    }
}

}  // namespace game
