// PauseMenu: the paused run's screen: Resume with its countdown switch, Options and Back (leave the
// run).
#pragma once

#include "engine/ui/check_box.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class PauseMenu : public MenuScreen {
public:
    static constexpr double COUNTDOWN_BOX_HEIGHT = 40.0;

    PauseMenu();

    void layout(engine::Vec2 visible) override;

    engine::Button* resume() const { return get_node_as<engine::Button>("Column/Resume"); }
    engine::CheckBox* countdown_box() const { return get_node_as<engine::CheckBox>("Column/ResumeCountdown"); }
    engine::Button* options() const { return get_node_as<engine::Button>("Column/OptionsPause"); }
    engine::Button* back() const { return get_node_as<engine::Button>("Column/BackPause"); }
};

}  // namespace game
