/*
 * Steers the menus one key press per frame, picked from the screen shown and the control that has
 * the focus. A call lets go of the last frame's key, checks whether a run is under way, and then
 * sends Tab or Enter towards the wanted button. The held key and the Tab count carry over between
 * calls, so the caller makes one call per frame and delivers its events.
 */
#include "game/bot/menu_pilot.hpp"

#include "engine/ui/focus_manager.hpp"
#include "game/game.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"

namespace game {

namespace {

// Far more than any screen has focusable controls.
constexpr int MAX_TABS = 64;

// A screen that is null, outside the tree or hidden counts as not shown, so start_run can try one
// screen after another.
bool shown(const engine::Control* c) {
    return c && c->is_inside_tree() && c->is_visible_in_tree();
}

}  // namespace

std::vector<engine::InputEvent> MenuPilot::release() {
    std::vector<engine::InputEvent> out;
    if (held_) {
        if (auto* key = std::get_if<engine::KeyEvent>(&*held_))
            out.emplace_back(engine::KeyEvent{key->key, false, false});
        // Emptied so that each press is released once; a second call returns no events.
        held_.reset();
    }
    return out;
}

bool MenuPilot::in_run() const {
    const Global* global = game_.services().global.get();
    return global && !global->playerFromOptions();
}

bool MenuPilot::press(const engine::Control* target, std::vector<engine::InputEvent>& out, Outcome& outcome) {
    const engine::Control* focused = game_.tree().system<engine::FocusManager>().focused();
    engine::Key key = engine::Key::Enter;
    if (focused != target) {
        // The count runs across frames and only Enter clears it: 64 Tabs go out, and a 65th try
        // without the focus gives Lost and no key.
        if (++tabs_ > MAX_TABS) {
            outcome = Outcome::Lost;
            return false;
        }
        key = engine::Key::Tab;
    }
    out.emplace_back(engine::KeyEvent{key, true, false});
    held_ = out.back();
    if (key == engine::Key::Enter) tabs_ = 0;
    return key == engine::Key::Enter;
}

Menu* MenuPilot::begin_frame(std::vector<engine::InputEvent>& out, Outcome& outcome) {
    // The release comes before the run check, so the Enter that started a run is still let go in
    // the frame that reports Started.
    out = release();
    outcome = Outcome::Working;
    if (in_run()) {
        outcome = Outcome::Started;
        return nullptr;
    }
    const World* world = game_.world();
    Menu* menu = world ? world->menu() : nullptr;
    return menu && menu->is_inside_tree() ? menu : nullptr;
}

std::vector<engine::InputEvent> MenuPilot::start_run(Outcome& outcome) {
    std::vector<engine::InputEvent> out;
    Menu* menu = begin_frame(out, outcome);
    if (!menu) return out;
    if (pressed_training_) {
        // The play screen's answer came in the frame of the press: a notice, and no run.
        outcome = Outcome::Waiting;
        return out;
    }
    if (shown(menu->main())) {
        press(menu->main()->play(), out, outcome);
    } else if (shown(menu->play())) {
        const bool training = mode_ == "constant";
        engine::Button* button = training ? menu->play()->constant_mode() : menu->play()->timer_mode();
        const SaveLoad* saves = game_.services().save_load.get();
        // A Tab makes press return false, so the flag is set only in the frame Enter goes down on
        // the button.
        if (press(button, out, outcome) && training && saves && saves->needs_tutorial("timer"))
            pressed_training_ = true;
    }
    return out;
}

std::vector<engine::InputEvent> MenuPilot::restart(Outcome& outcome) {
    std::vector<engine::InputEvent> out;
    Menu* menu = begin_frame(out, outcome);
    if (menu && shown(menu->restart())) press(menu->restart()->restart(), out, outcome);
    return out;
}

}  // namespace game
