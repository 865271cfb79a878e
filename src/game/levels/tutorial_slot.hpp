// TutorialSlot: the tutorial the play field's parts step into. The running tutorial registers
// here; without one every hook does nothing.
#pragma once

#include "game/levels/tutorial_hooks.hpp"

namespace game {

class TutorialSlot {
public:
    void register_tutorial(TutorialHooks& hooks) { tutorial_ = &hooks; }
    void unregister_tutorial(const TutorialHooks& hooks) {
        if (tutorial_ == &hooks) tutorial_ = nullptr;
    }
    TutorialHooks& hooks() { return tutorial_ ? *tutorial_ : none_; }

private:
    TutorialHooks none_;
    TutorialHooks* tutorial_ = nullptr;
};

}  // namespace game
