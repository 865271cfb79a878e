// The page around the browser build: the loading bar, the start-up states it shows, and the
// browser's main loop (one call per animation frame instead of a loop of our own).
#pragma once

#include <functional>
#include <string_view>

namespace engine::web {

// Moves the page's loading bar (0 to 1) and sets the line under it.
void show_loading(double fraction, std::string_view text);
// Hides the loading bar and the title once the game draws.
void show_running();
// The game cannot start or go on: the page replaces its loading bar by a message for `kind`
// ("option": the address holds an option the game refuses; "webgl": no WebGL 2; "start": the
// game stopped), in the player's language; `detail` goes to the browser's console.
void show_failure(std::string_view kind, std::string_view detail);
// The game ended as asked (its Exit): a page has no program to close, so it shows that the game
// has ended and offers to play again.
void show_ended();
// Tells the page that the first frame was drawn (the page notes the time).
void mark_first_frame();

// Calls `frame` once per animation frame until it returns false; never returns to the caller.
[[noreturn]] void run_browser_loop(std::function<bool()> frame);

}  // namespace engine::web
