// The look of the game's menus: an interface theme made from the menu palette, with the
// variations the screens use (titles, key captions, muted hints, record gold).
#pragma once

#include <memory>

#include "engine/ui/theme.hpp"
#include "game/art/actor_art.hpp"

namespace game {

std::shared_ptr<const engine::Theme> make_menu_theme(const MenuPalette& palette = menu_palette());

// Made once and shared; also installed as every control's default by the program.
const std::shared_ptr<const engine::Theme>& menu_theme();

}  // namespace game
