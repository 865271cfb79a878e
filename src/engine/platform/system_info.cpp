#include "engine/platform/system_info.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace engine {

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

namespace {

constexpr std::string_view SYSTEM_NAMES[] = {"Windows", "Android", "Linux", "Web"};

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::optional<std::string> canonical_system_name(std::string_view name) {
    for (const std::string_view known : SYSTEM_NAMES)
        if (lowered(known) == lowered(name)) return std::string(known);
    return std::nullopt;
}

std::string known_system_names() {
    std::string out;
    const std::size_t n = std::size(SYSTEM_NAMES);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += SYSTEM_NAMES[i];
    }
    return out;
}

SystemInfo system_with_override(const std::optional<std::string>& os_name) {
    SystemInfo info = detect_system();
    if (!os_name) return info;
    const std::optional<std::string> name = canonical_system_name(*os_name);
    if (!name) return info;
    info.os_name = *name;
    info.web = *name == "Web";
    return info;
}

}  // namespace engine
