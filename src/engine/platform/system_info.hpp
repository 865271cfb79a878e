// SystemInfo: the operating system's name ("Linux", "Windows", "Android", "Web") and whether this
// is the browser build. Both can be overridden from the command line to run another system's
// branches on this machine.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SystemInfo {
    std::string os_name;
    bool web = false;
};

// The names `--os` takes, in the order they are listed to the player.
inline constexpr std::array<std::string_view, 4> SYSTEM_NAMES{"Windows", "Android", "Linux", "Web"};
bool is_system_name(std::string_view name);

SystemInfo detect_system();
// A name detect_system() gives on some machine: the profiles a session can run.
bool is_known_system(std::string_view os_name);
// `--os NAME` (one of SYSTEM_NAMES): that system's name; "Web" also sets the web flag.
SystemInfo system_with_override(const std::optional<std::string>& os_name);

}  // namespace engine
