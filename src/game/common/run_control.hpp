// What the menu layer asks of the play field to start, pause, continue and leave runs, without
// knowing the play field. The menu layer runs the steps of a start, a restart and a respawn in
// their order; each step here is one of the play field's.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace engine {
class Node2D;
class Tween;
}  // namespace engine

namespace game {

class RunControl {
public:
    virtual ~RunControl() = default;
    // The run clock is shown and counting: from the end of the countdown to the avatar's death.
    virtual bool run_clock_running() const = 0;
    virtual bool is_zooming() const = 0;
    virtual bool is_paused() const = 0;
    virtual void set_paused(bool paused) = 0;
    // The current animation of the run's avatar ("" without one).
    virtual std::string avatar_animation() const = 0;

    // --- the play field's steps of a run's start, restart and respawn
    // The clock back to 00:00 and 100.00%, still stopped.
    virtual void reset_timer() = 0;
    virtual void set_all_patterns() = 0;
    // One of the two arenas at random, shown, with its spawn points taken.
    virtual void choose_arena() = 0;
    // The run's hit and press counts to zero.
    virtual void reset_counts() = 0;
    // The next spawn draws a new pattern.
    virtual void clear_current_pattern() = 0;
    virtual void free_enemies() = 0;
    // `who` becomes the avatar of the runs, its death ending them (one connection only).
    virtual void take_player(engine::Node2D& who) = 0;
    // The avatar's particles restart and its 30-second charge begins; `start_emitter` also lights
    // its start emitter (the first start of a run).
    virtual void charge_avatar(bool start_emitter) = 0;
    // A body left on its death animation is made opaque and plays its respawn.
    virtual void revive_avatar() = 0;
    // The avatar moves into the play field, keeping its place on screen: the countdown and the
    // zoom-out begin.
    virtual void take_avatar_into_field() = 0;
    virtual void create_input() = 0;
    virtual void create_power_up_input() = 0;
    // Adds to `tween` the run's zoom-out: the avatar's camera to its zoom minus the platform's
    // step, over 1 s, ease-out quint. Nothing without an avatar.
    virtual void tween_zoom_out(engine::Tween& tween) = 0;

    // --- key remapping, which runs with no run and, the first time, with no avatar of the runs
    // `who` moves into the play field, keeping its place on screen; no run goes, so no countdown
    // and no zoom of the field's own follow.
    virtual void take_into_field(engine::Node2D& who) = 0;
    // The zoom-out of `who`'s camera, as tween_zoom_out adds it.
    virtual void tween_zoom_out_of(engine::Node2D& who, engine::Tween& tween) = 0;
    // `who` aims along `direction` and fires: a bullet, or with `power_up` the full power-up.
    virtual void test_shot(engine::Node2D& who, engine::Vec2 direction, bool power_up) = 0;
    // The avatar of the runs stops its charge and its particles, and can be hit again.
    virtual void settle_avatar() = 0;
    // The closing zoom: "menu", "controls" or "" for the results.
    virtual void camera_zoom_in(std::string_view where) = 0;
};

}  // namespace game
