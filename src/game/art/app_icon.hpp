// The program's icon, drawn with the game's own art: the avatar's first frame on a rounded tile in
// the menu's colours. One drawing serves the window, the installed icons, the .exe and the page.
#pragma once

#include <vector>

#include "engine/render/texture.hpp"

namespace game {

// The sizes the platforms ask for: task bars and title bars (16 to 48), docks and launchers (64 to
// 256), stores and high-density screens (512).
constexpr int APP_ICON_SIDES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int MAX_APP_ICON_SIDE = 1024;

// A square icon of `side` pixels (clamped to 1..MAX_APP_ICON_SIDE). From the avatar's frame size
// up it is scaled by whole factors, so the art's pixels stay square; below, the frame-size icon
// is averaged down.
engine::Texture app_icon(int side);

// One icon per size of APP_ICON_SIDES, smallest first.
std::vector<engine::Texture> app_icons();

}  // namespace game
