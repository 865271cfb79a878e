// Tutorial: the guided first run of each mode, played inside an ordinary run while the mode's
// tutorial is due. It takes the spawn stage's ticks (slower enemies, the hint label), the survival
// ramp's ticks, the power-up and the hits, lights the lane of the current target and later the
// power-up, and at completion marks the tutorial done and lets the run go on as a normal one.
#pragma once

#include <memory>

#include "game/levels/tutorial_hooks.hpp"

namespace game {

class Global;
class World;
struct Services;
class TutorialHint;

class Tutorial : public TutorialHooks {
public:
    static constexpr int TUTORIAL_SPEED = 200;
    static constexpr double TUTORIAL_INTERVAL = 1.0;
    static constexpr double TIMER_COMPLETION_SECONDS = 35.0;
    static constexpr double CONSTANT_COMPLETION_SECONDS = 33.0;
    static constexpr double HINT_DELAY_SECONDS = 3.5;
    static constexpr double HINT_POWER_UP_MARK = 30.0;
    static constexpr double RAMP_SECONDS = 30.0;

    Tutorial(World& world, Services& services, Global& global) : world_(world), services_(services), global_(global) {}

    void tutorial_timer_mode() override;
    void tutorial_constant_mode() override;
    void tutorial_timer_ramp(double totalSeconds) override;
    void tutorial_power_up_hook() override;
    void tutorial_hit_hook(Enemy& enemy) override;

    // The blinking hint goes where it belongs now: the current target's lane, or later the power-up.
    void tilt_in_tutorial();
    void stop_all_tilts();

    // The hint label of the run, or null.
    TutorialHint* hint() const;

    // The power-up was fired during a survival tutorial; never cleared while the program runs.
    bool power_up_tutorial_pressed = false;

private:
    // The hint label joins the Inputs layer unless it is there already or no run is played.
    bool add_hint_if_missing();
    bool survival_due() const;
    void complete_timer_tutorial();
    void complete_constant_tutorial();
    // The first widget of every slot of both columns.
    template <typename Fn>
    void for_each_lane_widget(Fn fn) const;

    World& world_;
    Services& services_;
    Global& global_;
};

}  // namespace game
