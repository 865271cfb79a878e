// The run's phase as one typed state: whether the avatar is in the field or the menus hold it, and
// whether a death (or a quit to the menu) has ended the run so that the next start is a restart.
// Every move between phases is one of the four steps below.
#pragma once

namespace game {

enum class RunPhase {
    Menu,     // the menus hold the avatar; no run has ended since the last start
    Running,  // the avatar is in the field
    Dying,    // the avatar is falling; the field has not handed back to the menus yet
    Ended,    // the run has ended: the results or the menu show, the next start restarts
};

class RunPhaseState {
public:
    RunPhase phase() const { return phase_; }

    // The avatar is dying, or a run has ended and not been restarted.
    bool playerDying() const { return phase_ == RunPhase::Dying || phase_ == RunPhase::Ended; }
    // The menus hold the avatar.
    bool playerFromOptions() const { return phase_ == RunPhase::Menu || phase_ == RunPhase::Ended; }

    // A start, restart or respawn takes the avatar into the field.
    void enter_field() { phase_ = playerDying() ? RunPhase::Dying : RunPhase::Running; }
    // The run hands the avatar back to the menus.
    void leave_field() { phase_ = playerDying() ? RunPhase::Ended : RunPhase::Menu; }
    // A death, or a quit that ends the run.
    void end_run() { phase_ = playerFromOptions() ? RunPhase::Ended : RunPhase::Dying; }
    // The avatar gets up again.
    void revive() { phase_ = playerFromOptions() ? RunPhase::Menu : RunPhase::Running; }

private:
    RunPhase phase_ = RunPhase::Menu;
};

}  // namespace game
