// LaunchDriver: who presses keys besides the player: the bot, or the way through the menus that
// --start takes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/input_event.hpp"
#include "game/bot/bot.hpp"
#include "game/bot/menu_pilot.hpp"
#include "game/launch/game_launch.hpp"

namespace game {

class Game;

class LaunchDriver {
public:
    LaunchDriver(Game& game, const GameLaunch& launch, uint64_t seed);

    // This frame's keys, after the machine's events.
    void add_events(std::vector<engine::InputEvent>& events);
    // The bot's figures, as the session's last console line.
    void print_stats() const;

private:
    Game& game_;
    std::optional<Bot> bot_;
    std::optional<MenuPilot> pilot_;
    bool bot_done_ = false;
};

}  // namespace game
