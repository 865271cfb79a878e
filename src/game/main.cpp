// The program: parses the options, boots the game and runs the main loop.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include "engine/audio/waveout_device.hpp"
#else
#include "engine/audio/openal_device.hpp"
#endif
#include "engine/base/console.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_script.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/checked_read.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/resource/background_loader.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_backend.hpp"
#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_storage.hpp"
#include "engine/ui/translation.hpp"
#include "game/templates.hpp"
#else
#include <random>

#include "engine/platform/desktop/desktop_backend.hpp"
#endif
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/ui/theme_server.hpp"
#include "engine/ui/translation.hpp"
#include "game/bot/bot.hpp"
#include "game/gallery/gallery.hpp"
#include "game/game.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/translations.hpp"

namespace {

#ifndef __EMSCRIPTEN__
// Far beyond any hand-written or recorded script; larger is no script.
constexpr std::uintmax_t MAX_INPUT_SCRIPT_BYTES = 64u << 20;

volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) {
    g_interrupted = 1;
}
#endif

// The game's own options, after the ones every build understands.
struct GameLaunch {
    std::optional<std::string> start;  // "timer" or "constant": that run begins at once
    bool bot = false;
    double bot_miss = 0.0;
    std::optional<std::string> gallery;  // a gallery view instead of the game ("" is the review screen)
    game::AdFill ads = game::AdFill::Fill;  // how the simulated phone's advertisements answer
};

std::optional<std::string> parse_game_options(const std::vector<std::string>& rest, GameLaunch& launch) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        const bool has_value = i + 1 < rest.size();
        if (arg == "--bot") {
            launch.bot = true;
        } else if (arg == "--gallery") {
            // The name is optional: a following option is not taken for one.
            std::string name;
            if (has_value && rest[i + 1].rfind("--", 0) != 0) name = rest[++i];
            if (!game::is_gallery_name(name)) return "--gallery takes no name or 'arena', not '" + name + "'";
            launch.gallery = name;
        } else if (arg == "--start") {
            if (!has_value) return std::string("--start needs timer or constant");
            const std::string& mode = rest[++i];
            if (mode != "timer" && mode != "constant") return "--start needs timer or constant, not '" + mode + "'";
            launch.start = mode;
        } else if (arg == "--ads") {
            const std::string text = has_value ? rest[++i] : std::string();
            if (!game::ad_fill_from_name(text, launch.ads)) return "--ads needs fill, fail or manual, not '" + text + "'";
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
    if (launch.gallery && (launch.start || launch.bot))
        return std::string("--gallery shows no run: leave out --start and --bot");
    return std::nullopt;
}

#ifndef LK_VERSION
#define LK_VERSION "unknown"
#endif

// A wrong option or value: one line naming it, then exit status 2.
int refuse(const std::string& problem) {
    std::fprintf(stderr, "lanekeeper: %s (see --help)\n", problem.c_str());
#ifdef __EMSCRIPTEN__
    // The options come from the page's address; the page says what is wrong with it.
    engine::web::show_failure("option", problem);
#endif
    return 2;
}

int help() {
    std::printf("usage: lanekeeper [options]\n%s", engine::launch_options_usage().c_str());
    std::printf(
        "\nThe game opens a window; without a display it says so and runs headless.\n"
        "F11 or Alt+Enter toggles fullscreen.\n"
        "--screenshot needs a window: headless runs write no file and say so on the console.\n"
        "A screenshot that cannot be written makes the exit status 1.\n"
        "\nGame options:\n"
        "  --start timer|constant  begin a survival or training run at once (the guided first runs\n"
        "                          are not built yet: this marks both tutorials done)\n"
        "  --bot                   a built-in player presses the keys (also marks both tutorials done)\n"
        "  --bot-miss SHARE        the bot presses a wrong lane for this share of presses (0 to 1)\n"
        "  --ads fill|fail|manual  on --os Android, advertisements load at once (fill, the default),\n"
        "                          never load (fail) or wait for cues (manual)\n"
        "  --gallery [arena]       review screen of every template, animation and widget; with\n"
        "                          'arena', an arena as it looks mid-run\n"
        "\nExit status: 0 when the session ends normally, 1 when a file could not be written,\n"
        "2 for a wrong option, value or file named on the command line.\n");
    return 0;
}

int version() {
#ifdef LK_COMMIT
    std::printf("lanekeeper %s (commit %s)\n", LK_VERSION, LK_COMMIT);
#else
    std::printf("lanekeeper %s\n", LK_VERSION);
#endif
    return 0;
}

// Files the session will write, refused before it starts rather than after it.
std::optional<std::string> unwritable_outputs(const engine::LaunchOptions& options) {
    const std::pair<const char*, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--record", &options.record}, {"--screenshot", &options.screenshot}};
    for (const auto& [name, path] : outputs) {
        if (!*path) continue;
        if (auto why = engine::unwritable_reason(**path))
            return std::string(name) + ": cannot write " + (*path)->string() + ": " + *why;
    }
    return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// A data folder the game cannot write: the session plays on copies in a private temporary folder,
// removed at exit, and says so once in the player's language instead of failing at every save.
class UnsavedSession {
public:
    ~UnsavedSession() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // The folder the game should use in place of `wanted`.
    std::filesystem::path folder_for(const std::filesystem::path& wanted) {
        std::string error;
        if (!engine::ensure_dir(wanted, &error))
            why_ = error;
        else
            why_ = engine::unwritable_reason(wanted / "settings.ini").value_or("");
        if (why_.empty()) return wanted;
        folder_ = private_folder();
        if (folder_.empty()) {
            why_.clear();  // the game's own warnings follow
            return wanted;
        }
        wanted_ = wanted;
        for (const char* name : {"settings.ini", "saves.ini"}) {
            std::error_code ec;
            std::filesystem::copy_file(wanted / name, folder_ / name, ec);
        }
        return folder_;
    }

    // `locale` is the language the game shows ("es" or "en").
    void say(std::string_view locale) const {
        if (why_.empty()) return;
        if (locale.starts_with("es"))
            engine::print("Datos: no se puede guardar en ", wanted_.string(), " (", why_,
                          "); se juega sin guardar nada en esta sesión");
        else
            engine::print("Data: cannot save in ", wanted_.string(), " (", why_,
                          "); playing on without saving anything this session");
    }

private:
    // A new folder of this session's own in the system's temporary folder, or empty.
    static std::filesystem::path private_folder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) return {};
        std::random_device random;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::filesystem::path folder = base / ("lanekeeper-session-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder, ec)) return folder;
        }
        return {};
    }

    std::filesystem::path wanted_, folder_;
    std::string why_;
};
#endif

#ifdef __EMSCRIPTEN__
// The browser build: the page's canvas, the data folder in IndexedDB, and one browser frame at a
// time. The stored files are read first; then the services start and the splash screen loads the
// templates in slices, a few milliseconds a frame, as the browser build has no threads.
struct BrowserSession {
    enum class Stage { LoadingData, Running };

    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<engine::web::WebStorage> storage;
    std::unique_ptr<game::Game> game;
    std::optional<game::Bot> bot;
    GameLaunch launch;
    uint64_t seed = 0;
    Stage stage = Stage::LoadingData;
    engine::MainLoopOptions loop;
    uint64_t frame = 0;
    uint64_t world_frames = 0;

    bool step() {
        switch (stage) {
            case Stage::LoadingData:
                if (!storage->loaded()) return true;
                game->boot_services();
                game->show_splash(std::make_unique<engine::BackgroundLoader>(game->resources(), 0));
                start_bot();
                stage = Stage::Running;
                engine::web::show_running();
                return true;
            case Stage::Running:
                engine::run_frame(game->tree(), *backend, loop, frame++);
                if (frame == 1) engine::web::mark_first_frame();
                storage->pump();
                if (game->tree().quit_requested() && game->tree().exit_code() != 0)
                    engine::web::show_failure("start", "exit status " + std::to_string(game->tree().exit_code()));
                return !game->tree().quit_requested();
        }
        return false;
    }

    // A caption in the player's language, for the page's loading bar.
    std::string text(std::string_view key) const {
        return game->tree().system<engine::TranslationServer>().tr(key);
    }

    void start_bot() {
        if (launch.bot || launch.start) game->skip_tutorials();
        if (!launch.bot) return;
        game::BotOptions bot_options;
        bot_options.miss_share = launch.bot_miss;
        bot_options.seed = seed;
        bot.emplace(*game, bot_options);
    }
};

int run_in_browser(const engine::LaunchOptions& options, const GameLaunch& launch) {
    // main never returns in the browser: the session lives as long as the page.
    static std::unique_ptr<BrowserSession> session = std::make_unique<BrowserSession>();
    BrowserSession& s = *session;
    s.backend = engine::WebBackend::create({game::TITLE, game::VISIBLE_SIZE});
    if (!s.backend) {
        engine::web::show_failure("webgl", "no WebGL 2 context");
        return 1;
    }
    s.launch = launch;
    game::GameOptions game_options;
    game_options.sound_device = engine::open_openal_device;
    game_options.system = engine::system_with_override(options.os_name);
    if (game_options.system.os_name == "Android") game_options.ad_sdk = game::scriptable_ads(launch.ads);
    game_options.data_dir =
        options.data_dir ? *options.data_dir : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();
    s.seed = game_options.seed;
    s.game = std::make_unique<game::Game>(game_options);
    // The same language and look as on the desktop; the locale is the browser's first language.
    game::install_translations(s.game->tree());
    s.game->tree().system<engine::ThemeServer>().set_theme(game::menu_theme());
    engine::web::show_loading(0.0, s.text("web_reading_saves"));
    s.storage = std::make_unique<engine::web::WebStorage>(game_options.data_dir);
    s.loop.fixed_delta = options.fixed_delta;
    s.loop.before_frame = [&s](uint64_t) {
        // The play field finishes its start-up at the end of its first frame, after the splash.
        if (s.game->world()) ++s.world_frames;
        if (s.launch.start && s.world_frames == 2) s.game->start_run(*s.launch.start);
        if (s.bot)
            for (const engine::InputEvent& event : s.bot->frame_events()) s.game->tree().push_input(event);
    };
    engine::web::run_browser_loop([&s] { return s.step(); });
}
#endif

}  // namespace

int main(int argc, char** argv) {
    auto parsed = engine::parse_launch_options(engine::args_from_argv(argc, argv));
    if (auto* error = std::get_if<engine::OptionsError>(&parsed)) return refuse(error->message);
    const engine::LaunchOptions options = std::get<engine::LaunchOptions>(parsed);
    if (options.help) return help();
    if (options.version) return version();
    engine::console::set_verbose(options.verbose);
    GameLaunch launch;
    if (auto problem = parse_game_options(options.rest, launch)) return refuse(*problem);
    if (auto problem = unwritable_outputs(options)) return refuse(*problem);
#ifdef __EMSCRIPTEN__
    return run_in_browser(options, launch);
#else

    std::optional<engine::InputScriptPlayer> script;
    if (options.input_script) {
        // A FIFO or a device (/dev/zero) must not hang the start or fill the memory.
        const engine::CheckedRead read = engine::read_checked_file(*options.input_script, MAX_INPUT_SCRIPT_BYTES);
        if (read.status != engine::ReadCheck::Ok) {
            return refuse("--input: cannot read " + options.input_script->string() + ": " + read.detail);
        }
        auto events = engine::parse_input_script(read.text);
        if (auto* bad = std::get_if<engine::InputScriptError>(&events)) {
            return refuse("--input: " + options.input_script->string() + " line " + std::to_string(bad->line) + ": " +
                          bad->message);
        }
        script.emplace(std::get<std::vector<engine::ScriptedEvent> >(std::move(events)));
    }

    // The window first: without a display the run carries on headless.
    std::unique_ptr<engine::DesktopBackend> desktop;
    if (!options.headless) {
        engine::DesktopOptions window;
        window.title = game::TITLE;
        window.visible_size = game::VISIBLE_SIZE;
        window.fullscreen = options.fullscreen;
        desktop = engine::DesktopBackend::create(window);
    }
    if (!desktop && options.screenshot)
        engine::print("Captura: sin ventana no hay captura; no se escribe ", options.screenshot->string());

    game::GameOptions game_options;
#ifdef _WIN32
    if (desktop) game_options.sound_device = engine::open_waveout_device;
#else
    if (desktop) game_options.sound_device = engine::open_openal_device;
#endif
    game_options.system = engine::system_with_override(options.os_name);
    if (game_options.system.os_name == "Android") game_options.ad_sdk = game::scriptable_ads(launch.ads);
    game_options.data_dir =
        options.data_dir ? *options.data_dir : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    if (!options.data_dir && engine::user_data_dir_is_guessed())
        engine::print("Datos: sin HOME ni XDG_DATA_HOME; se guardan en ", game_options.data_dir.string());
    UnsavedSession unsaved;
    game_options.data_dir = unsaved.folder_for(game_options.data_dir);
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();

    game::Game game(game_options);
    if (desktop) game.services().key_label = [&desktop](engine::Key key) { return desktop->key_label(key); };
    game::install_translations(game.tree());
    unsaved.say(game.tree().system<engine::TranslationServer>().locale());
    game.tree().system<engine::ThemeServer>().set_theme(game::menu_theme());
    if (launch.gallery) {
        game.boot_services();
        if (!game::build_gallery(game, *launch.gallery)) return 1;
    } else {
        game.boot_services();
        // A run whose frames do not follow the clock (a fixed frame time, or headless) is the same
        // run every time: one load a frame on this thread, so the splash screen hands over at the
        // same frame on every machine however fast it runs.
        std::unique_ptr<engine::BackgroundLoader> loader;
        if (options.fixed_delta || !desktop) {
            loader = std::make_unique<engine::BackgroundLoader>(game.resources(), 0);
            loader->set_frame_budget(0.0);
        }
        game.show_splash(std::move(loader));
    }
    std::optional<game::Bot> bot;
    if (!launch.gallery && (launch.bot || launch.start)) game.skip_tutorials();
    if (launch.bot) {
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
    // A gallery capture with a frame count shows the same moment on every machine.
    if (launch.gallery && options.frames && !loop.fixed_delta) loop.fixed_delta = 1.0 / 60.0;
    loop.script = script ? &*script : nullptr;
    loop.recorder = options.record ? &recorder : nullptr;
    uint64_t world_frames = 0;
    loop.before_frame = [&](uint64_t) {
        if (g_interrupted) {
            if (desktop) desktop->request_close();
            headless.request_close();
            return;
        }
        // The play field finishes its start-up at the end of its first frame, after the splash.
        if (game.world()) ++world_frames;
        if (launch.start && world_frames == 2) game.start_run(*launch.start);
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
        if (!engine::write_file_atomic(*options.record, recorder.text(), &error)) {
            std::fprintf(stderr, "lanekeeper: cannot write %s: %s\n", options.record->string().c_str(), error.c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
#endif
}
