/*
 * Reads a process id out of a leftover's tag and asks the system whether that process still
 * exists, so that cleanup can spare what is in use.
 */
#include "engine/io/process_id.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace engine {

unsigned long pid_in_tag(std::string_view tag) {
    const std::size_t dash = tag.find('-');
    // Both sides of the dash need digits: "12-7" gives 12, while "-7", "12-" and "12-7-8" give 0.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tag.size()) return 0;
    unsigned long pid = 0;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (i == dash) continue;
        if (tag[i] < '0' || tag[i] > '9') return 0;
        if (i < dash) pid = std::min<unsigned long>(pid * 10 + static_cast<unsigned long>(tag[i] - '0'), 0xFFFFFFFFul);
    }
    return pid;
}

#ifdef _WIN32

unsigned long current_process_id() {
    return GetCurrentProcessId();
}

bool process_is_running(unsigned long pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // An exited process can still be opened while someone holds a handle to it, so its exit code
    // decides.
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

#else

unsigned long current_process_id() {
    return static_cast<unsigned long>(::getpid());
}

bool process_is_running(unsigned long pid) {
#ifdef __EMSCRIPTEN__
    // One program per page, and nothing of it writes while it starts.
    (void)pid;
    return false;
#else
    // kill() takes 0 and negative ids as process groups, so ids that would become those stop here.
    if (pid == 0 || pid > static_cast<unsigned long>(INT32_MAX)) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

#endif

}  // namespace engine
