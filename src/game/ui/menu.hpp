// Menu: the menu layer above the play field. It keeps running and taking input while the game is
// paused, and tells the play field when the player leaves a paused run (toMenu).
#pragma once

#include "engine/scene2d/canvas_layer.hpp"
#include "game/common/services.hpp"

namespace game {

class Menu : public engine::CanvasLayer {
public:
    explicit Menu(Services& services);

    engine::Signal<> toMenu;
};

}  // namespace game
