// GameLaunch: the game's own command-line options, read after the ones every build understands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/global/scriptable_ad_sdk.hpp"

namespace game {

struct GameLaunch {
    std::optional<std::string> start;  // "timer" or "constant": the menus are gone through to that run
    bool bot = false;
    double bot_miss = 0.0;
    std::optional<int64_t> bot_runs;
    std::optional<double> bot_lapse;
    std::optional<std::string> gallery;  // a gallery view instead of the game ("" is the review screen)
    AdFill ads = AdFill::Fill;           // how the simulated phone's advertisements answer
    std::optional<std::filesystem::path> replay;
    bool report_presents = false;  // a line for each frame that took a key press in (latency bench)
};

// Reads `rest` (the arguments the engine's options left) into `launch`; the one line that says
// what is wrong, if anything is.
std::optional<std::string> parse_game_options(const std::vector<std::string>& rest, GameLaunch& launch);

}  // namespace game
