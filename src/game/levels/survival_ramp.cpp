#include "game/levels/survival_ramp.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"
#include "game/common/speed_follower.hpp"
#include "game/common/survival_pace.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/resource_cache.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/tutorial_slot.hpp"

namespace game {

namespace {

constexpr double BASE_SPEED = SURVIVAL_BASE_SPEED;
constexpr double TOP_SPEED = SURVIVAL_TOP_SPEED;
constexpr double BASE_SPAWN_INTERVAL = SURVIVAL_BASE_INTERVAL;
constexpr double SPAWN_INTERVAL_RANGE = SURVIVAL_INTERVAL_RANGE;
constexpr double CURVE_EXPONENT = SURVIVAL_CURVE_EXPONENT;
// The notice stands large at the centre of the screen for its moment, between the clock (with
// the pause button below it) and the avatar, at NOTICE_SCALE times its image's size whatever
// the camera's zoom.
constexpr double NOTICE_HEIGHT_SHARE = 0.31;
constexpr double NOTICE_SCALE = 2.4;

// ln(21) so that the curve reaches the top speed at 600 seconds.
double survival_speed_at(double seconds) {
    const double t = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const double speed = BASE_SPEED + (TOP_SPEED - BASE_SPEED) * std::log(1.0 + 2.0 * t / 60.0) / std::log(21.0);
    return std::min(speed, TOP_SPEED);
}

// From the stored (whole) speed, so the interval follows what enemies actually walk at.
double survival_interval_for(int speed) {
    const double ratio = std::clamp((speed - BASE_SPEED) / (TOP_SPEED - BASE_SPEED), 0.0, 1.0);
    return BASE_SPAWN_INTERVAL - SPAWN_INTERVAL_RANGE * std::pow(ratio, CURVE_EXPONENT);
}

bool survival_tutorial_pending(const Services& services) {
    return services.save_load && services.save_load->needs_tutorial("timer");
}

void place_notice(engine::Sprite2D& notice, const RunClock* clock) {
    if (!clock || !clock->tree()) return;
    const double pixel = clock->screen_pixel();
    const engine::Vec2 visible = clock->tree()->system<engine::Viewport>().visible_size();
    // The clock's position is the top centre of the screen, in the field's coordinates.
    const double below_clock = (visible.y * NOTICE_HEIGHT_SHARE - RunClock::SCREEN_TOP) * pixel;
    notice.set_centered(true);
    notice.set_scale({NOTICE_SCALE * pixel, NOTICE_SCALE * pixel});
    notice.set_position({clock->position().x, clock->position().y + below_clock});
}

}  // namespace

void SurvivalRamp::_on_timer_time_elapsed(double totalSeconds) {
    if (global_.mode != RunMode::Timer) return;
    if (global_.enemySpeed >= static_cast<int>(TOP_SPEED)) return;

    if (std::unique_ptr<engine::Node> notice = templates_.load_resource(scene_paths::SPEED_UP_NOTICE)) {
        if (auto* placed = dynamic_cast<engine::Sprite2D*>(notice.get())) place_notice(*placed, clock_);
        if (engine::Node2D* field = field_.get()) field->add_child(std::move(notice));
    }

    if (survival_tutorial_pending(services_)) {
        tutorials_.hooks().tutorial_timer_ramp(totalSeconds);
        return;
    }

    engine::print(totalSeconds);
    const double speed = survival_speed_at(totalSeconds);
    global_.enemySpeed = speed;
    if (engine::Node* enemies = enemies_.get()) {
        for (const auto& child : enemies->children())
            if (auto* follower = dynamic_cast<SpeedFollower*>(child.get())) follower->set_speed(global_.enemySpeed);
    }
    const double interval = survival_interval_for(global_.enemySpeed);
    global_.spawnSpeed = interval;
    engine::print("Velocidad: ", speed, " | Spawn rate: ", interval,
                  " | Enemigos/seg: ", static_cast<int64_t>(std::llround(1.0 / interval)),
                  " | Total Seconds: ", totalSeconds);
}

}  // namespace game
