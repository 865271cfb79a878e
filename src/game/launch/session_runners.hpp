// The session runners, one per kind of launch. Each build links its own set: the desktop's (a
// window, or headless) or the browser's, so the launch itself reads the same on every system.
#pragma once

#include "game/launch/launch_plan.hpp"

namespace game {

// Each returns the program's exit status.
int run_play(const LaunchPlan& plan);     // the game, with the bot or --start when asked
int run_gallery(const LaunchPlan& plan);  // a gallery view in place of the game
int run_replay(const LaunchPlan& plan);   // a stored replay played again

}  // namespace game
