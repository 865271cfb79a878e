// PlayMenu: the mode choice (Survival, Training, Back) and the places of its record views: the
// summary and the full survival and training lists, which the records browser fills.
#pragma once

#include "engine/ui/box_container.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class PlayMenu : public MenuScreen {
public:
    PlayMenu();

    engine::Button* timer_mode() const { return timer_mode_.get(); }
    engine::Button* constant_mode() const { return constant_mode_.get(); }
    engine::Button* back_play() const { return back_play_.get(); }
    engine::VBoxContainer* summary() const { return get_node_as<engine::VBoxContainer>("Column/Summary"); }
    engine::VBoxContainer* survival_list() const { return get_node_as<engine::VBoxContainer>("Column/SurvivalList"); }
    engine::VBoxContainer* training_list() const { return get_node_as<engine::VBoxContainer>("Column/TrainingList"); }

    // The records browser refreshes its views here; without it there is nothing to refresh.
    virtual void refresh_pbs() {}
    void switch_container_visibility(engine::Control* to_show, engine::Control* to_hide);

private:
    engine::Handle<engine::Button> timer_mode_;
    engine::Handle<engine::Button> constant_mode_;
    engine::Handle<engine::Button> back_play_;
};

}  // namespace game
