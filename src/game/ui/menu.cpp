#include "game/ui/menu.hpp"

namespace game {

// The screens the menu layer will hold reach the services through it.
Menu::Menu(Services& /*services*/) : CanvasLayer("Menu") {
    add_to_group("menu");
    set_process_mode(engine::ProcessMode::Always);
    set_layer(10);
}

}  // namespace game
