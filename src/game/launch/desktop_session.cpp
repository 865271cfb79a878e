/*
 * Opens the input script, then the window, then the game, so a bad script is refused before a
 * window appears. The constructor settles the data folder and fills loop_ with pointers to the
 * session's own members. run() adds hooks that use its locals, drives the main loop until it ends,
 * takes the hooks out again and writes the screenshot and the recording. The exit status is the
 * loop's own unless that was 0 and an output could not be written.
 */
#include "game/launch/desktop_session.hpp"

#include <chrono>
#include <cstdio>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/platform/desktop/desktop_sound.hpp"
#include "engine/platform/frame_clock.hpp"
#include "engine/platform/frame_limiter.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/input_script_file.hpp"
#include "engine/platform/program_console.hpp"
#include "engine/ui/translation.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/frame_rate_setting.hpp"
#include "game/launch/interrupts.hpp"
#include "game/launch/launch_driver.hpp"
#include "game/launch/refusal.hpp"

namespace game {

namespace {

// Far beyond any hand-written or recorded script; larger is no script.
constexpr std::uintmax_t MAX_INPUT_SCRIPT_BYTES = 64u << 20;

// --input: the script's events, or the refusal's exit status.
std::optional<engine::InputScriptPlayer> read_script(const std::filesystem::path& file, int& status) {
    // A FIFO or a device (/dev/zero) must not hang the start or fill the memory.
    auto events = engine::read_input_script_file(file, MAX_INPUT_SCRIPT_BYTES);
    if (auto* bad = std::get_if<engine::InputScriptError>(&events)) {
        if (bad->line == 0) {
            status = refuse("--input: cannot read " + file.string() + ": " + bad->message);
            return std::nullopt;
        }
        status = refuse("--input: " + file.string() + " line " + std::to_string(bad->line) + ": " + bad->message);
        return std::nullopt;
    }
    return engine::InputScriptPlayer(std::get<std::vector<engine::ScriptedEvent> >(std::move(events)));
}

}  // namespace

std::unique_ptr<DesktopSession> DesktopSession::open(const LaunchPlan& plan, int& status) {
    std::optional<engine::InputScriptPlayer> script;
    if (plan.options.input_script) {
        script = read_script(*plan.options.input_script, status);
        if (!script) return nullptr;
    }
    SessionWindow window = open_session_window(plan.options);
    if (window.failed) {
        // open_session_window has already said why on standard error, so only the status is set
        // here.
        status = 1;
        return nullptr;
    }
    return std::make_unique<DesktopSession>(plan, std::move(script), std::move(window));
}

// `plan` is kept by reference and read again in run(), so it must outlive the session.
DesktopSession::DesktopSession(const LaunchPlan& plan, std::optional<engine::InputScriptPlayer> script,
                               SessionWindow window)
    : plan_(plan), script_(std::move(script)), window_(std::move(window)) {
    const engine::LaunchOptions& options = plan.options;
    options_ = game_options_for(plan);
    if (windowed()) options_.sound_device = engine::desktop_sound_device();
    engine::start_console_log(options_.data_dir / "lanekeeper.log");
    if (!options.data_dir && engine::user_data_dir_is_guessed())
        engine::report_warning("Data: neither HOME nor XDG_DATA_HOME is set; saving in ", options_.data_dir.string());
    remove_leftover_folders();
    // Must come before the Game is made, since the Game is given its data folder through options_.
    options_.data_dir = unsaved_.folder_for(options_.data_dir);

    game_ = std::make_unique<Game>(options_);
    if (engine::DesktopBackend* desktop = window_.window.get())
        game_->services().key_label = [desktop](engine::Key key) { return desktop->key_label(key); };
    game_->install_language_and_theme();
    // The locale is read only after the language is installed, and the notice about unsaved
    // progress waits for it, which is why it is not given where the folder is chosen.
    locale_ = game_->tree().system<engine::TranslationServer>().locale();
    unsaved_.say(locale_);

    loop_.frames = options.frames;
    loop_.fixed_delta = options.fixed_delta;
    // loop_ points into script_ and recorder_, so both must stay in place for as long as the loop
    // may run; null means no script, or no recording.
    loop_.script = script_ ? &*script_ : nullptr;
    loop_.recorder = options.record ? &recorder_ : nullptr;
}

int DesktopSession::run(std::function<void(engine::MainLoopOptions&)> each_frame) {
    const engine::LaunchOptions& options = plan_.options;
    engine::DesktopBackend* desktop = window_.window.get();
    // The bot gets the seed the game was made with, so one --seed settles both.
    LaunchDriver driver(*game_, plan_.game, options_.seed);

    catch_interrupts();
    // Made even when there is a window, which then serves as the backend. A headless frame is 1/60
    // s unless --fixed-delta says otherwise.
    engine::HeadlessBackend headless(options.fixed_delta.value_or(1.0 / 60.0));
    engine::Backend& backend = desktop ? static_cast<engine::Backend&>(*desktop) : headless;
    // The wait goes through `desktop`, which is null when headless; that is why loop_ gets the
    // limiter only when there is a window.
    engine::SteadyFrameClock frame_clock([&desktop](double seconds) { return desktop->wait_for_input(seconds); });
    engine::FrameLimiter limiter(frame_clock);
    // Frames that follow the clock are held to the chosen rate; a fixed frame time runs flat out.
    loop_.limiter = desktop && !loop_.fixed_delta ? &limiter : nullptr;
    loop_.before_frame = [&](uint64_t) {
        // The settings are asked for again on each frame, so a choice changed during play can take
        // hold without a restart. With no config, the Display choice and low latency are used.
        if (loop_.limiter) {
            const ConfigFileManager* config = game_->services().config.get();
            limiter.set_held_rate(held_frame_rate(config ? config->load_frame_rate() : FrameRateChoice::Display,
                                                  desktop->refresh_rate()));
            limiter.set_low_latency(!config || config->load_low_latency());
        }
        // An interrupt asks the backend to close instead of leaving the program, so run_main_loop
        // returns and the files below are still written.
        if (interrupted()) {
            if (desktop) desktop->request_close();
            headless.request_close();
            return;
        }
        if (each_frame) each_frame(loop_);
    };
    int frame_presses = 0;
    // Presses are counted after the driver has added its own, so the bot's keys count like the
    // player's; repeats of a held key do not. The count carries over until a present reports it.
    loop_.add_events = [&](uint64_t, std::vector<engine::InputEvent>& events) {
        driver.add_events(events);
        if (!plan_.game.report_presents) return;
        for (const engine::InputEvent& e : events)
            if (const auto* key = std::get_if<engine::KeyEvent>(&e); key && key->pressed && !key->echo) ++frame_presses;
    };
    if (plan_.game.report_presents)
        loop_.after_present = [&frame_presses](uint64_t) {
            if (frame_presses == 0) return;
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            // Two keys pressed in one frame print "present <seconds> 2", and the exchange sets the
            // count back to 0. The flush lets a program reading the pipe see the line at once.
            std::printf("present %.6f %d\n", now, std::exchange(frame_presses, 0));
            std::fflush(stdout);
        };
    int code = engine::run_main_loop(game_->tree(), backend, loop_);
    // The hooks and the limiter hold this call's locals.
    loop_.before_frame = nullptr;
    loop_.add_events = nullptr;
    loop_.after_present = nullptr;
    loop_.limiter = nullptr;
    // The screenshot is saved whatever the loop returned; `code` is looked at last, so a failure
    // here never replaces an earlier status.
    if (desktop && options.screenshot && !desktop->save_screenshot(*options.screenshot) && code == 0) code = 1;

    driver.print_stats();

    // The recording too is written after a session that ended with an error, and a failed write
    // gives 1 only if the status was still 0.
    if (options.record) {
        std::string error;
        if (!engine::write_file_atomic(*options.record, recorder_.text(), &error)) {
            std::fprintf(stderr, "lanekeeper: cannot write %s: %s\n", options.record->string().c_str(), error.c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
}

}  // namespace game
