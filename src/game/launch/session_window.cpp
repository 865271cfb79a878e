/*
 * Opens the session's window, or settles that there is none. A null window has two meanings: with
 * `failed` unset the session is headless, and with it set the window could not open and the reason
 * is already on standard error. Callers must therefore test `failed` before they take null to mean
 * headless.
 */
#include "game/launch/session_window.hpp"

#include <cstdio>

#include "engine/base/console.hpp"
#include "game/art/app_icon.hpp"
#include "game/game.hpp"

namespace game {

SessionWindow open_session_window(const engine::LaunchOptions& options) {
    SessionWindow out;
    if (options.headless) {
        if (options.screenshot)
            engine::report_warning("Screenshot: no window, so no screenshot; not writing ",
                                   options.screenshot->string());
        return out;
    }
    engine::DesktopOptions window;
    window.title = TITLE;
    window.app_id = APP_ID;
    window.icons = app_icons();
    window.visible_size = VISIBLE_SIZE;
    window.fullscreen = options.fullscreen;
    engine::WindowFailure failure;
    out.window = engine::DesktopBackend::create(window, &failure);
    if (!out.window) {
        out.failed = true;
        const char* what = failure.no_display ? "no display to open the window on" : "the window could not open";
        std::fprintf(stderr, "lanekeeper: %s (%s); --headless runs without one\n", what, failure.detail.c_str());
    }
    return out;
}

}  // namespace game
