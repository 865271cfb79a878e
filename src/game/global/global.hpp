// Global: the game state every part of the play field reads: mode, lane layout, survival pace,
// the run phase, the camera zoom step of this system, and the frame freeze.
#pragma once

#include <string>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree_timer.hpp"
#include "engine/platform/system_info.hpp"
#include "game/common/run_mode.hpp"
#include "game/common/run_phase.hpp"
#include "game/common/survival_pace.hpp"
#include "game/global/whole_number.hpp"

namespace game {

class ConfigFileManager;

class Global : public engine::Node {
public:
    Global(ConfigFileManager& config, engine::SystemInfo system);

    // Start-up: the zoom step of this system, then the lane layout.
    void start();
    void update_keys();
    // Game time runs at `timescale` for `duration` seconds of real time, then at 1.0 again.
    void frame_freeze(double timescale, double duration);

    const engine::SystemInfo& system() const { return system_; }

    int keys = 3;
    double spawnSpeed = SURVIVAL_BASE_INTERVAL;
    WholeNumber enemySpeed = SURVIVAL_BASE_SPEED;
    // The phase flags the play field reads; the steps between phases are the run phase's own.
    bool playerDying() const { return run_phase_.playerDying(); }
    bool playerFromOptions() const { return run_phase_.playerFromOptions(); }
    RunPhaseState& run_phase() { return run_phase_; }
    const RunPhaseState& run_phase() const { return run_phase_; }
    RunMode mode = RunMode::Timer;
    engine::Vec2 OS_camera_zoom{0.6, 0.6};

private:
    ConfigFileManager& config_;
    engine::SystemInfo system_;
    RunPhaseState run_phase_;
    std::shared_ptr<engine::SceneTreeTimer> freeze_timer_;
};

}  // namespace game
