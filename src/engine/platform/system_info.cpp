/*
 * Names the system the program was compiled for, and lets a given name replace it in what is
 * reported.
 */
#include "engine/platform/system_info.hpp"

#include <algorithm>

namespace engine {

bool is_system_name(std::string_view name) {
    return std::find(SYSTEM_NAMES.begin(), SYSTEM_NAMES.end(), name) != SYSTEM_NAMES.end();
}

SystemInfo detect_system() {
#if defined(__EMSCRIPTEN__)
    return {"Web", true};
#elif defined(__ANDROID__)
    return {"Android", false};
#elif defined(_WIN32)
    return {"Windows", false};
#elif defined(__APPLE__)
    return {"macOS", false};
#else
    return {"Linux", false};
#endif
}

// Also accepts macOS, which detect_system() can return but SYSTEM_NAMES leaves out.
bool is_known_system(std::string_view os_name) {
    for (std::string_view known : {"Linux", "Windows", "macOS", "Android", "Web"})
        if (os_name == known) return true;
    return false;
}

SystemInfo system_with_override(const std::optional<std::string>& os_name) {
    SystemInfo info = detect_system();
    if (!os_name) return info;
    info.os_name = *os_name;
    // Worked out afresh from the name, so a browser build given "Linux" reports web as false.
    info.web = *os_name == "Web";
    return info;
}

}  // namespace engine
