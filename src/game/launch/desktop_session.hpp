// DesktopSession: one session of the desktop program: the input script it is fed, its window (or
// none, headless), the game booted into the player's data folder, and the main loop that runs it
// to the end, writing the screenshot and the recording the options ask for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_script.hpp"
#include "engine/platform/main_loop.hpp"
#include "game/game.hpp"
#include "game/launch/launch_plan.hpp"
#include "game/launch/session_window.hpp"
#include "game/launch/unsaved_session.hpp"

namespace game {

class DesktopSession {
public:
    // Null when the session cannot start, with `status` the exit status and its line said.
    static std::unique_ptr<DesktopSession> open(const LaunchPlan& plan, int& status);
    DesktopSession(const LaunchPlan& plan, std::optional<engine::InputScriptPlayer> script, SessionWindow window);

    Game& game() { return *game_; }
    bool windowed() const { return window_.window != nullptr; }
    // What the game was made with: its data folder (the stand-in when the player's is read-only),
    // seed and system.
    const GameOptions& game_options() const { return options_; }
    const std::string& locale() const { return locale_; }
    // The loop as the options set it, for a runner to adjust before run().
    engine::MainLoopOptions& loop() { return loop_; }

    // Runs the session to its end; `each_frame` is called before every frame. The exit status.
    int run(std::function<void(engine::MainLoopOptions&)> each_frame = {});

private:
    const LaunchPlan& plan_;
    std::optional<engine::InputScriptPlayer> script_;
    SessionWindow window_;
    UnsavedSession unsaved_;
    GameOptions options_;
    std::unique_ptr<Game> game_;
    std::string locale_;
    engine::InputRecorder recorder_;
    engine::MainLoopOptions loop_;
};

}  // namespace game
