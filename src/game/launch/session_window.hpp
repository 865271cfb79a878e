// The window a desktop session is watched in, unless --headless. A windowed session without one
// ends at once: there is nothing to show it in, and running unseen would never end.
#pragma once

#include <memory>

#include "engine/platform/desktop/desktop_backend.hpp"
#include "engine/platform/launch_options.hpp"

namespace game {

struct SessionWindow {
    std::unique_ptr<engine::DesktopBackend> window;  // null when headless
    bool failed = false;                             // no window could be opened; its line is said
};

SessionWindow open_session_window(const engine::LaunchOptions& options);

}  // namespace game
