// MainMenu: the title screen (Play, Options, Exit) and its mission panel: the current mission,
// the unlocked-pattern count and Use config, which makes a training mission's speed and rate the
// stored training settings.
#pragma once

#include <string>

#include "engine/ui/panel.hpp"
#include "game/common/services.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class MainMenu : public MenuScreen {
public:
    explicit MainMenu(Services& services);

    engine::Button* play() const { return play_.get(); }
    engine::Button* options() const { return options_.get(); }
    engine::Button* exit() const { return exit_.get(); }
    engine::Button* use_config() const { return use_config_.get(); }
    engine::PanelContainer* mission_container() const { return mission_container_.get(); }
    engine::Label* mission() const { return mission_.get(); }
    engine::Label* unlocked_patterns() const { return unlocked_.get(); }

    void ready() override;
    void layout(engine::Vec2 visible) override;
    void update_mission(std::string key);
    void make_mission_container_visible();
    void _on_use_config_pressed();

private:
    Services& services_;
    engine::Handle<engine::Button> play_;
    engine::Handle<engine::Button> options_;
    engine::Handle<engine::Button> exit_;
    engine::Handle<engine::PanelContainer> mission_container_;
    engine::Handle<engine::Label> mission_;
    engine::Handle<engine::Label> unlocked_;
    engine::Handle<engine::Control> use_config_space_;
    engine::Handle<engine::Button> use_config_;
};

}  // namespace game
