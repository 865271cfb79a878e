/*
 * Picks the camera zoom by operating system, reads the lane count from the settings, and changes
 * the tree's time scale for a limited time.
 */
#include "game/global/global.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/global/config_file_manager.hpp"

namespace game {

Global::Global(ConfigFileManager& config, engine::SystemInfo system)
    : Node("Global"), config_(config), system_(std::move(system)) {
    // The freeze's restore must run while the game is paused too.
    set_process_mode(engine::ProcessMode::Always);
}

void Global::start() {
    if (system_.os_name == "Windows")
        OS_camera_zoom = {0.6, 0.6};
    else if (system_.os_name == "Android")
        OS_camera_zoom = {0.5, 0.5};
    else
        OS_camera_zoom = {0.6, 0.6};
    update_keys();
}

void Global::update_keys() {
    keys = static_cast<int>(config_.load_keys_settings().get("amount", engine::Value(3)).as_int(3));
}

void Global::frame_freeze(double timescale, double duration) {
    engine::SceneTree* t = tree();
    if (!t) return;
    t->set_time_scale(timescale);
    // The timer must ignore the time scale: at 0.1, a scaled timer of 0.2 seconds would last 2
    // real seconds, and at 0 it would never end.
    freeze_timer_ = t->create_timer(duration, /*process_always=*/true, /*ignore_time_scale=*/true);
    freeze_timer_->timeout.connect(*this, [this] {
        // The tree is looked up again because the node may have left it meanwhile.
        if (engine::SceneTree* tr = tree()) tr->set_time_scale(1.0);
    });
}

}  // namespace game
