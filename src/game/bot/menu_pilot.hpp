// MenuPilot: goes through the menus as a keyboard player does, with key events only: Tab moves the
// focus ring until it is on the wanted button, Enter presses it. It starts a run of a mode from
// the main menu (Play, then Survival or Training) and presses Restart on the results screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {
class Control;
}

namespace game {

class Menu;

class Game;

class MenuPilot {
public:
    enum class Outcome {
        Working,  // on its way: keep calling
        Started,  // the run began
        Waiting,  // Training waits for the survival tutorial: nothing started
        Lost,     // the wanted button never took the focus
    };

    MenuPilot(Game& game, std::string mode) : game_(game), mode_(std::move(mode)) {}

    const std::string& mode() const { return mode_; }
    // This frame's events toward a run of the mode: releases of last frame's key, then one key.
    std::vector<engine::InputEvent> start_run(Outcome& outcome);
    // This frame's events toward the results screen's Restart.
    std::vector<engine::InputEvent> restart(Outcome& outcome);
    // The key held since the last frame, let go.
    std::vector<engine::InputEvent> release();

private:
    // Tab until `target` has the focus, then Enter. True once Enter went down on it.
    bool press(const engine::Control* target, std::vector<engine::InputEvent>& out, Outcome& outcome);
    bool in_run() const;
    // The first steps of every frame: last frame's key let go into `out`, and the menu layer to
    // press on, or null once the run is under way (Started) or while the menus are not up yet.
    Menu* begin_frame(std::vector<engine::InputEvent>& out, Outcome& outcome);

    Game& game_;
    std::string mode_;
    std::optional<engine::InputEvent> held_;
    int tabs_ = 0;
    // Enter went to the Training button while the survival tutorial was pending.
    bool pressed_training_ = false;
};

}  // namespace game
