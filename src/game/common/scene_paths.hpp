// The resource paths of the game's templates, each written once.
#pragma once

#include <array>
#include <string_view>

namespace game::scene_paths {

// Each path is a view of a string literal, so it stays valid for the whole program and can be kept
// without a copy. None carries a file extension.
inline constexpr std::string_view WORLD = "scenes/levels/world";
// The numbered tileset is the castle and the plain one below is the dark field, which is easy to
// swap by mistake.
inline constexpr std::string_view TILESET_CASTLE = "scenes/levels/tileset_2";
inline constexpr std::string_view TILESET_DARK = "scenes/levels/tileset";
inline constexpr std::string_view MENU = "scenes/ui/menu";
inline constexpr std::string_view START_TIMER = "scenes/ui/startTimer";
inline constexpr std::string_view TOUCH_ZONE = "scenes/input";
inline constexpr std::string_view SPEED_UP_NOTICE = "scenes/ui/pop_up";
inline constexpr std::string_view TUTORIAL = "scenes/ui/tutorial";
inline constexpr std::string_view PLAYER = "scenes/actors/player/player";
// SLIME and MAGE also fill ENEMIES below, so a path changed here changes there too, while the
// order in that array sets the kind's index.
inline constexpr std::string_view SLIME = "scenes/actors/enemies/slime";
inline constexpr std::string_view MAGE = "scenes/actors/enemies/mage";
inline constexpr std::string_view SCORE_POPUP = "scenes/ui/ScorePopup";
inline constexpr std::string_view BULLET = "scenes/projectiles/bullet";
inline constexpr std::string_view SHOCKWAVE = "scenes/projectiles/power_up";

// The enemy kinds by index: 0 slime, 1 mage.
inline constexpr std::array<std::string_view, 2> ENEMIES = {SLIME, MAGE};

}  // namespace game::scene_paths
