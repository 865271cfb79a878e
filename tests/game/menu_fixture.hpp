// A booted game with its menu layer, and the ways a player reaches its controls: a click on a
// button, or the keyboard alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/focus_manager.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"

namespace game::testing {

// A little more than the two seconds of the closing zoom, in frames of 1/60 s.
inline constexpr int CLOSING_ZOOM_FRAMES = 125;
// A little more than Resume's countdown, in frames of 1/60 s.
inline constexpr int RESUME_COUNT_FRAMES = static_cast<int>(ResumeCountdown::STEP * ResumeCountdown::DIGITS * 60.0) + 2;

struct MenuFixture {
    explicit MenuFixture(HarnessOptions options = {}, std::string_view saves = TUTORIALS_DONE,
                         const std::optional<std::string>& settings = std::nullopt)
        : harness(options) {
        if (!saves.empty()) harness.data().write("saves.ini", std::string(saves));
        if (settings) harness.data().write("settings.ini", *settings);
        harness.boot();
        harness.step();
        menu = harness.world()->menu();
    }

    // The names of the screens (and the credits panel) now shown.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (engine::Node* s : {static_cast<engine::Node*>(menu->main()), static_cast<engine::Node*>(menu->options()),
                                static_cast<engine::Node*>(menu->play()), static_cast<engine::Node*>(menu->constant()),
                                static_cast<engine::Node*>(menu->restart()), static_cast<engine::Node*>(menu->pause()),
                                static_cast<engine::Node*>(menu->controls()), static_cast<engine::Node*>(menu->audio()),
                                static_cast<engine::Node*>(menu->credits())})
            if (static_cast<engine::CanvasItem*>(s)->visible()) out.push_back(s->name());
        return out;
    }

    void click(const engine::Control* c) {
        const engine::Rect2 r = c->screen_rect();
        harness.click(r.position + r.size / 2.0);
    }
    engine::Control* focused() { return harness.tree().system<engine::FocusManager>().focused(); }

    // A run of `mode` from the play screen, through its countdown: the clock is running after it.
    void start_from_play_screen(engine::Button* mode_button) {
        click(menu->main()->play());
        click(mode_button);
        harness.skip_countdown();
    }

    Harness harness;
    Menu* menu = nullptr;
};

}  // namespace game::testing
