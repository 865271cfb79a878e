#include "game/ui/menu.hpp"

namespace game {

Menu::Menu(Services& services) : CanvasLayer("Menu"), services_(services) {
    add_to_group("menu");
    set_process_mode(engine::ProcessMode::Always);
    set_layer(10);
}

}  // namespace game
