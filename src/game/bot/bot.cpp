/*
 * Plays the game unaided by producing input events for each frame. frame_events drives it: it
 * releases the keys pressed last time, then either plays the run or lets pilot_ work the menus,
 * depending on playerFromOptions. In a run it answers the closest enemy with the action of the
 * lane that enemy came from, or with a wrong one for a chosen share of presses. Once finished_ is
 * set, by enough results screens or by trouble in the menus, only releases go out. The parsers at
 * the end turn option text into checked values.
 */
#include "game/bot/bot.hpp"

#include <charconv>
#include <cmath>

#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/lanes.hpp"
#include "game/game.hpp"
#include "game/global/global.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"

namespace game {

Bot::Bot(Game& game, BotOptions options)
    : game_(game), options_(options), random_(options.seed), pilot_(game, options.mode) {}

// Takes the first key or mouse button bound to the action and passes over other kinds of binding.
// Press and release both come through here, so they match as long as the bindings stay the same.
std::optional<engine::InputEvent> Bot::binding_event(std::string_view action, bool pressed) const {
    const engine::InputMap& map = game_.tree().input_map();
    if (!map.has_action(action)) return std::nullopt;
    for (const engine::InputEvent& binding : map.action_get_events(action)) {
        if (const auto* key = std::get_if<engine::KeyEvent>(&binding))
            return engine::KeyEvent{key->key, pressed, false};
        if (const auto* button = std::get_if<engine::MouseButtonEvent>(&binding))
            return engine::MouseButtonEvent{button->button, pressed, {}};
    }
    return std::nullopt;
}

// Matches the enemy's starting position, not where it is now, against the lanes' spawn points. An
// empty string means no world, no enemy or no matching lane.
std::string Bot::target_action() const {
    const World* world = game_.world();
    const Enemy* target = world ? world->shot_judge().find_closest_enemy() : nullptr;
    if (!target) return {};
    // The first lane in scan order whose spawn point the target came from is judged a hit.
    for (const auto& [action, lane] : world->lane_widgets().current_keys()) {
        const auto at = lane_index(lane);
        if (at && world->spawnPositions()[*at] == target->initialPosition) return action;
    }
    return {};
}

// Needs a live world, which play_run has checked before calling. Returns an empty string when no
// lane would be wrong.
std::string Bot::wrong_action(const std::string& right) {
    const World* world = game_.world();
    std::vector<std::string> wrong;
    const auto right_lane =
        std::find_if(world->lane_widgets().current_keys().begin(), world->lane_widgets().current_keys().end(),
                     [&](const auto& entry) { return entry.first == right; });
    const auto right_at =
        right_lane == world->lane_widgets().current_keys().end() ? std::nullopt : lane_index(right_lane->second);
    for (const auto& [action, lane] : world->lane_widgets().current_keys()) {
        const auto at = lane_index(lane);
        // Compares spawn points rather than action names: another lane with the same spawn point
        // would be judged a hit, so it must not be offered as a miss.
        if (!at || !right_at || world->spawnPositions()[*at] != world->spawnPositions()[*right_at])
            wrong.push_back(action);
    }
    if (wrong.empty()) return {};
    return wrong[static_cast<std::size_t>(random_.randi_range(0, static_cast<int64_t>(wrong.size()) - 1))];
}

// Only an action that produced an event is remembered in held_, so the next frame_events call
// releases just what was really pressed.
void Bot::press(std::vector<engine::InputEvent>& out, const std::string& action) {
    if (auto down = binding_event(action, true)) {
        out.push_back(*down);
        held_.push_back(action);
    }
}

// The returned reference is to events_, which the next call clears and refills, so use it before
// calling again.
const std::vector<engine::InputEvent>& Bot::frame_events() {
    std::vector<engine::InputEvent>& out = events_;
    out.clear();
    // Let go first: a release and a new press in one frame still count as a fresh press.
    for (const std::string& action : held_)
        if (auto up = binding_event(action, false)) out.push_back(*up);
    held_.clear();
    // Tested after the releases above, so finishing does not leave the last key held down.
    if (finished_) {
        for (const engine::InputEvent& e : pilot_.release()) out.push_back(e);
        return out;
    }
    const Global* global = game_.services().global.get();
    if (global && !global->playerFromOptions()) {
        started_ = true;
        for (const engine::InputEvent& e : pilot_.release()) out.push_back(e);
        play_run(out);
    } else {
        use_menus(out);
    }
    return out;
}

bool Bot::results_shown() const {
    const World* world = game_.world();
    const Menu* menu = world ? world->menu() : nullptr;
    return menu && menu->is_inside_tree() && menu->restart() && menu->restart()->is_visible_in_tree();
}

void Bot::use_menus(std::vector<engine::InputEvent>& out) {
    // Only the results of its own runs count.
    const bool results = started_ && results_shown();
    // on_results_ holds the answer from the previous menu frame, so a results screen that stays up
    // for many frames is counted once, when it appears.
    if (results && !on_results_) {
        ++stats_.results_screens;
        if (stats_.results_screens >= options_.runs) finished_ = true;
    }
    on_results_ = results;
    if (finished_) {
        for (const engine::InputEvent& e : pilot_.release()) out.push_back(e);
        return;
    }
    MenuPilot::Outcome outcome = MenuPilot::Outcome::Working;
    // Restarts from the results of its own run; on any other menu screen it heads for starting a
    // run.
    std::vector<engine::InputEvent> keys = started_ && results ? pilot_.restart(outcome) : pilot_.start_run(outcome);
    out.insert(out.end(), keys.begin(), keys.end());
    if (outcome == MenuPilot::Outcome::Waiting) {
        trouble_ = "the bot's training run waits for the survival tutorial: play a survival run first";
        finished_ = true;
    } else if (outcome == MenuPilot::Outcome::Lost) {
        trouble_ = "the bot could not reach the button it wanted on the menu screen shown";
        finished_ = true;
    }
}

// Keeps no memory of enemies already answered: while one stays closest and within reach, each
// frame sends a release and a new press.
void Bot::play_run(std::vector<engine::InputEvent>& out) {
    const World* world = game_.world();
    const Global* global = game_.services().global.get();
    const Player* who = world ? world->avatar() : nullptr;
    if (!world || !who || !global || global->playerDying() || world->run_lifecycle().is_paused()) return;
    // Past its lapse it stops answering, as a player who looks away.
    if (options_.lapse && world->timer() && world->timer()->elapsedTime >= *options_.lapse) return;

    // Does not end the frame, so a power-up and a lane press can go out together, the power-up
    // first.
    if (who->canPowerUp) {
        press(out, std::string(POWERUP_ACTION));
        ++stats_.power_ups;
    }

    const Enemy* target = world->shot_judge().find_closest_enemy();
    if (!target || !world->timer() || !world->timer()->is_processing()) return;
    const double distance = who->global_position().distance_to(target->global_position());
    // Holds back until the enemy is within sure_distance; the exact distance still counts as close
    // enough.
    if (distance > options_.sure_distance) return;
    const std::string right = target_action();
    if (right.empty()) return;

    std::string chosen = right;
    // With a miss share of 0 no random number is drawn. If no wrong lane exists the right action
    // stands and wrong_presses is not raised.
    if (options_.miss_share > 0.0 && random_.randf() < options_.miss_share) {
        if (std::string wrong = wrong_action(right); !wrong.empty()) {
            chosen = std::move(wrong);
            ++stats_.wrong_presses;
        }
    }
    press(out, chosen);
    // Wrong presses are counted here too, so wrong_presses is a part of presses; power-ups are
    // counted separately.
    ++stats_.presses;
}

std::optional<double> parse_miss_share(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects text such as
    // "0.5x". It also accepts "nan", which would slip past both range comparisons below, hence
    // isfinite.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < 0.0 || value > 1.0) return std::nullopt;
    return value;
}

}  // namespace game

namespace game {

std::optional<int64_t> parse_bot_runs(std::string_view text) {
    int64_t value = 0;
    // The empty test must come before text[0] is read. Requiring a leading digit turns away signs
    // and spaces; a number too large for int64_t is caught by the error check below.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > MAX_BOT_RUNS)
        return std::nullopt;
    return value;
}

std::optional<double> parse_bot_lapse(std::string_view text) {
    double value = 0.0;
    // Allows ".5" but refuses signs, "inf" and "nan" by their first character.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    // Zero is refused, unlike in parse_miss_share: a lapse of 0 would stop the bot from the very
    // start of a run.
    if (value <= 0.0 || value > MAX_BOT_LAPSE) return std::nullopt;
    return value;
}

}  // namespace game
