// The session runners, one per kind of launch. Each build links its own set: the desktop's (a
// window, or headless) or the browser's, so the launch itself reads the same on every system.
#pragma once

#include <string>

#include "game/launch/launch_plan.hpp"

namespace game {

// Each returns the program's exit status.
int run_play(const LaunchPlan& plan);     // the game, with the bot or --start when asked
int run_gallery(const LaunchPlan& plan);  // a gallery view in place of the game
int run_replay(const LaunchPlan& plan);   // a stored replay played again

// Where this build shows a refused option besides standard error (the browser's page).
void show_refusal(const std::string& problem);

// A wrong option or value: one line naming it, then exit status 2.
int refuse(const std::string& problem);

}  // namespace game
