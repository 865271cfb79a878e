// What a player needs beside the options: the keys and where the game keeps its files. --help
// ends with it, and the manual page is written from --help.
#pragma once

namespace game {

inline constexpr const char* PLAYER_HELP =
    "\nKeys: S, D and F answer the left lanes (top, middle, bottom), J, K and L the right ones\n"
    "(bottom, middle, top); Space fires the power-up; Escape pauses and resumes a run and goes\n"
    "back in the menus; F11 or Alt+Enter toggles fullscreen. Arrows, Tab and Enter move through\n"
    "the menus. The controls screen changes every key.\n"
    "\nData: settings.ini, saves.ini and the replays of the best runs are kept in\n"
    "$XDG_DATA_HOME/lanekeeper (else ~/.local/share/lanekeeper; %APPDATA%\\Lanekeeper on Windows,\n"
    "with lanekeeper.log), or in the folder --data-dir names.\n";

}  // namespace game
