// The program: parses the options, boots the game and runs the main loop.
#include <csignal>
#include <memory>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_script.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/platform/desktop/desktop_backend.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "game/bot/bot.hpp"
#include "game/game.hpp"
#include "game/global/save_load.hpp"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) { g_interrupted = 1; }

// The game's own options, after the ones every build understands.
struct GameLaunch {
    std::optional<std::string> start;  // "timer" or "constant": that run begins at once
    bool bot = false;
    double bot_miss = 0.0;
};

std::optional<std::string> parse_game_options(const std::vector<std::string>& rest, GameLaunch& launch) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        const bool has_value = i + 1 < rest.size();
        if (arg == "--bot") {
            launch.bot = true;
        } else if (arg == "--start") {
            if (!has_value) return std::string("--start needs timer or constant");
            const std::string& mode = rest[++i];
            if (mode != "timer" && mode != "constant") return "--start needs timer or constant, not '" + mode + "'";
            launch.start = mode;
        } else if (arg == "--bot-miss") {
            if (!has_value) return std::string("--bot-miss needs a share from 0 to 1");
            const std::string& text = rest[++i];
            const auto share = game::parse_miss_share(text);
            if (!share) return "--bot-miss needs a share from 0 to 1, not '" + text + "'";
            launch.bot_miss = *share;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return std::nullopt;
}

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "lanekeeper: %s\n", problem);
    std::fprintf(stderr, "usage: lanekeeper [options]\n%s", engine::launch_options_usage().c_str());
    std::fprintf(stderr,
                 "\nThe game opens a window; without a display it says so and runs headless.\n"
                 "F11 or Alt+Enter toggles fullscreen.\n"
                 "--screenshot needs a window: headless runs write no file and say so on the console.\n"
                 "A screenshot that cannot be written makes the exit status 1.\n"
                 "\nGame options:\n"
                 "  --start timer|constant  begin a survival or training run at once\n"
                 "  --bot                   a built-in player presses the keys (marks both tutorials done,\n"
                 "                          since a fresh data folder starts with them due)\n"
                 "  --bot-miss SHARE        the bot presses a wrong lane for this share of presses (0 to 1)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = engine::parse_launch_options(engine::args_from_argv(argc, argv));
    if (auto* error = std::get_if<engine::OptionsError>(&parsed)) return usage(error->message.c_str());
    const engine::LaunchOptions options = std::get<engine::LaunchOptions>(parsed);
    if (options.help) return usage(nullptr);
    GameLaunch launch;
    if (auto problem = parse_game_options(options.rest, launch)) return usage(problem->c_str());

    std::optional<engine::InputScriptPlayer> script;
    if (options.input_script) {
        std::string error;
        const auto text = engine::read_file(*options.input_script, &error);
        if (!text) {
            std::fprintf(stderr, "lanekeeper: cannot read %s: %s\n", options.input_script->string().c_str(), error.c_str());
            return 2;
        }
        auto events = engine::parse_input_script(*text);
        if (auto* bad = std::get_if<engine::InputScriptError>(&events)) {
            std::fprintf(stderr, "lanekeeper: %s line %d: %s\n", options.input_script->string().c_str(), bad->line,
                         bad->message.c_str());
            return 2;
        }
        script.emplace(std::get<std::vector<engine::ScriptedEvent>>(std::move(events)));
    }

    // The window first: without a display the run carries on headless.
    std::unique_ptr<engine::DesktopBackend> desktop;
    if (!options.headless) {
        engine::DesktopOptions window;
        window.fullscreen = options.fullscreen;
        desktop = engine::DesktopBackend::create(window);
    }
    if (!desktop && options.screenshot)
        engine::print("Captura: sin ventana no hay captura; no se escribe ", options.screenshot->string());

    game::GameOptions game_options;
    game_options.sound_device = desktop != nullptr;
    game_options.system = engine::system_with_override(options.os_name);
    game_options.data_dir = options.data_dir ? *options.data_dir
                                             : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();

    game::Game game(game_options);
    if (desktop) game.services().key_label = [&desktop](engine::Key key) { return desktop->key_label(key); };
    game.boot();
    std::optional<game::Bot> bot;
    if (launch.bot) {
        // The tutorial runs are not played by the bot: it plays the normal modes.
        if (game::SaveLoad* saves = game.services().save_load) {
            saves->set_tutorial_completed("timer", true);
            saves->set_tutorial_completed("constant", true);
        }
        game::BotOptions bot_options;
        bot_options.miss_share = launch.bot_miss;
        bot_options.seed = game_options.seed;
        bot.emplace(game, bot_options);
    }

    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    engine::HeadlessBackend headless(options.fixed_delta.value_or(1.0 / 60.0));
    engine::Backend& backend = desktop ? static_cast<engine::Backend&>(*desktop) : headless;
    engine::InputRecorder recorder;
    engine::MainLoopOptions loop;
    loop.frames = options.frames;
    loop.fixed_delta = options.fixed_delta;
    loop.script = script ? &*script : nullptr;
    loop.recorder = options.record ? &recorder : nullptr;
    loop.before_frame = [&](uint64_t frame) {
        if (g_interrupted) {
            if (desktop) desktop->request_close();
            headless.request_close();
            return;
        }
        // The play field finishes its start-up at the end of the first frame.
        if (launch.start && frame == 1) game.start_run(*launch.start);
        if (bot) {
            for (const engine::InputEvent& event : bot->frame_events()) {
                if (desktop)
                    game.tree().push_input(event);
                else
                    headless.inject(event);
            }
        }
    };
    int code = engine::run_main_loop(game.tree(), backend, loop);
    if (desktop && options.screenshot && !desktop->save_screenshot(*options.screenshot) && code == 0) code = 1;

    if (bot) {
        const game::BotStats& stats = bot->stats();
        engine::print("Bot: pulsaciones ", stats.presses, " | fallos buscados ", stats.wrong_presses, " | poderes ",
                      stats.power_ups);
    }

    if (options.record) {
        std::string error;
        if (!engine::write_file_atomic(*options.record, recorder.text(), &error))
            std::fprintf(stderr, "lanekeeper: cannot write %s: %s\n", options.record->string().c_str(), error.c_str());
    }
    return code;
}
