// Harness: boots the real game into a temporary data folder and drives it frame by frame through
// the same frame function the program uses, with key events injected like a player's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/ui/control.hpp"
#include "game/game.hpp"
#include "game/global/replay_recorder.hpp"
#include "tests/support/temp_dir.hpp"

namespace game::testing {

// A saves.ini with both tutorials done, so runs are normal runs of their mode.
inline constexpr std::string_view TUTORIALS_DONE = "[tutorial]\ntimer_completed=true\nconstant_completed=true\n";

struct HarnessOptions {
    std::string os_name = "Linux";
    uint64_t seed = 1;
    // The ad manager's SDK; empty: the system's own (GameOptions::ad_sdk).
    std::function<std::unique_ptr<AdSdk>(const Services&)> ad_sdk;
    // The program's look (English tables, the menu theme) and its replay recorder from the first
    // frame on, as a session of the program has them: what a replay of it needs.
    bool as_program = false;
    // With as_program: the language of its texts.
    std::string locale = "en";
    // With as_program: the splash screen's loader (empty: one load a frame, as headless), and
    // each frame's time from its number (empty: step()'s), as a window's frames vary.
    std::function<std::unique_ptr<engine::TemplateLoader>(Game&)> splash_loader;
    std::function<double(uint64_t frame)> frame_time;
    // With as_program: events delivered in the splash screen's frames, by frame number.
    std::vector<std::pair<uint64_t, engine::InputEvent>> splash_events;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});

    // Files written before booting are what the game finds in its data folder.
    const testing_support::TempDir& data() const { return data_; }

    Game& game() { return *game_; }
    engine::SceneTree& tree() { return game_->tree(); }
    Services& services() { return game_->services(); }
    World* world() { return game_->world(); }
    const engine::ConsoleCapture& console() const { return console_; }
    void clear_console() { console_.clear(); }
    // With as_program, after boot(): the session's replays.
    ReplayRecorder* replays() { return replays_ ? &*replays_ : nullptr; }

    void boot_services() { game_->boot_services(); }
    // Services, then the play field with the preloaded templates, then one frame so the
    // end-of-frame start-up has run. With as_program, the splash screen's frames come first.
    World* boot();

    void step(int frames = 1, double delta = 1.0 / 60.0);
    void key(engine::Key key, bool down) { backend_.inject(engine::KeyEvent{key, down, false}); }
    // Any event, delivered at the next step.
    void inject(const engine::InputEvent& event) { backend_.inject(event); }
    // A run of `mode` as the play screen's Survival or Training button starts it (after boot()),
    // from whatever screen is shown. False when none started (Training while the survival
    // tutorial is pending shows its notice instead).
    bool start_run(std::string_view mode);
    // Frames of the three-second countdown and one more: the run clock is counting afterwards.
    void skip_countdown() { step(182); }
    // Press in one frame, release in the next.
    void tap(engine::Key key);
    // A left click at `at` (visible-area pixels): press in one frame, release in the next.
    void click(engine::Vec2 at);
    // A left click in the middle of a control as it is laid out on screen.
    void click(const engine::Control& control);
    // As if the window lost the focus before the next frame.
    void lose_focus() { backend_.lose_focus(); }

    // Synthetic pads, read by the back end at the next step as a real pad is polled.
    engine::GamepadTracker& gamepads() { return backend_.gamepads(); }
    // Holds or lets go of one button of pad `id` (which must be connected to count).
    void pad(engine::GamepadButton button, bool down, int id = 0);
    // Moves one axis of pad `id`.
    void pad_axis(engine::GamepadAxis axis, double value, int id = 0);
    // Press in one frame, release in the next.
    void tap_pad(engine::GamepadButton button, int id = 0);
    // The pad goes away (its held buttons are let go); plugged in again it starts at rest.
    void unplug_pad(int id = 0);

private:
    // Far more than the splash screen's opening, loads and fade-out take.
    static constexpr int MAX_SPLASH_FRAMES = 60 * 60;
    HarnessOptions options_;
    engine::ConsoleCapture console_;
    testing_support::TempDir data_;
    std::unique_ptr<Game> game_;
    engine::HeadlessBackend backend_;
    engine::MainLoopOptions loop_;
    std::array<engine::GamepadSnapshot, engine::MAX_GAMEPAD_ID + 1> pads_{};
    uint64_t frame_ = 0;
    std::optional<ReplayRecorder> replays_;
};

}  // namespace game::testing
