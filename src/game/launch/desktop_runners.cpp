// The desktop's session runners: the game and the gallery, in a window or headless.
#include <optional>

#include "game/gallery/gallery.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/replay_recorder.hpp"
#include "game/global/save_load.hpp"
#include "game/launch/desktop_session.hpp"
#include "game/launch/refusal.hpp"
#include "game/launch/session_runners.hpp"

namespace game {

int run_play(const LaunchPlan& plan) {
    int status = 0;
    std::unique_ptr<DesktopSession> session = DesktopSession::open(plan, status);
    if (!session) return status;
    Game& game = session->game();
    game.boot_services();
    // A run whose frames do not follow the clock (a fixed frame time, or headless) is the same
    // run every time; a windowed one loads on threads, and its replay keeps when they finished.
    game.show_splash(plan.options.fixed_delta || !session->windowed() ? game.stepwise_loader() : nullptr);
    // The session from its first frame, the splash screen's included, for the replay of a run
    // that sets a best.
    std::optional<ReplayRecorder> replays;
    const GameOptions& made = session->game_options();
    if (game.services().config && game.services().save_load)
        replays.emplace(*game.services().config, *game.services().save_load, made.data_dir, made.seed, made.system,
                        session->locale());
    return session->run([&](engine::MainLoopOptions& loop) {
        if (!replays) return;
        const Global* global = game.services().global.get();
        replays->before_frame(loop, game.splash_loads_done(), global && !global->playerFromOptions());
    });
}

int run_gallery(const LaunchPlan& plan) {
    int status = 0;
    std::unique_ptr<DesktopSession> session = DesktopSession::open(plan, status);
    if (!session) return status;
    session->game().boot_services();
    if (!build_gallery(session->game(), *plan.game.gallery)) return 1;
    // A capture with a frame count shows the same moment on every machine.
    if (plan.options.frames && !session->loop().fixed_delta) session->loop().fixed_delta = 1.0 / 60.0;
    return session->run();
}

// The terminal is where a desktop player reads it.
void show_refusal(const std::string&) {}

}  // namespace game
