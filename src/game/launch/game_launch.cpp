/*
 * Walks the arguments once from left to right, filling the launch options, and stops at the first
 * wrong one with a sentence about it. Rules between options are checked after the walk, so the
 * order they are typed in does not matter. An empty result means that the whole line was accepted.
 */
#include "game/launch/game_launch.hpp"

#include "engine/platform/launch_options.hpp"
#include "game/bot/bot.hpp"
#include "game/gallery/gallery.hpp"

namespace game {

namespace {

// For "--bot-lapse" given "abc" this makes: --bot-lapse wants seconds above 0 and up to 86400, got
// 'abc'.
std::string range_message(const std::string& option, const std::string& wanted, const std::string& got) {
    return option + " wants " + wanted + ", got '" + got + "'";
}

}  // namespace

// Options read before a wrong one stay set in `launch`, so it is to be used only when nothing is
// returned. When an option is repeated, the last value stands.
std::optional<std::string> parse_game_options(const std::vector<std::string>& rest, GameLaunch& launch) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const engine::OptionArg split = engine::split_option(rest[i]);
        const std::string& arg = split.name;
        // True when a value came after "=" or another argument follows, whatever that argument
        // looks like: "--start --bot" takes '--bot' as the mode and refuses it. take_value moves
        // `i` on, so it may be called once per option and only when this is true; otherwise it
        // would read past the end of `rest`.
        const bool has_value = split.value || i + 1 < rest.size();
        // The value after "=", else the next argument.
        auto take_value = [&]() -> std::string { return split.value ? *split.value : rest[++i]; };
        if (arg == "--bot") {
            if (split.value) return "--bot takes no value, got '" + *split.value + "'";
            launch.bot = true;
        } else if (arg == "--gallery") {
            // The name is optional: a following option is not taken for one.
            std::string name;
            // "--gallery arena" takes the name, while "--gallery --ads fail" leaves it empty and
            // reads --ads on the next turn. The rfind at position 0 tests whether the argument
            // begins with "--".
            if (split.value)
                name = *split.value;
            else if (has_value && rest[i + 1].rfind("--", 0) != 0)
                name = rest[++i];
            if (!is_gallery_name(name)) return "--gallery takes no name or 'arena', not '" + name + "'";
            launch.gallery = name;
        } else if (arg == "--start") {
            if (!has_value) return std::string("--start needs timer or constant");
            const std::string mode = take_value();
            if (mode != "timer" && mode != "constant") return "--start needs timer or constant, not '" + mode + "'";
            launch.start = mode;
        } else if (arg == "--ads") {
            // A missing value goes on as empty text, so ad_fill_from_name judges it along with the
            // wrong names.
            const std::string text = has_value ? take_value() : std::string();
            if (!ad_fill_from_name(text, launch.ads)) return "--ads needs fill, fail or manual, not '" + text + "'";
        } else if (arg == "--bot-miss") {
            if (!has_value) return std::string("--bot-miss needs a share from 0 to 1");
            const std::string text = take_value();
            const auto share = parse_miss_share(text);
            if (!share) return "--bot-miss needs a share from 0 to 1, not '" + text + "'";
            launch.bot_miss = *share;
        } else if (arg == "--bot-runs") {
            const std::string wanted = "a whole number from 1 to " + std::to_string(MAX_BOT_RUNS);
            if (!has_value) return "--bot-runs needs a value: " + wanted;
            const std::string text = take_value();
            // Stored before it is checked: a text that does not parse leaves the option empty,
            // which the next line reports.
            launch.bot_runs = parse_bot_runs(text);
            if (!launch.bot_runs) return range_message("--bot-runs", wanted, text);
        } else if (arg == "--bot-lapse") {
            const std::string wanted = "seconds above 0 and up to 86400";
            if (!has_value) return "--bot-lapse needs a value: " + wanted;
            const std::string text = take_value();
            launch.bot_lapse = parse_bot_lapse(text);
            if (!launch.bot_lapse) return range_message("--bot-lapse", wanted, text);
        } else if (arg == "--report-presents") {
            if (split.value) return "--report-presents takes no value, got '" + *split.value + "'";
            launch.report_presents = true;
        } else if (arg == "--replay") {
            // "--replay=" and a last "--replay" with nothing after it both end up empty and get
            // the same message.
            const std::string file = has_value ? take_value() : std::string();
            if (file.empty()) return std::string("--replay needs a replay file");
            // Arguments are UTF-8 on every system (the engine reads Windows' wide command line so).
            launch.replay = std::filesystem::path(std::u8string(file.begin(), file.end()));
        } else if (arg.starts_with("-")) {
            // Names the argument as typed, with any "=value", instead of the split name.
            return "unknown option '" + rest[i] + "'";
        } else {
            return "unexpected argument '" + rest[i] + "'";
        }
    }
    if (launch.gallery && (launch.start || launch.bot))
        return std::string("--gallery shows no run: leave out --start and --bot");
    // Checked here and not in the loop so that "--bot-runs 3 --bot" is accepted as well as the
    // other order. When both are given without --bot, the message names --bot-runs.
    if ((launch.bot_runs || launch.bot_lapse) && !launch.bot)
        return std::string(launch.bot_runs ? "--bot-runs" : "--bot-lapse") + " is for the bot: add --bot";
    if (launch.replay && (launch.start || launch.bot || launch.gallery))
        return std::string("--replay plays a stored session: leave out --start, --bot and --gallery");
    return std::nullopt;
}

}  // namespace game
