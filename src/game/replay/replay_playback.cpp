/*
 * Rebuilds a recorded session in a folder and drives it through the engine's frame loop from its
 * tape. play_replay() writes the settings and saves before the Game is constructed on that folder,
 * listens for new bests, then runs one engine frame per tape frame. A single local frame counter
 * ties the parts together: the held loader, the new-best handler and the pacing all read it.
 * result_text() turns the outcome into a line of text.
 */
#include "game/replay/replay_playback.hpp"

#include <chrono>
#include <thread>

#include "engine/io/atomic_file.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/resource/held_loader.hpp"
#include "game/game.hpp"
#include "game/global/resume_countdown_setting.hpp"
#include "game/global/save_load.hpp"

namespace game {

std::optional<ReplayResult> play_replay(const Replay& replay, const std::filesystem::path& folder,
                                        const PlaybackOptions& options) {
    if (!options.backend || replay.tape.frame_count() == 0) return std::nullopt;
    // A replay whose settings name no resume countdown was recorded before there was one: Resume was instant.
    if (!engine::write_file_atomic(folder / "settings.ini", with_resume_countdown(replay.settings_text, false)) ||
        !engine::write_file_atomic(folder / SaveLoad::FILE_NAME, replay.saves_text))
        return std::nullopt;
    GameOptions game_options;
    game_options.data_dir = folder;
    game_options.seed = replay.seed;
    game_options.system = engine::SystemInfo{replay.os_name, replay.web};
    game_options.sound_device = options.sound_device;
    // Declared before the game, so it outlives the loader and the signal handler that hold
    // references to it.
    uint64_t frame = 0;
    Game game(game_options);
    game.install_language_and_theme(replay.locale);
    game.boot_services();
    // The splash screen as the session showed it, its loads finishing in the recorded frame.
    game.show_splash(std::make_unique<engine::HeldLoader>(
        game.resources(), [&frame, at = replay.loads_done] { return frame >= at; }));
    if (options.on_boot) options.on_boot(game);

    // The early return on an empty tape keeps this subtraction from wrapping around.
    const uint64_t last = replay.tape.frame_count() - 1;
    std::optional<ReplayResult> reached;
    engine::ScopedConnection watch =
        game.services().save_load->new_best.connect([&](const std::string& section, const RunRecord& record) {
            if (section != replay.section) return;
            reached = ReplayResult{record.get("time").as_text_or(""), record.get("accuracy").as_text_or(""),
                                   record.get("score").as_int(0), record.get("max_combo").as_int(0)};
            if (frame != last) reached.reset();  // a best of an earlier run of the session
        });

    engine::FrameTapePlayer player(replay.tape);
    engine::MainLoopOptions loop;
    loop.tape_play = &player;
    using Clock = std::chrono::steady_clock;
    Clock::time_point run_began;
    double run_time = 0.0;
    for (; frame <= last; ++frame) {
        if (options.keep_going && !options.keep_going()) break;
        if (options.pace && frame >= replay.run_start) {
            if (frame == replay.run_start) run_began = Clock::now();
            // Deadlines count from run_began, not from the previous frame, so sleep errors do not
            // add up and a late frame is caught up. With deltas of 0.02 the third paced frame is
            // due at 0.04 s.
            const auto due =
                run_began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run_time));
            std::this_thread::sleep_until(due);
            run_time += replay.tape.delta(frame);
        }
        engine::run_frame(game.tree(), *options.backend, loop, frame);
    }
    // A full run of 100 frames leaves frame at 100 against last at 99; a break from keep_going
    // leaves it at 99 or less, so a stopped playback gives nothing.
    return frame > last ? reached : std::nullopt;
}

std::string result_text(const ReplayResult& r) {
    return "puntos " + std::to_string(r.score) + ", tiempo " + r.time + ", precisión " + r.accuracy +
           ", combo máximo " + std::to_string(r.max_combo);
}

}  // namespace game
