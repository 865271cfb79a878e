// SubScreen: a settings screen reached from the options screen (training settings, key remapping,
// audio): a title, a content column its owner fills, and Back.
#pragma once

#include <string>

#include "game/ui/screens/screen_kit.hpp"

namespace game {

class SubScreen : public MenuScreen {
public:
    SubScreen(std::string name, std::string title_key, std::string back_name);

    engine::VBoxContainer* content() const { return get_node_as<engine::VBoxContainer>("Column/Content"); }
    engine::Button* back() const { return back_.get(); }
    // Where the focus starts once the owner has filled the content column.
    void set_first_focus(engine::Control* c) { first_focus_ = c; }

private:
    engine::Handle<engine::Button> back_;
};

}  // namespace game
