// The credits: a panel with the credits text and its Back button, and the small container that
// holds the button opening it (shown with the options screen opened from the main menu).
#pragma once

#include <memory>

#include "engine/ui/panel.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class CreditsPanel : public MenuScreen {
public:
    CreditsPanel();
    engine::Button* back() const { return get_node_as<engine::Button>("Column/Panel/Column/BackCredits"); }
};

class CreditsContainer : public engine::Control {
public:
    CreditsContainer();
    engine::Button* credits() const { return get_node_as<engine::Button>("Credits"); }
    // In the lower right corner of the visible area.
    void layout(engine::Vec2 visible);
};

}  // namespace game
