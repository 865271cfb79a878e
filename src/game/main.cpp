// The program: parses the options, boots the game and runs the main loop.
#include <csignal>
#include <cstdio>
#include <optional>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_script.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "game/game.hpp"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) { g_interrupted = 1; }

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "lanekeeper: %s\n", problem);
    std::fprintf(stderr, "usage: lanekeeper [options]\n%s", engine::launch_options_usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = engine::parse_launch_options(engine::args_from_argv(argc, argv));
    if (auto* error = std::get_if<engine::OptionsError>(&parsed)) return usage(error->message.c_str());
    const engine::LaunchOptions options = std::get<engine::LaunchOptions>(parsed);
    if (options.help) return usage(nullptr);
    if (!options.rest.empty()) {
        const std::string problem = "unknown option '" + options.rest.front() + "'";
        return usage(problem.c_str());
    }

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

    if (!options.headless)
        engine::print("Lanekeeper: esta compilación no tiene ventana todavía; se juega sin ventana (--headless)");

    game::GameOptions game_options;
    game_options.system = engine::system_with_override(options.os_name);
    game_options.data_dir = options.data_dir ? *options.data_dir
                                             : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();

    game::Game game(game_options);
    game.boot();

    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    engine::HeadlessBackend backend(options.fixed_delta.value_or(1.0 / 60.0));
    engine::InputRecorder recorder;
    engine::MainLoopOptions loop;
    loop.frames = options.frames;
    loop.fixed_delta = options.fixed_delta;
    loop.script = script ? &*script : nullptr;
    loop.recorder = options.record ? &recorder : nullptr;
    loop.before_frame = [&](uint64_t) {
        if (g_interrupted) backend.request_close();
    };
    const int code = engine::run_main_loop(game.tree(), backend, loop);

    if (options.record) {
        std::string error;
        if (!engine::write_file_atomic(*options.record, recorder.text(), &error))
            std::fprintf(stderr, "lanekeeper: cannot write %s: %s\n", options.record->string().c_str(), error.c_str());
    }
    return code;
}
