/*
 * Runs a real game for the tests on a headless back end. Booting creates the services and the
 * world, and every later change happens in step, which advances the game one frame at a time. The
 * input helpers only queue events or update pad snapshots, so nothing reaches the game until a
 * step follows. One frame counter runs through the harness's whole life and also numbers the
 * splash events and the frame-time callback.
 */
#include "tests/game/harness.hpp"

#include "engine/ui/translation.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"

namespace game::testing {

bool Harness::start_run(std::string_view mode) {
    Menu* menu = world() ? world()->menu() : nullptr;
    // Unknown mode names and a missing world are turned away before a button handler can change
    // anything.
    if (!menu || (mode != "timer" && mode != "constant")) return false;
    if (mode == "timer")
        menu->_on_timer_mode_pressed();
    else
        menu->_on_constant_mode_pressed();
    // A button may lead to a notice instead of a run, so success is read from the state: there is
    // a player, and it has left the menus.
    return world()->player() && services().global && !services().global->playerFromOptions();
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    engine::console::set_stdout_enabled(false);
    GameOptions g;
    // The folder is declared before the game, so it exists when the game is built and is removed
    // only after the game is destroyed.
    g.data_dir = data_.path();
    g.system = engine::system_with_override(options_.os_name);
    g.seed = options_.seed;
    g.ad_sdk = options_.ad_sdk;
    game_ = std::make_unique<Game>(g);
    if (options_.as_program) game_->install_language_and_theme(options_.locale);
}

World* Harness::boot() {
    if (!options_.as_program) {
        World* w = game_->boot();
        step();
        return w;
    }
    // As a headless session of the program: the splash screen, its frames on the replay's tape.
    game_->boot_services();
    game_->show_splash(options_.splash_loader ? options_.splash_loader(*game_) : game_->stepwise_loader());
    // The recorder needs the services just booted, and must exist before the first step to see the
    // opening frames.
    if (services().config && services().save_load)
        replays_.emplace(*services().config, *services().save_load, data_.path(), options_.seed,
                         game_->services().system, tree().system<engine::TranslationServer>().locale());
    // The limit ends the wait if the loader never finishes; boot then returns null instead of
    // hanging.
    for (int f = 0; f < MAX_SPLASH_FRAMES && !world(); ++f) {
        for (const auto& [at, event] : options_.splash_events)
            if (at == frame_) inject(event);
        step();
    }
    step();
    return world();
}

void Harness::step(int frames, double delta) {
    for (int i = 0; i < frames; ++i) {
        // A frame_time callback wins over the delta passed in. It is set before the recorder is
        // told of the frame, which in turn comes before the frame runs.
        loop_.fixed_delta = options_.frame_time ? options_.frame_time(frame_) : delta;
        if (replays_)
            replays_->before_frame(loop_, game_->splash_loads_done(),
                                   services().global && !services().global->playerFromOptions());
        engine::run_frame(game_->tree(), backend_, loop_, frame_++);
    }
}


void Harness::tap(engine::Key key) {
    this->key(key, true);
    step();
    this->key(key, false);
    step();
}

void Harness::click(engine::Vec2 at) {
    backend_.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, true, at});
    step();
    backend_.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, false, at});
    step();
}

void Harness::click(const engine::Control& control) {
    const engine::Rect2 r = control.screen_rect();
    click(r.position + r.size / 2.0);
}

void Harness::pad(engine::GamepadButton button, bool down, int id) {
    // An id outside the array throws. The snapshot persists between calls, so buttons pressed one
    // after another stay held together.
    engine::GamepadSnapshot& s = pads_.at(static_cast<std::size_t>(id));
    // Triggers are kept as axes in the snapshot, so a press is written as full travel, 1.0, and a
    // release as 0.0.
    if (button == engine::GamepadButton::LeftTrigger || button == engine::GamepadButton::RightTrigger) {
        s.axis(button == engine::GamepadButton::LeftTrigger ? engine::GamepadAxis::LeftTrigger
                                                            : engine::GamepadAxis::RightTrigger,
               down ? 1.0 : 0.0);
    } else {
        s.buttons.at(static_cast<std::size_t>(button)) = down;
    }
    backend_.gamepads().update(id, s);
}

void Harness::pad_axis(engine::GamepadAxis axis, double value, int id) {
    engine::GamepadSnapshot& s = pads_.at(static_cast<std::size_t>(id));
    s.axis(axis, value);
    backend_.gamepads().update(id, s);
}

void Harness::unplug_pad(int id) {
    backend_.gamepads().disconnect(id);
    // Without the reset, the next press on this pad would send its old held buttons along.
    pads_.at(static_cast<std::size_t>(id)) = {};
}

void Harness::tap_pad(engine::GamepadButton button, int id) {
    pad(button, true, id);
    step();
    pad(button, false, id);
    step();
}

}  // namespace game::testing
