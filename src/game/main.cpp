// The program: parses the options, boots the game and runs the main loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#ifdef _WIN32
#include "engine/audio/wasapi_device.hpp"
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
#include "engine/platform/frame_clock.hpp"
#include "engine/platform/frame_limiter.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/ui/theme_server.hpp"
#include "engine/ui/translation.hpp"
#include "game/bot/bot.hpp"
#include "game/gallery/gallery.hpp"
#include "game/game.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/replay_file.hpp"
#include "game/global/replay_recorder.hpp"
#include "game/global/save_load.hpp"
#include "game/replay/replay_playback.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/translations.hpp"

namespace {

#ifndef __EMSCRIPTEN__
// Far beyond any hand-written or recorded script; larger is no script.
constexpr std::uintmax_t MAX_INPUT_SCRIPT_BYTES = 64u << 20;

// A signal handler may portably do little more than write a volatile sig_atomic_t, so the handler
// sets this flag and nothing else. The replay's keep_going and the main loop's before_frame poll
// it between frames; nothing sets it back to 0.
volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) {
    g_interrupted = 1;
}
#endif

// The game's own options, after the ones every build understands.
struct GameLaunch {
    // With --bot as well, this is the mode the bot plays, and "timer" stands in when it is empty.
    std::optional<std::string> start;  // "timer" or "constant": the menus are gone through to that run
    bool bot = false;
    double bot_miss = 0.0;
    // bot_runs and bot_lapse stay optional so that the parser can tell "not given" from a value
    // and refuse them without --bot. LaunchDriver fills in 1 run when the count is absent.
    std::optional<int64_t> bot_runs;
    std::optional<double> bot_lapse;
    std::optional<std::string> gallery;  // a gallery view instead of the game ("" is the review screen)
    game::AdFill ads = game::AdFill::Fill;  // how the simulated phone's advertisements answer
    std::optional<std::filesystem::path> replay;
    bool report_presents = false;  // a line for each frame that took a key press in (latency bench)
};

// Shared wording for values that fail to parse or fall out of range, for example: --bot-lapse
// wants seconds above 0 and up to 86400, got 'abc'.
std::string range_message(const std::string& option, const std::string& wanted, const std::string& got) {
    return option + " wants " + wanted + ", got '" + got + "'";
}

// Walks the arguments once, left to right; an option with a value consumes it through ++i, and a
// repeated option keeps its last value. The first problem is returned as a message, and empty
// means success. On failure launch may be partly filled, so the caller must not go on with it.
std::optional<std::string> parse_game_options(const std::vector<std::string>& rest, GameLaunch& launch) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Only says that another argument follows, not that it is a value: in "--start --bot" the
        // text "--bot" is taken as the mode and then refused as one.
        const bool has_value = i + 1 < rest.size();
        if (arg == "--bot") {
            launch.bot = true;
        } else if (arg == "--gallery") {
            // The name is optional: a following option is not taken for one.
            std::string name;
            // rfind with position 0 can match only at the start, so this is a prefix test.
            // "--gallery arena" consumes the name, while "--gallery --ads fail" leaves it empty
            // and the loop goes on with --ads.
            if (has_value && rest[i + 1].rfind("--", 0) != 0) name = rest[++i];
            if (!game::is_gallery_name(name)) return "--gallery takes no name or 'arena', not '" + name + "'";
            launch.gallery = name;
        } else if (arg == "--start") {
            if (!has_value) return std::string("--start needs timer or constant");
            const std::string& mode = rest[++i];
            if (mode != "timer" && mode != "constant") return "--start needs timer or constant, not '" + mode + "'";
            launch.start = mode;
        } else if (arg == "--ads") {
            // A missing value is passed on as an empty name, so the missing and the misspelt case
            // share one check and one message.
            const std::string text = has_value ? rest[++i] : std::string();
            if (!game::ad_fill_from_name(text, launch.ads)) return "--ads needs fill, fail or manual, not '" + text + "'";
        } else if (arg == "--bot-miss") {
            if (!has_value) return std::string("--bot-miss needs a share from 0 to 1");
            const std::string& text = rest[++i];
            // bot_miss is a plain double that cannot hold "invalid", so the parsed share is
            // checked here before it is stored.
            const auto share = game::parse_miss_share(text);
            if (!share) return "--bot-miss needs a share from 0 to 1, not '" + text + "'";
            launch.bot_miss = *share;
        } else if (arg == "--bot-runs") {
            const std::string wanted = "a whole number from 1 to " + std::to_string(game::MAX_BOT_RUNS);
            if (!has_value) return "--bot-runs needs a value: " + wanted;
            const std::string& text = rest[++i];
            // The optional field takes the parser's answer directly; an empty one is the sign of a
            // bad value, and the refusal ends the parse before the field is used.
            launch.bot_runs = game::parse_bot_runs(text);
            if (!launch.bot_runs) return range_message("--bot-runs", wanted, text);
        } else if (arg == "--bot-lapse") {
            const std::string wanted = "seconds above 0 and up to 86400";
            if (!has_value) return "--bot-lapse needs a value: " + wanted;
            const std::string& text = rest[++i];
            launch.bot_lapse = game::parse_bot_lapse(text);
            if (!launch.bot_lapse) return range_message("--bot-lapse", wanted, text);
        } else if (arg == "--report-presents") {
            launch.report_presents = true;
        } else if (arg == "--replay") {
            if (!has_value) return std::string("--replay needs a replay file");
            launch.replay = std::filesystem::path(rest[++i]);
        } else {
            // The engine's own options have been taken by parse_launch_options before this runs,
            // so a word that matches nothing here belongs to neither set.
            return "unknown option '" + arg + "'";
        }
    }
    // Combinations are judged after the loop so that the order on the command line does not
    // matter: "--bot-runs 3 --bot" is as good as "--bot --bot-runs 3".
    if (launch.gallery && (launch.start || launch.bot))
        return std::string("--gallery shows no run: leave out --start and --bot");
    // When both are given without --bot, the message names --bot-runs only.
    if ((launch.bot_runs || launch.bot_lapse) && !launch.bot)
        return std::string(launch.bot_runs ? "--bot-runs" : "--bot-lapse") + " is for the bot: add --bot";
    if (launch.replay && (launch.start || launch.bot || launch.gallery))
        return std::string("--replay plays a stored session: leave out --start, --bot and --gallery");
    return std::nullopt;
}

#ifndef LK_VERSION
// The build may define LK_VERSION and LK_COMMIT; without the first this text is shown, without the
// second version() leaves the commit out.
#define LK_VERSION "unknown"
#endif

// A wrong option or value: one line naming it, then exit status 2.
int refuse(const std::string& problem) {
    // The problem often quotes what the user typed, so it goes in as an argument and not as the
    // format: a percent sign in it is printed as it is.
    std::fprintf(stderr, "lanekeeper: %s (see --help)\n", problem.c_str());
#ifdef __EMSCRIPTEN__
    // The options come from the page's address; the page says what is wrong with it.
    engine::web::show_failure("option", problem);
#endif
    // Returned rather than passed to exit(), so callers write "return refuse(...)" and their local
    // objects are still destroyed.
    return 2;
}

// Prints the engine's options first, then the game's own. Options added to parse_game_options have
// to be described here by hand, as nothing ties the two together.
int help() {
    std::printf("usage: lanekeeper [options]\n%s", engine::launch_options_usage().c_str());
    // This literal is itself the printf format, so a percent sign added to the text must be
    // doubled.
    std::printf(
        "\nThe game opens a window; without a display it says so and runs headless.\n"
        "F11 or Alt+Enter toggles fullscreen.\n"
        "--screenshot needs a window: headless runs write no file and say so on the console.\n"
        "A screenshot that cannot be written makes the exit status 1.\n"
        "\nGame options:\n"
        "  --start timer|constant  go through the menus to a survival or training run with key\n"
        "                          presses (Play, then Survival or Training); the first run of a\n"
        "                          fresh data folder is the tutorial, and training waits for the\n"
        "                          survival tutorial (said on standard error)\n"
        "  --bot                   a built-in player goes through the menus and plays with key\n"
        "                          presses: survival, or training with --start constant; it plays\n"
        "                          the tutorial when it is due\n"
        "  --bot-miss SHARE        the bot presses a wrong lane for this share of presses (0 to 1)\n"
        "  --ads fill|fail|manual  on --os Android, advertisements load at once (fill, the default),\n"
        "                          never load (fail) or wait for cues (manual)\n"
        "  --bot-runs N            the bot presses Restart on the results screen until it has seen\n"
        "                          N of them (1 to 1000000, default 1); the session then ends, exit 0\n"
        "  --bot-lapse S           the bot stops answering after S seconds of each run's clock\n"
        "                          (above 0, up to 86400), so its runs end and records are stored\n"
        "  --replay FILE           play a stored replay (replay-*.lkr beside saves.ini, written when a\n"
        "                          run sets a best) and print the score, time and accuracy it\n"
        "                          reached; exit 1 when they differ from the recorded ones, 2 for a\n"
        "                          file of another format version or a damaged one\n"
        "  --report-presents       after each frame that took a key press in, print when it was shown:\n"
        "                          'present SECONDS PRESSES', seconds of the system's steady clock\n"
        "  --gallery [arena]       review screen of every template, animation and widget; with\n"
        "                          'arena', an arena as it looks mid-run\n"
        "\nExit status: 0 when the session ends normally, 1 when a file could not be written, the bot\n"
        "could not start its run or a replay did not come out as recorded, 2 for a wrong option,\n"
        "value or file named on the command line.\n");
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
    // The table holds pointers to the optionals, so no path is copied and the entries are valid
    // only as long as options is.
    const std::pair<const char*, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--record", &options.record}, {"--screenshot", &options.screenshot}};
    // path points to an optional: one star asks whether the option was given, two reach the file
    // path itself. The first output that cannot be written ends the search.
    for (const auto& [name, path] : outputs) {
        if (!*path) continue;
        if (auto why = engine::unwritable_reason(**path))
            return std::string(name) + ": cannot write " + (*path)->string() + ": " + *why;
    }
    return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// A new folder of this session's own in the system's temporary folder, or empty.
std::filesystem::path private_folder(std::string_view prefix) {
    // The error_code overloads report failure through ec instead of throwing, so a system without
    // a usable temporary folder ends in the empty path.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // create_directory returns true only when it made the folder itself. A name that already
        // exists gives false and another number is tried, so a returned folder was made by this
        // call and its user may delete it whole. After 16 failures the result is empty.
        const std::filesystem::path folder = base / (std::string(prefix) + std::to_string(random()));
        if (std::filesystem::create_directory(folder, ec)) return folder;
    }
    return {};
}

// A data folder the game cannot write: the session plays on copies in a private temporary folder,
// removed at exit, and says so once in the player's language instead of failing at every save.
class UnsavedSession {
public:
    // folder_ is set only when folder_for has made a temporary folder, so the player's own data
    // folder is never the one removed. Errors are dropped into ec because a destructor must not
    // throw.
    ~UnsavedSession() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // The folder the game should use in place of `wanted`.
    std::filesystem::path folder_for(const std::filesystem::path& wanted) {
        std::string error;
        // why_ doubles as the flag: empty means the folder can be used as it is. The folder must
        // exist or be created first, then settings.ini is probed on behalf of the whole folder.
        if (!engine::ensure_dir(wanted, &error))
            why_ = error;
        else
            why_ = engine::unwritable_reason(wanted / "settings.ini").value_or("");
        if (why_.empty()) return wanted;
        folder_ = private_folder("lanekeeper-session-");
        if (folder_.empty()) {
            // Without a temporary folder there is nothing to switch to, so the wanted one is kept;
            // clearing why_ also silences say(), whose text would promise a session on copies.
            why_.clear();  // the game's own warnings follow
            return wanted;
        }
        wanted_ = wanted;
        for (const char* name : {"settings.ini", "saves.ini"}) {
            std::error_code ec;
            // The result is ignored on purpose of the flow: a missing or unreadable file is simply
            // not copied, and the session goes on without it. Only these two files are carried
            // over.
            std::filesystem::copy_file(wanted / name, folder_ / name, ec);
        }
        return folder_;
    }

    // `locale` is the language the game shows ("es" or "en").
    void say(std::string_view locale) const {
        // Silent when the wanted folder is in use, so the caller may call this without checking.
        if (why_.empty()) return;
        // A prefix test, so a regional form such as "es_MX" gets the Spanish text too; other
        // languages get the English one.
        if (locale.starts_with("es"))
            engine::print("Datos: no se puede guardar en ", wanted_.string(), " (", why_,
                          "); se juega sin guardar nada en esta sesión");
        else
            engine::print("Data: cannot save in ", wanted_.string(), " (", why_,
                          "); playing on without saving anything this session");
    }

private:
    // wanted_ is kept for the message only. folder_ is owned: what it names is deleted with this
    // object.
    std::filesystem::path wanted_, folder_;
    std::string why_;
};
#endif

// Who presses keys besides the player: the bot, or the way through the menus that --start takes.
class LaunchDriver {
public:
    // At most one of bot_ and pilot_ is made. --bot wins, and --start then only chooses its mode;
    // with neither option the driver adds no events. The game is held by reference and must
    // outlive the driver.
    LaunchDriver(game::Game& game, const GameLaunch& launch, uint64_t seed) : game_(game) {
        if (launch.bot) {
            game::BotOptions bot_options;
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

    // This frame's keys, after the machine's events.
    void add_events(std::vector<engine::InputEvent>& events) {
        if (bot_) {
            // The bot's keys for this frame are asked for before finished() and trouble() are
            // read, so those answers include this frame's step.
            const std::vector<engine::InputEvent>& mine = bot_->frame_events();
            // The bot's session ends once it is done; exit 1 when it could not play.
            if (bot_->finished() && !bot_done_) {
                // This method goes on being called until the loop stops; the flag keeps the
                // warning and the quit request from being repeated in those frames.
                bot_done_ = true;
                if (!bot_->trouble().empty()) engine::report_warning(bot_->trouble());
                game_.tree().quit(bot_->trouble().empty() ? 0 : 1);
            }
            events.insert(events.end(), mine.begin(), mine.end());
        } else if (pilot_) {
            game::MenuPilot::Outcome outcome = game::MenuPilot::Outcome::Working;
            // Held by value, unlike the bot's list, because pilot_ may be reset below before these
            // events are appended. The keys of the pilot's last frame therefore still reach the
            // game.
            const std::vector<engine::InputEvent> mine = pilot_->start_run(outcome);
            // The warnings come before the reset, as the second one reads the mode from the pilot.
            if (outcome == game::MenuPilot::Outcome::Waiting)
                engine::report_warning("training waits for the survival tutorial: play a survival run first");
            else if (outcome == game::MenuPilot::Outcome::Lost)
                engine::report_warning("--start could not reach the ", pilot_->mode(), " button in the menus");
            // From here on the keys are the player's.
            if (outcome != game::MenuPilot::Outcome::Working) pilot_.reset();
            events.insert(events.end(), mine.begin(), mine.end());
        }
    }

    void print_stats() const {
        // A session without the bot prints nothing, so main calls this unconditionally.
        if (!bot_) return;
        const game::BotStats& stats = bot_->stats();
        engine::print("Bot: pulsaciones ", stats.presses, " | fallos buscados ", stats.wrong_presses, " | poderes ",
                      stats.power_ups);
    }

private:
    game::Game& game_;
    std::optional<game::Bot> bot_;
    std::optional<game::MenuPilot> pilot_;
    // Set once the quit request has been made.
    bool bot_done_ = false;
};

#ifndef __EMSCRIPTEN__
// The window, unless headless: without a display the session carries on headless.
std::unique_ptr<engine::DesktopBackend> open_window(const engine::LaunchOptions& options) {
    // Null stands both for headless by choice and for a window that could not be created, so
    // callers test the pointer and not options.headless.
    if (options.headless) return nullptr;
    engine::DesktopOptions window;
    window.title = game::TITLE;
    window.visible_size = game::VISIBLE_SIZE;
    window.fullscreen = options.fullscreen;
    return engine::DesktopBackend::create(window);
}

// Hands back the opener function without calling it; the sound device is opened by whoever
// receives it.
engine::AudioServer::DeviceOpener sound_device() {
#ifdef _WIN32
    return engine::open_windows_sound_device;
#else
    return engine::open_openal_device;
#endif
}

// Options that would change what a replay plays back, which comes from the replay alone.
std::optional<std::string> replay_conflict(const engine::LaunchOptions& options) {
    // The conflict named is the first in this table's order, not the command line's: "--seed 5
    // --os Android" is answered with --os.
    const std::pair<const char*, bool> given[] = {{"--data-dir", options.data_dir.has_value()},
                                                  {"--os", options.os_name.has_value()},
                                                  {"--seed", options.seed.has_value()},
                                                  {"--frames", options.frames.has_value()},
                                                  {"--fixed-delta", options.fixed_delta.has_value()},
                                                  {"--input", options.input_script.has_value()},
                                                  {"--record", options.record.has_value()}};
    for (const auto& [name, present] : given)
        if (present) return std::string("--replay plays the session as it was recorded: leave out ") + name;
    return std::nullopt;
}

// --replay: the stored session played again in a folder of its own, removed afterwards.
int run_replay(const engine::LaunchOptions& options, const std::filesystem::path& file) {
    // Reading, parsing and the conflict check all come before the temporary folder and the window,
    // so a refused replay leaves neither behind.
    const engine::CheckedRead read = engine::read_checked_file(file, game::Replay::MAX_FILE_BYTES);
    if (read.status != engine::ReadCheck::Ok)
        return refuse("--replay: cannot read " + file.string() + ": " + read.detail);
    auto parsed = game::parse_replay(read.text);
    if (auto* bad = std::get_if<game::ReplayError>(&parsed))
        return refuse("--replay: " + file.string() + ": " + bad->message);
    // A reference into parsed, which must stay alive and unchanged until the end of the function.
    const game::Replay& replay = std::get<game::Replay>(parsed);
    if (auto conflict = replay_conflict(options)) return refuse(*conflict);

    // The session played back gets an empty folder instead of the player's data folder, so their
    // saves are not its starting point.
    const std::filesystem::path folder = private_folder("lanekeeper-replay-");
    if (folder.empty()) {
        std::fprintf(stderr, "lanekeeper: --replay: no temporary folder to play it in\n");
        return 1;
    }
    std::unique_ptr<engine::DesktopBackend> desktop = open_window(options);
    if (!desktop && options.screenshot)
        engine::print("Captura: sin ventana no hay captura; no se escribe ", options.screenshot->string());
    // With the handlers in place Ctrl+C ends playback through keep_going and the function still
    // reaches remove_all. The default action would end the process and leave the folder behind.
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    engine::HeadlessBackend headless;
    game::PlaybackOptions playback;
    // Both candidates are locals of this function and so outlive play_replay. The cast gives the
    // two branches one common pointer type.
    playback.backend = desktop ? static_cast<engine::Backend*>(desktop.get()) : &headless;
    if (desktop) {
        // Sound, pacing and key labels come with a window only.
        playback.sound_device = sound_device();
        playback.pace = true;
        // The inner lambda stays in the game's services after on_boot has returned. It refers to
        // this function's desktop pointer, so it is good for as long as run_replay is running.
        playback.on_boot = [&desktop](game::Game& g) {
            g.services().key_label = [&desktop](engine::Key key) { return desktop->key_label(key); };
        };
    }
    // desktop is tested first because it is null in a headless playback, where only a signal can
    // stop the replay early.
    playback.keep_going = [&desktop] { return !g_interrupted && !(desktop && desktop->close_requested()); };
    // Empty when playback ended without reaching a result, which covers both an interruption and a
    // run that went another way.
    const std::optional<game::ReplayResult> reached = game::play_replay(replay, folder, playback);
    int code = 0;
    // A failed screenshot matters to the exit status only when the replay matches; the other
    // endings below return 1 anyway.
    if (desktop && options.screenshot && !desktop->save_screenshot(*options.screenshot)) code = 1;
    std::error_code ec;
    // Removed before the result is examined, so that none of the returns below leaves the folder
    // behind.
    std::filesystem::remove_all(folder, ec);

    if (!reached) {
        // The same two conditions that stop keep_going tell an interrupted playback from one that
        // never got to its result.
        if (g_interrupted || (desktop && desktop->close_requested()))
            engine::print("Repetición: interrumpida antes de su final");
        else
            engine::print("Repetición: la partida no llegó a su récord (grabado: ", game::result_text(replay.result),
                          ")");
        return 1;
    }
    engine::print("Repetición: ", game::result_text(*reached));
    if (*reached != replay.result) {
        engine::print("Repetición: no coincide con lo grabado (", game::result_text(replay.result), ")");
        return 1;
    }
    return code;
}
#endif

#ifdef __EMSCRIPTEN__
// The browser build: the page's canvas, the data folder in IndexedDB, and one browser frame at a
// time. The stored files are read first; then the services start and the splash screen loads the
// templates in slices, a few milliseconds a frame, as the browser build has no threads.
struct BrowserSession {
    // LoadingData lasts until the stored files have been read; the change to Running happens once
    // and is not undone.
    enum class Stage { LoadingData, Running };

    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<engine::web::WebStorage> storage;
    std::unique_ptr<game::Game> game;
    // Empty until start_bot. Declared after game, to which it holds a reference, so it would be
    // destroyed first.
    std::optional<LaunchDriver> driver;
    GameLaunch launch;
    uint64_t seed = 0;
    Stage stage = Stage::LoadingData;
    engine::MainLoopOptions loop;
    uint64_t frame = 0;

    // One browser frame's work. True asks for another call, false ends the session.
    bool step() {
        switch (stage) {
            case Stage::LoadingData:
                // Returning instead of waiting is essential: the browser can finish its reading
                // only when the page's code gives control back.
                if (!storage->loaded()) return true;
                // The services start only now, when the stored files are there for them to read.
                game->boot_services();
                game->show_splash(std::make_unique<engine::BackgroundLoader>(game->resources(), 0));
                // Despite its name this also sets up the --start pilot, or a driver that does
                // nothing.
                start_bot();
                stage = Stage::Running;
                engine::web::show_running();
                return true;
            case Stage::Running:
                // The frame gets its number before the increment: the first runs as 0 and leaves
                // frame at 1, which is what the next line looks for.
                engine::run_frame(game->tree(), *backend, loop, frame++);
                if (frame == 1) engine::web::mark_first_frame();
                storage->pump();
                // A page has no exit status to hand to a shell, so a failing one is shown on it
                // before the false below stops the loop.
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

    void start_bot() { driver.emplace(*game, launch, seed); }
};

// Prepares the session up to the point where the stored files are being read; step() does the
// rest, one frame at a time.
int run_in_browser(const engine::LaunchOptions& options, const GameLaunch& launch) {
    // main never returns in the browser: the session lives as long as the page.
    static std::unique_ptr<BrowserSession> session = std::make_unique<BrowserSession>();
    // s refers to the static session, so the lambdas below that capture it do not depend on this
    // call's stack.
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
    // Presence decides, not the value: "--seed 0" is used as given, and the clock is asked only
    // without the option. A copy goes to s.seed because the driver is made later, in start_bot.
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();
    s.seed = game_options.seed;
    // The game object exists before its saves are read because the loading caption needs its
    // translations; its services wait until the storage is ready.
    s.game = std::make_unique<game::Game>(game_options);
    // The same language and look as on the desktop; the locale is the browser's first language.
    s.game->install_language_and_theme();
    engine::web::show_loading(0.0, s.text("web_reading_saves"));
    s.storage = std::make_unique<engine::web::WebStorage>(game_options.data_dir);
    s.loop.fixed_delta = options.fixed_delta;
    // The driver is missing until the services have started, hence the test.
    s.loop.add_events = [&s](uint64_t, std::vector<engine::InputEvent>& events) {
        if (s.driver) s.driver->add_events(events);
    };
    engine::web::run_browser_loop([&s] { return s.step(); });
}
#endif

}  // namespace

// The order of the checks is what the user sees: --help and --version answer before the game's own
// options are parsed, so a mistake among those does not hide the help text.
int main(int argc, char** argv) {
    auto parsed = engine::parse_launch_options(engine::args_from_argv(argc, argv));
    if (auto* error = std::get_if<engine::OptionsError>(&parsed)) return refuse(error->message);
    const engine::LaunchOptions options = std::get<engine::LaunchOptions>(parsed);
    if (options.help) return help();
    if (options.version) return version();
    engine::console::set_verbose(options.verbose);
    GameLaunch launch;
    if (auto problem = parse_game_options(options.rest, launch)) return refuse(*problem);
    // Checked before replay and normal sessions part ways, so --screenshot is covered in both.
    if (auto problem = unwritable_outputs(options)) return refuse(*problem);
#ifdef __EMSCRIPTEN__
    if (launch.replay) return refuse("--replay needs the desktop build");
    return run_in_browser(options, launch);
#else
    if (launch.replay) return run_replay(options, *launch.replay);

    // Lives in main because the loop gets only a raw pointer to it. It is filled before the window
    // opens, so a bad script is refused without one appearing.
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

    std::unique_ptr<engine::DesktopBackend> desktop = open_window(options);
    if (!desktop && options.screenshot)
        engine::print("Captura: sin ventana no hay captura; no se escribe ", options.screenshot->string());

    game::GameOptions game_options;
    if (desktop) game_options.sound_device = sound_device();
    game_options.system = engine::system_with_override(options.os_name);
    // Elsewhere than on Android no advertisement kit is set here, and --ads has no effect.
    if (game_options.system.os_name == "Android") game_options.ad_sdk = game::scriptable_ads(launch.ads);
    game_options.data_dir =
        options.data_dir ? *options.data_dir : engine::default_user_data_dir("lanekeeper", "Lanekeeper");
    if (!options.data_dir && engine::user_data_dir_is_guessed())
        engine::print("Datos: sin HOME ni XDG_DATA_HOME; se guardan en ", game_options.data_dir.string());
    // Declared before game and so destroyed after it: the temporary folder goes only when the game
    // no longer uses it.
    UnsavedSession unsaved;
    // From here on data_dir is the folder really in use, perhaps the temporary one; the game and
    // the replay recorder both take it from here.
    game_options.data_dir = unsaved.folder_for(game_options.data_dir);
    game_options.seed = options.seed ? *options.seed : engine::seed_from_clock();

    game::Game game(game_options);
    if (desktop) game.services().key_label = [&desktop](engine::Key key) { return desktop->key_label(key); };
    game.install_language_and_theme();
    const std::string locale = game.tree().system<engine::TranslationServer>().locale();
    // Has to wait for install_language_and_theme, since the notice is given in the game's
    // language.
    unsaved.say(locale);
    if (launch.gallery) {
        game.boot_services();
        if (!game::build_gallery(game, *launch.gallery)) return 1;
    } else {
        game.boot_services();
        // A run whose frames do not follow the clock (a fixed frame time, or headless) is the same
        // run every time; a windowed one loads on threads, and its replay keeps when they finished.
        game.show_splash(options.fixed_delta || !desktop ? game.stepwise_loader() : nullptr);
    }
    // The session from its first frame, the splash screen's included, for the replay of a run
    // that sets a best.
    std::optional<game::ReplayRecorder> replays;
    // The gallery has no run to record, and the recorder holds on to two services that may be
    // absent, so both are tested before they are dereferenced. It gets the game's own seed, system
    // and starting language.
    if (!launch.gallery && game.services().config && game.services().save_load)
        replays.emplace(*game.services().config, *game.services().save_load, game_options.data_dir, game_options.seed,
                        game_options.system, locale);
    LaunchDriver driver(game, launch, game_options.seed);

    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    // Made even when there is a window, since before_frame sends it a close request without asking
    // which backend is in use. Without --fixed-delta it is given 1/60, about 0.0167 seconds.
    engine::HeadlessBackend headless(options.fixed_delta.value_or(1.0 / 60.0));
    engine::Backend& backend = desktop ? static_cast<engine::Backend&>(*desktop) : headless;
    engine::InputRecorder recorder;
    engine::MainLoopOptions loop;
    loop.frames = options.frames;
    loop.fixed_delta = options.fixed_delta;
    // A gallery capture with a frame count shows the same moment on every machine.
    if (launch.gallery && options.frames && !loop.fixed_delta) loop.fixed_delta = 1.0 / 60.0;
    // "&*" turns the optional's content into the plain pointer the loop takes; null means no
    // script.
    loop.script = script ? &*script : nullptr;
    loop.recorder = options.record ? &recorder : nullptr;
    // The lambda uses desktop without a test. That holds because the limiter on this clock is
    // attached to the loop only when there is a window; keep the two conditions together.
    engine::SteadyFrameClock frame_clock([&desktop](double seconds) { return desktop->wait_for_input(seconds); });
    engine::FrameLimiter limiter(frame_clock);
    // Frames that follow the clock are held to the chosen rate; a fixed frame time runs flat out.
    if (desktop && !loop.fixed_delta) loop.limiter = &limiter;
    // Runs ahead of each frame. The frame rate and latency settings are read anew here, so a
    // change in the options menu takes effect without a restart.
    loop.before_frame = [&](uint64_t) {
        if (loop.limiter) {
            const game::ConfigFileManager* config = game.services().config.get();
            // Without a config service the display's own rate and low latency are used. The
            // window's refresh rate is asked for each time as well.
            limiter.set_held_rate(game::held_frame_rate(
                config ? config->load_frame_rate() : game::FrameRateChoice::Display, desktop->refresh_rate()));
            limiter.set_low_latency(!config || config->load_low_latency());
        }
        // The signal becomes an ordinary close request, so the loop ends by itself and the
        // screenshot, the bot's figures and the recording after it are still dealt with.
        if (g_interrupted) {
            if (desktop) desktop->request_close();
            headless.request_close();
            return;
        }
        if (replays) {
            // Fetched and tested in each frame rather than kept, so the last argument is false
            // whenever the service is absent.
            const game::Global* global = game.services().global.get();
            replays->before_frame(loop, game.splash_loads_done(), global && !global->playerFromOptions);
        }
    };
    // Carries the count from add_events, where presses come in, to after_present, where it is
    // reported and cleared.
    int frame_presses = 0;
    loop.add_events = [&](uint64_t, std::vector<engine::InputEvent>& events) {
        // The driver goes first so that the presses of the bot or the pilot are counted along with
        // the player's.
        driver.add_events(events);
        if (!launch.report_presents) return;
        for (const engine::InputEvent& e : events)
            if (const auto* key = std::get_if<engine::KeyEvent>(&e); key && key->pressed && !key->echo) ++frame_presses;
    };
    if (launch.report_presents)
        loop.after_present = [&frame_presses](uint64_t) {
            // A frame without new presses prints no line.
            if (frame_presses == 0) return;
            // The steady clock has no defined starting point, so the figure means something only
            // beside other readings of the same clock on the same machine.
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            // exchange hands over the count and clears it in one step: two presses print 2 and the
            // next frame starts from 0.
            std::printf("present %.6f %d\n", now, std::exchange(frame_presses, 0));
            // Output to a pipe is held in a buffer; flushing lets a program reading it see the
            // line at once.
            std::fflush(stdout);
        };
    int code = engine::run_main_loop(game.tree(), backend, loop);
    // The test of code comes last, so the screenshot is tried even after a failed session, while
    // an exit status already set is kept.
    if (desktop && options.screenshot && !desktop->save_screenshot(*options.screenshot) && code == 0) code = 1;

    driver.print_stats();

    if (options.record) {
        std::string error;
        // The recording is written whatever the session's status. A failure here turns 0 into 1
        // but does not replace an earlier non-zero code.
        if (!engine::write_file_atomic(*options.record, recorder.text(), &error)) {
            std::fprintf(stderr, "lanekeeper: cannot write %s: %s\n", options.record->string().c_str(), error.c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
#endif
}
