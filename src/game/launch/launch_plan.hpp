// LaunchPlan: what the command line asks the program to do, decided before anything runs. Every
// wrong option, value or output file is found here, so a refused session never starts.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/launch_options.hpp"
#include "game/game.hpp"
#include "game/launch/game_launch.hpp"

namespace game {

struct LaunchPlan {
    enum class Run { Help, Version, Refuse, Play, Gallery, Replay };
    Run run = Run::Play;
    std::string problem;  // Refuse: the one line that says what is wrong
    engine::LaunchOptions options;
    GameLaunch game;
};

LaunchPlan plan_launch(const std::vector<std::string>& args);

// The game as the plan makes it on every build: the system it behaves as, the simulated phone's
// advertisements, the data folder (the player's own unless --data-dir) and the seed.
GameOptions game_options_for(const LaunchPlan& plan);

}  // namespace game
