#include "engine/platform/program_console.hpp"

#include <cstdio>

#include "engine/base/console.hpp"

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
#endif

namespace engine {

#ifdef _WIN32

namespace {

bool usable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attach_parent_console() {
    const bool out = usable(STD_OUTPUT_HANDLE), err = usable(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // The lines are UTF-8 (the manifest's code page); the console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
    if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool start_console_log(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Kept open for the whole program, as the console is.
    static std::FILE* log = nullptr;
    if (log) {
        console::set_log_file(nullptr);
        std::fclose(log);
    }
    log = _wfopen(file.c_str(), L"w");
    console::set_log_file(log);
    return log != nullptr;
}

#else

void attach_parent_console() {}

bool start_console_log(const std::filesystem::path&) {
    return true;
}

#endif

}  // namespace engine
