// SystemInfo: the operating system's name ("Linux", "Windows", "Android", "Web") and whether this
// is the browser build. Both can be overridden from the command line to run another system's
// branches on this machine.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct SystemInfo {
    std::string os_name;
    bool web = false;
};

SystemInfo detect_system();
// `--os NAME`: the name as given; "Web" (any letter case) also sets the web flag.
SystemInfo system_with_override(const std::optional<std::string>& os_name);

}  // namespace engine
