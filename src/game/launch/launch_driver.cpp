/*
 * Adds the keys of an automatic player to each frame's events. The constructor sets up the bot,
 * the menu pilot or neither, and add_events appends the keys of whichever is there. A finished bot
 * ends the session through the game's tree, while the pilot is dropped as soon as it stops
 * working.
 */
#include "game/launch/launch_driver.hpp"

#include "engine/base/console.hpp"
#include "game/game.hpp"

namespace game {

LaunchDriver::LaunchDriver(Game& game, const GameLaunch& launch, uint64_t seed) : game_(game) {
    // With --bot, --start does not make a pilot but names the bot's mode; left out, the mode is
    // "timer", and the bot plays one run.
    if (launch.bot) {
        BotOptions bot_options;
        bot_options.miss_share = launch.bot_miss;
        bot_options.seed = seed;
        bot_options.mode = launch.start.value_or("timer");
        bot_options.runs = launch.bot_runs.value_or(1);
        bot_options.lapse = launch.bot_lapse;
        bot_.emplace(game, bot_options);
    } else if (launch.start) {
        pilot_.emplace(game, *launch.start);
    }
}

void LaunchDriver::add_events(std::vector<engine::InputEvent>& events) {
    if (bot_) {
        const std::vector<engine::InputEvent>& mine = bot_->frame_events();
        // The bot's session ends once it is done; exit 1 when it could not play.
        if (bot_->finished() && !bot_done_) {
            // Keeps the warning and the quit to a single time, as later frames would find the bot
            // still finished.
            bot_done_ = true;
            if (!bot_->trouble().empty()) engine::report_warning(bot_->trouble());
            game_.tree().quit(bot_->trouble().empty() ? 0 : 1);
        }
        events.insert(events.end(), mine.begin(), mine.end());
    } else if (pilot_) {
        MenuPilot::Outcome outcome = MenuPilot::Outcome::Working;
        // Held by value, unlike the bot's keys above: the pilot may be destroyed below before its
        // last keys are appended.
        const std::vector<engine::InputEvent> mine = pilot_->start_run(outcome);
        if (outcome == MenuPilot::Outcome::Waiting)
            engine::report_warning("training waits for the survival tutorial: play a survival run first");
        else if (outcome == MenuPilot::Outcome::Lost)
            engine::report_warning("--start could not reach the ", pilot_->mode(), " button in the menus");
        // From here on the keys are the player's.
        if (outcome != MenuPilot::Outcome::Working) pilot_.reset();
        events.insert(events.end(), mine.begin(), mine.end());
    }
}

void LaunchDriver::print_stats() const {
    if (!bot_) return;
    const BotStats& stats = bot_->stats();
    engine::print("Bot: pulsaciones ", stats.presses, " | fallos buscados ", stats.wrong_presses, " | poderes ",
                  stats.power_ups);
}

}  // namespace game
