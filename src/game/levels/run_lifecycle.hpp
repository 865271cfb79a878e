// RunLifecycle: the play field's side of a run's start and end. It picks the arena, takes the
// avatar into the field with the countdown and the zoom-out, turns the enemies back when a run
// ends, stores the record and checks the mission, and zooms back in. The menu layer orders the
// steps of a start, a restart and a respawn; the lifecycle is what it drives (RunControl), and
// what the actors and widgets in the field ask of it (PlayFieldHooks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/core/scene_tree_timer.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/node2d.hpp"
#include "game/common/play_field_hooks.hpp"
#include "game/common/run_control.hpp"
#include "game/global/run_sampler.hpp"

namespace game {

class Global;
class Inputs;
class LaneWidgets;
class LightsOverlay;
class RunClock;
class ScoreAndCombo;
struct Services;
class Player;
class ShotJudge;
class Spawner;
class World;

// The texts and numbers of a run that has just ended, as the results screen is given them.
struct EndedRun {
    std::string time;      // "%02d:%02d", without the gold tag
    std::string accuracy;  // "%.2f%%", without the gold tag
    int64_t max_combo = 0;
    int64_t score = 0;
    bool is_record = false;
};

class RunLifecycle : public RunControl, public PlayFieldHooks {
public:
    // The parts whose steps a start, a restart and a respawn take besides its own.
    RunLifecycle(World& world, Services& services, Global& global, Spawner& spawner, ShotJudge& judge,
                 LaneWidgets& widgets)
        : world_(world), services_(services), global_(global), spawner_(spawner), judge_(judge), widgets_(widgets) {}

    // The field's fixed children that a run's start and end show, hide, reset and free.
    void set_field(RunClock& clock, ScoreAndCombo& hud, LightsOverlay* lights, Inputs& layer, engine::Node2D& enemies);

    // --- what the menu layer asks (RunControl)
    bool run_clock_running() const override;
    bool is_zooming() const override { return is_zooming_; }
    bool is_paused() const override { return is_paused_; }
    void set_paused(bool paused) override { is_paused_ = paused; }
    std::string avatar_animation() const override;
    void reset_timer() override;
    void set_all_patterns() override;
    // One of the two arenas at random, each with probability one half.
    void choose_arena() override;
    void reset_counts() override;
    void clear_current_pattern() override;
    void free_enemies() override;
    void take_player(engine::Node2D& who) override;
    void charge_avatar(bool start_emitter) override;
    void revive_avatar() override;
    void take_avatar_into_field() override;
    void create_input() override;
    void create_power_up_input() override;
    // The zoom-out step of the avatar's camera, added to `tween`.
    void tween_zoom_out(engine::Tween& tween) override;
    // Key remapping: `who` comes into the field, keeping its place on screen.
    void take_into_field(engine::Node2D& who) override;
    void tween_zoom_out_of(engine::Node2D& who, engine::Tween& tween) override;
    void test_shot(engine::Node2D& who, engine::Vec2 direction, bool power_up) override;
    // The end of key remapping: the avatar's charge and particles stop, it can be hit again.
    void settle_avatar() override;
    // The camera zooms back to 1 and the screen darkens over 2 s; then the avatar returns to the
    // menu layer, which shows the main menu ("menu"), the options ("controls") or the results.
    void camera_zoom_in(std::string_view where) override;

    // --- what the field's actors and widgets ask (PlayFieldHooks)
    // Enemies turn back, lane widgets go, the clock stops.
    void mirror_enemies() override;
    bool allows_hints() const override { return needsToTilt_; }

    // The play field's child_entered_tree: the avatar coming in starts the countdown and the zoom.
    void _on_child_entered_tree(engine::Node* child);
    void add_start_timer();
    void camera_zoom_out(engine::Node2D& who);
    // The zoom-out step of `who`'s camera (nothing for null or one without a camera).
    void tween_zoom_out(Player* who, engine::Tween& tween);
    void _on_player_death();
    // Leaving a paused run: it ends as a death ends it, and the closing zoom leads to the main menu.
    void _on_menu_to_menu();

    const EndedRun& last_run() const { return last_run_; }
    // The run's score and accuracy over its time, for the results chart.
    const RunSampler& sampler() const { return sampler_; }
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
    Services& services_;
    Global& global_;
    Spawner& spawner_;
    ShotJudge& judge_;
    LaneWidgets& widgets_;
    engine::Handle<RunClock> clock_;
    engine::Handle<ScoreAndCombo> hud_;
    engine::Handle<LightsOverlay> lights_;
    engine::Handle<Inputs> layer_;
    engine::Handle<engine::Node2D> enemies_;
    EndedRun last_run_;
    RunSampler sampler_;
    bool is_paused_ = false;
    bool is_zooming_ = false;
    bool needsToTilt_ = true;
    engine::Connection death_connection_;
    std::shared_ptr<engine::SceneTreeTimer> start_clock_wait_;
};

}  // namespace game
