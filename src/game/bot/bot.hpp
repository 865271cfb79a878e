// Bot: a built-in player. Every frame it looks at the screen as a player would see it and answers
// with key events only: through the menus to a run of its mode (MenuPilot), then in the run the
// current target's lane once the target is close enough to be sure of it and the power-up
// whenever it is charged (so the survival tutorial completes), and after a death Restart on the
// results screen until it has seen as many results screens as it was asked for. It can be told
// to miss a share of its presses, which then go to a lane other than the target's, and to stop
// answering after some seconds of each run's clock, so that its runs end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input_event.hpp"
#include "game/bot/menu_pilot.hpp"

namespace game {

class Game;

struct BotOptions {
    // Share of presses sent to a wrong lane, 0 to 1.
    double miss_share = 0.0;
    // Distance from the avatar (pixels) within which a target is answered.
    double sure_distance = 1250.0;
    uint64_t seed = 1;
    // The mode it starts: "timer" (survival) or "constant" (training).
    std::string mode = "timer";
    // Results screens it sees before it is done; Restart after each but the last.
    int64_t runs = 1;
    // Seconds of each run's clock after which it stops answering; none: it plays on.
    std::optional<double> lapse;
};

struct BotStats {
    int64_t presses = 0;
    int64_t wrong_presses = 0;
    int64_t power_ups = 0;
    int64_t results_screens = 0;
};

class Bot {
public:
    Bot(Game& game, BotOptions options = {});

    // The events of this frame, decided from the field as the last frame left it: releases of
    // what it pressed last frame, then its new presses. Valid until the next call.
    const std::vector<engine::InputEvent>& frame_events();

    const BotStats& stats() const { return stats_; }
    // Done: every results screen asked for was shown, or its mode cannot be started.
    bool finished() const { return finished_; }
    // Why it could not play (empty when it played): a line for the console.
    const std::string& trouble() const { return trouble_; }
    const BotOptions& options() const { return options_; }

private:
    // The binding of `action` as a press or a release; nothing for an unbound action.
    std::optional<engine::InputEvent> binding_event(std::string_view action, bool pressed) const;
    // The lane action whose spawn point the target came from; empty without one.
    std::string target_action() const;
    std::string wrong_action(const std::string& right);
    void press(std::vector<engine::InputEvent>& out, const std::string& action);
    void play_run(std::vector<engine::InputEvent>& out);
    void use_menus(std::vector<engine::InputEvent>& out);
    bool results_shown() const;

    Game& game_;
    BotOptions options_;
    engine::Random random_;
    std::vector<std::string> held_;
    // The last frame's events, kept so that a frame builds its list without allocating.
    std::vector<engine::InputEvent> events_;
    BotStats stats_;
    MenuPilot pilot_;
    bool started_ = false;
    bool on_results_ = false;
    bool finished_ = false;
    std::string trouble_;
};

// "3" -> 3; nothing for a text that is no whole number from 1 to MAX_BOT_RUNS.
inline constexpr int64_t MAX_BOT_RUNS = 1000000;
std::optional<int64_t> parse_bot_runs(std::string_view text);
// "40" or "2.5" -> seconds; nothing for a text that is no number above 0 and up to MAX_BOT_LAPSE.
inline constexpr double MAX_BOT_LAPSE = 86400.0;
std::optional<double> parse_bot_lapse(std::string_view text);

// "0.1" -> 0.1; nothing for a text that is no number from 0 to 1.
std::optional<double> parse_miss_share(std::string_view text);

}  // namespace game
