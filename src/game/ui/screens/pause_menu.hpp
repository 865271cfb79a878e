// PauseMenu: the paused run's screen: Resume, Options and Back (leave the run).
#pragma once

#include "game/ui/screens/screen_kit.hpp"

namespace game {

class PauseMenu : public MenuScreen {
public:
    PauseMenu();

    void layout(engine::Vec2 visible) override;

    engine::Button* resume() const { return get_node_as<engine::Button>("Column/Resume"); }
    engine::Button* options() const { return get_node_as<engine::Button>("Column/OptionsPause"); }
    engine::Button* back() const { return get_node_as<engine::Button>("Column/BackPause"); }
};

}  // namespace game
