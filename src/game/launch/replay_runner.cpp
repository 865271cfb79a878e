// The desktop's replay runner: the stored session played again in a folder of its own, removed
// afterwards, headless or in a window to watch it in.
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/base/console.hpp"
#include "engine/platform/desktop/desktop_sound.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/game.hpp"
#include "game/global/replay_file.hpp"
#include "game/launch/interrupts.hpp"
#include "game/launch/refusal.hpp"
#include "game/launch/session_runners.hpp"
#include "game/launch/session_window.hpp"
#include "game/launch/unsaved_session.hpp"
#include "game/replay/replay_playback.hpp"

namespace game {

namespace {

// Options that would change what a replay plays back, which comes from the replay alone.
std::optional<std::string> replay_conflict(const engine::LaunchOptions& options) {
    // The table holds what the replay itself settles. --headless and --screenshot are not in it,
    // since run_replay obeys them.
    const std::pair<const char*, bool> given[] = {{"--data-dir", options.data_dir.has_value()},
                                                  {"--os", options.os_name.has_value()},
                                                  {"--seed", options.seed.has_value()},
                                                  {"--frames", options.frames.has_value()},
                                                  {"--fixed-delta", options.fixed_delta.has_value()},
                                                  {"--input", options.input_script.has_value()},
                                                  {"--record", options.record.has_value()}};
    // The first conflict in table order is named: with both --seed and --os given, the message
    // says to leave out --os.
    for (const auto& [name, present] : given)
        if (present) return std::string("--replay plays the session as it was recorded: leave out ") + name;
    return std::nullopt;
}

// The replay --replay names, or nothing with `status` the refusal's exit status.
std::optional<Replay> read_replay(const LaunchPlan& plan, int& status) {
    // Needs plan.game.replay to be set, as it is in each plan whose run is Replay.
    const std::filesystem::path& file = *plan.game.replay;
    auto parsed = read_replay_file(file);
    if (auto* bad = std::get_if<ReplayError>(&parsed)) {
        status = refuse(bad->unreadable ? "--replay: cannot read " + file.string() + ": " + bad->message
                                        : "--replay: " + file.string() + ": " + bad->message);
        return std::nullopt;
    }
    // Checked after the file is read, so when both are wrong the player hears about the file.
    if (auto conflict = replay_conflict(plan.options)) {
        status = refuse(*conflict);
        return std::nullopt;
    }
    return std::get<Replay>(std::move(parsed));
}

// Plays the replay headless, or paced in the window (with its sound and key names) when there is one.
std::optional<ReplayResult> play_in(const Replay& replay, const std::filesystem::path& folder,
                                    engine::DesktopBackend* desktop) {
    // Set before playback starts, so that keep_going below can see a Ctrl+C from the first frame
    // on.
    catch_interrupts();
    engine::HeadlessBackend headless;
    PlaybackOptions playback;
    // Playback gets a bare pointer, so the headless backend lives in this function until
    // play_replay returns.
    playback.backend = desktop ? static_cast<engine::Backend*>(desktop) : &headless;
    if (desktop) {
        playback.sound_device = engine::desktop_sound_device();
        playback.pace = true;
        // The game is made inside play_replay, so the window's key names can only be handed over
        // through this hook. Headless, the hook, the sound device and the pacing keep their
        // defaults.
        playback.on_boot = [desktop](Game& g) {
            g.services().key_label = [desktop](engine::Key key) { return desktop->key_label(key); };
        };
    }
    // Lets Ctrl+C or closing the window end the playback early; without a window only the
    // interrupt counts.
    playback.keep_going = [desktop] { return !interrupted() && !(desktop && desktop->close_requested()); };
    return play_replay(replay, folder, playback);
}

// The line that says how the playback ended, and its exit status.
int say_outcome(const Replay& replay, const std::optional<ReplayResult>& reached, bool stopped) {
    // No result means that playback ended before reaching one. `stopped` only chooses between the
    // two explanations, and the status is 1 for both.
    if (!reached) {
        if (stopped)
            engine::print("Repetición: interrumpida antes de su final");
        else
            engine::print("Repetición: la partida no llegó a su récord (grabado: ", result_text(replay.result), ")");
        return 1;
    }
    engine::print("Repetición: ", result_text(*reached));
    // The result reached is printed first, so that a mismatch shows both figures, the replayed one
    // and then the recorded one.
    if (*reached != replay.result) {
        engine::print("Repetición: no coincide con lo grabado (", result_text(replay.result), ")");
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the replay before opening a window, so a bad file is refused without one. The folder is
// made last, after each step that can return early, and is removed once playback is over.
int run_replay(const LaunchPlan& plan) {
    int status = 0;
    const std::optional<Replay> replay = read_replay(plan, status);
    if (!replay) return status;
    SessionWindow window = open_session_window(plan.options);
    if (window.failed) return 1;
    // Runs before this session's own folder exists, so that folder cannot be taken for a leftover.
    remove_leftover_folders();
    const std::filesystem::path folder = private_folder(REPLAY_FOLDER_PREFIX);
    // An empty path is how private_folder says that it could not make one.
    if (folder.empty()) {
        std::fprintf(stderr, "lanekeeper: --replay: no temporary folder to play it in\n");
        return 1;
    }
    engine::DesktopBackend* desktop = window.window.get();
    const std::optional<ReplayResult> reached = play_in(*replay, folder, desktop);
    // Taken while the window is still open. The failure is only noted here, so that the folder is
    // still removed and the outcome still told.
    const bool shot_failed = desktop && plan.options.screenshot && !desktop->save_screenshot(*plan.options.screenshot);
    std::error_code ec;
    // With an error code the removal does not throw on a file system error; a folder that cannot
    // be removed does not change the exit status.
    std::filesystem::remove_all(folder, ec);

    // A window closed after the result was reached does no harm, as the stop matters only when
    // there is no result.
    const int outcome = say_outcome(*replay, reached, interrupted() || (desktop && desktop->close_requested()));
    // The playback's own status comes first: a replay that matches but whose screenshot failed
    // gives 1.
    return outcome != 0 ? outcome : (shot_failed ? 1 : 0);
}

}  // namespace game
