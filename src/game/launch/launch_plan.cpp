/*
 * Turns the arguments into a plan, and a plan into the options a game is made with. The engine's
 * parser goes first and parse_game_options reads what it left; then one kind of run is picked,
 * Play if nothing else was asked for. A problem at any step gives a fresh plan holding just the
 * refusal and its message.
 */
#include "game/launch/launch_plan.hpp"

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/random.hpp"
#include "engine/io/data_dir.hpp"

namespace game {

namespace {

// Files the session will write, refused before it starts rather than after it.
std::optional<std::string> unwritable_outputs(const engine::LaunchOptions& options) {
    // Pointers to the optionals avoid copying the paths: `*path` tells whether the option was
    // given and `**path` is the file.
    const std::pair<const char*, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--record", &options.record}, {"--screenshot", &options.screenshot}};
    for (const auto& [name, path] : outputs) {
        if (!*path) continue;
        if (auto why = engine::unwritable_reason(**path))
            return std::string(name) + ": cannot write " + (*path)->string() + ": " + *why;
    }
    return std::nullopt;
}

LaunchPlan refusal(std::string problem) {
    LaunchPlan plan;
    plan.run = LaunchPlan::Run::Refuse;
    plan.problem = std::move(problem);
    return plan;
}

}  // namespace

LaunchPlan plan_launch(const std::vector<std::string>& args) {
    auto parsed = engine::parse_launch_options(args);
    if (auto* error = std::get_if<engine::OptionsError>(&parsed)) return refusal(error->message);
    LaunchPlan plan;
    plan.options = std::get<engine::LaunchOptions>(std::move(parsed));
    // Every argument is read before --help or --version acts: a stray one is refused as anywhere.
    if (auto problem = parse_game_options(plan.options.rest, plan.game)) return refusal(*problem);
    // Help and version come before the output check, so "--help" still works beside a --record
    // file that cannot be written.
    if (plan.options.help) {
        plan.run = LaunchPlan::Run::Help;
    } else if (plan.options.version) {
        plan.run = LaunchPlan::Run::Version;
    } else if (auto problem = unwritable_outputs(plan.options)) {
        return refusal(*problem);
    } else if (plan.game.replay) {
        plan.run = LaunchPlan::Run::Replay;
    } else if (plan.game.gallery) {
        plan.run = LaunchPlan::Run::Gallery;
    }
    return plan;
}

GameOptions game_options_for(const LaunchPlan& plan) {
    const engine::LaunchOptions& options = plan.options;
    GameOptions out;
    out.system = engine::system_with_override(options.os_name);
    // The advertisement answers are used only under this system name; with another, --ads is
    // accepted but sets nothing here.
    if (out.system.os_name == "Android") out.ad_sdk = scriptable_ads(plan.game.ads);
    out.data_dir = options.data_dir ? *options.data_dir : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    // Without --seed another call may give another seed, so a session calls this once and keeps
    // the result.
    out.seed = options.seed ? *options.seed : engine::seed_from_clock();
    return out;
}

}  // namespace game
