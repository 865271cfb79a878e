// What every menu screen is built from: a screen that fills the visible area and centres its
// column, buttons that take the keyboard focus, titles and spacers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/anchor.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"

namespace game {

class MenuScreen : public engine::Control {
public:
    explicit MenuScreen(std::string name);

    engine::VBoxContainer* column() const { return column_.get(); }
    // Fills `visible` and lays the column out in it; run each time the screen is shown, so a
    // caption that changed length is laid out again.
    virtual void layout(engine::Vec2 visible);
    // Where the keyboard focus starts when the screen is shown (null: nowhere).
    virtual engine::Control* first_focus() const { return first_focus_.get(); }

protected:
    engine::Handle<engine::VBoxContainer> column_;
    engine::Handle<engine::Control> first_focus_;
    // The column's centre as a share of the visible width: left of the avatar, who stands in the
    // middle of the menus.
    double column_centre_ = 0.27;
    // The column's centre as a share of the visible height.
    double column_middle_ = 0.5;

private:
    // Gives the captions under `n` wider than `room` a font size at which they fit.
    void fit_captions(engine::Node& n, double room);

    // The captions made smaller to fit, with the size each had before.
    std::vector<std::pair<engine::Handle<engine::Label>, int>> shrunk_;
};

// A focusable button showing the translation of `key`, at least `width` wide.
engine::Button* add_menu_button(engine::Node& parent, std::string name, std::string key, double width = 340.0);
engine::Label* add_title(engine::Node& parent, std::string name, std::string key);
engine::Label* add_text(engine::Node& parent, std::string name, std::string key, std::string variation = {});
engine::Control* add_space(engine::Node& parent, std::string name, double height);
// Sizes `c` to its minimum and centres it on (centre_x, centre_y).
void place_centred(engine::Control& c, engine::Vec2 centre);

}  // namespace game
