// SystemInfo: the operating system's name ("Linux", "Windows", "Android", "Web") and whether this
// is the browser build. Both can be overridden from the command line to run another system's
// branches on this machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SystemInfo {
    std::string os_name;
    bool web = false;
};

SystemInfo detect_system();
// The names `--os` takes, in any letter case, spelled as the game compares them; nothing for any
// other name (a system the game has no branches for would run as none of them).
std::optional<std::string> canonical_system_name(std::string_view name);
// "Windows, Android, Linux or Web", for the usage text and refusals.
std::string known_system_names();
// `--os NAME`: the name in its canonical spelling; "Web" also sets the web flag. A name that is
// not known keeps this machine's system.
SystemInfo system_with_override(const std::optional<std::string>& os_name);

}  // namespace engine
