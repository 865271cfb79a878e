// RunLifecycle: the play field's side of a run's start and end. It picks the arena, takes the
// avatar into the field with the countdown and the zoom-out, turns the enemies back when a run
// ends, stores the record and checks the mission, and zooms back in. The menu layer orders the
// steps of a start, a restart and a respawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/core/scene_tree_timer.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/node2d.hpp"

namespace game {

class Player;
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

    // --- the play field's steps of a start, restart and respawn (the menu layer orders them)
    // One of the two arenas at random, each with probability one half.
    void choose_arena();
    void take_player(engine::Node2D& who);
    void charge_avatar(bool start_emitter);
    void revive_avatar();
    void take_avatar_into_field();
    void free_enemies();

    // The play field's child_entered_tree: the avatar coming in starts the countdown and the zoom.
    void _on_child_entered_tree(engine::Node* child);
    void add_start_timer();
    void camera_zoom_out(engine::Node2D& who);
    // The zoom-out step of the avatar's camera, added to `tween`.
    void tween_zoom_out(engine::Tween& tween);
    // The same for `who` (nothing for null or one without a camera).
    void tween_zoom_out(Player* who, engine::Tween& tween);
    // Key remapping: `who` comes into the field, keeping its place on screen.
    void take_into_field(engine::Node2D& who);
    // The end of key remapping: the avatar's charge and particles stop, it can be hit again.
    void settle_avatar();
    // Enemies turn back, lane widgets go, the clock stops.
    void mirror_enemies();
    void _on_player_death();
    // Leaving a paused run: it ends as a death ends it, and the closing zoom leads to the main menu.
    void _on_menu_to_menu();
    // The camera zooms back to 1 and the screen darkens over 2 s; then the avatar returns to the
    // menu layer, which shows the main menu ("menu"), the options ("controls") or the results.
    void camera_zoom_in(std::string_view where);

    const EndedRun& last_run() const { return last_run_; }
    // True while the camera zooms back in at the end of a run.
    bool is_zooming() const { return is_zooming_; }
    // The blinking hints of the lane widgets may start; the tutorials hold them back.
    bool needsToTilt() const { return needsToTilt_; }
    void set_needsToTilt(bool allowed) { needsToTilt_ = allowed; }

private:
    // The tutorial hint label of the run goes, if there is one.
    void free_tutorial_hint();
    // Stores the run when it beats the best and checks the mission, unless its tutorial is due;
    // then hands the run's texts to the results screen.
    void commit_run();

    World& world_;
    EndedRun last_run_;
    bool is_zooming_ = false;
    bool needsToTilt_ = true;
    engine::Connection death_connection_;
    std::shared_ptr<engine::SceneTreeTimer> start_clock_wait_;
};

}  // namespace game
