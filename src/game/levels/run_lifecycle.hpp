// RunLifecycle: the play field's side of a run's start and end. It resets a run, picks its arena,
// takes the avatar into the field with the countdown and the zoom-out, turns the enemies back at
// the avatar's death, stores the record and checks the mission, and zooms back in. The menu side
// of the lifecycle builds on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene_tree_timer.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/node2d.hpp"

namespace game {

class World;

// The texts and numbers of a run that has just ended, as the results screen is given them.
struct EndedRun {
    std::string time;      // "%02d:%02d", without the gold tag
    std::string accuracy;  // "%.2f%%", without the gold tag
    int64_t max_combo = 0;
    int64_t score = 0;
    bool is_record = false;
};

class RunLifecycle {
public:
    explicit RunLifecycle(World& world) : world_(world) {}

    // Starts a run of `mode` ("timer" or "constant") with the avatar of the menu layer: the first
    // start, or the restart path once a run has ended.
    void start_run(std::string_view mode);
    // The play field's child_entered_tree: the avatar coming in starts the countdown and the zoom.
    void _on_child_entered_tree(engine::Node* child);
    void add_start_timer();
    void camera_zoom_out(engine::Node2D& who);
    // Enemies turn back, lane widgets go, the clock stops.
    void mirror_enemies();
    void _on_player_death();
    // The camera zooms back to 1 over 2 s, then the avatar returns to the menu layer.
    void camera_zoom_in(std::string_view where);

    const EndedRun& last_run() const { return last_run_; }
    // True while the camera zooms back in at the end of a run.
    bool is_zooming() const { return is_zooming_; }
    // The blinking hints of the lane widgets may start; the tutorials hold them back.
    bool needsToTilt() const { return needsToTilt_; }
    void set_needsToTilt(bool allowed) { needsToTilt_ = allowed; }

private:
    void restart_run();
    void take_avatar_into_field(engine::Node2D& who);
    void commit_run();

    World& world_;
    EndedRun last_run_;
    bool is_zooming_ = false;
    bool needsToTilt_ = true;
    engine::Connection death_connection_;
    std::shared_ptr<engine::SceneTreeTimer> start_clock_wait_;
};

}  // namespace game
