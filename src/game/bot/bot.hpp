// Bot: a headless player. Every frame it looks at the field as a player would see it and answers
// with input events for the bound keys only: the current target's lane once the target is close
// enough to be sure of it, the power-up whenever it is charged. It can be told to miss a share
// of its presses, which then go to a lane other than the target's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input_event.hpp"

namespace game {

class Game;

struct BotOptions {
    // Share of presses sent to a wrong lane, 0 to 1.
    double miss_share = 0.0;
    // Distance from the avatar (pixels) within which a target is answered.
    double sure_distance = 1250.0;
    uint64_t seed = 1;
};

struct BotStats {
    int64_t presses = 0;
    int64_t wrong_presses = 0;
    int64_t power_ups = 0;
};

class Bot {
public:
    Bot(Game& game, BotOptions options = {});

    // The events of this frame, decided from the field as the last frame left it: releases of
    // what it pressed last frame, then its new presses.
    std::vector<engine::InputEvent> frame_events();

    const BotStats& stats() const { return stats_; }
    const BotOptions& options() const { return options_; }

private:
    // The binding of `action` as a press or a release; nothing for an unbound action.
    std::optional<engine::InputEvent> binding_event(std::string_view action, bool pressed) const;
    // The lane action whose spawn point the target came from; empty without one.
    std::string target_action() const;
    std::string wrong_action(const std::string& right);
    void press(std::vector<engine::InputEvent>& out, const std::string& action);

    Game& game_;
    BotOptions options_;
    engine::Random random_;
    std::vector<std::string> held_;
    BotStats stats_;
};

// "0.1" -> 0.1; nothing for a text that is no number from 0 to 1.
std::optional<double> parse_miss_share(std::string_view text);

}  // namespace game
