/*
 * Finds the per-user data folder and the program's own folder, and creates folders on request. The
 * data folder comes from environment variables tried in order, with the current folder as the last
 * resort. Failures are returned as an empty path or false, not thrown, and ensure_dir refuses an
 * empty path, so the result of a failed lookup can be passed straight to it.
 */
#include "engine/io/data_dir.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Only absolute settings count: a relative one would move with the current folder.
std::optional<fs::path> absolute_env_path(const char* name) {
#ifdef _WIN32
    std::wstring wide_name;
    // Widening character by character is right only for ASCII names, which is what the callers
    // here pass.
    for (const char* c = name; *c; ++c) wide_name += static_cast<wchar_t>(*c);
    const wchar_t* value = _wgetenv(wide_name.c_str());
#else
    const char* value = std::getenv(name);
#endif
    // A variable that is set but empty counts as not set.
    if (!value || !*value) return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path fallback_dir(std::string_view app) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // Without a current folder the result is the bare relative name.
    return ec ? fs::path(app) : here / app;
}

}  // namespace

fs::path default_user_data_dir(std::string_view app_folder_unix, std::string_view app_folder_windows) {
    try {
#ifdef _WIN32
        (void)app_folder_unix;
        if (const auto appdata = absolute_env_path("APPDATA")) return *appdata / app_folder_windows;
        return fallback_dir(app_folder_windows);
#else
        (void)app_folder_windows;
        if (const auto xdg = absolute_env_path("XDG_DATA_HOME")) return *xdg / app_folder_unix;
        if (const auto home = absolute_env_path("HOME")) return *home / ".local" / "share" / app_folder_unix;
        return fallback_dir(app_folder_unix);
#endif
    } catch (const std::exception&) {
        return fs::path();
    }
}

bool user_data_dir_is_guessed() {
#ifdef _WIN32
    // Has to test the same variables as default_user_data_dir, or the two would disagree.
    return !absolute_env_path("APPDATA");
#else
    return !absolute_env_path("XDG_DATA_HOME") && !absolute_env_path("HOME");
#endif
}

fs::path program_dir() {
    try {
#ifdef _WIN32
        // Wide, so a folder with any characters works; grown until the name fits.
        for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
            std::vector<wchar_t> name(size);
            const DWORD n = GetModuleFileNameW(nullptr, name.data(), size);
            if (n == 0) return fs::path();
            // A name that does not fit is cut and n equals size, so only a smaller n proves that
            // the name is whole.
            if (n < size) return fs::path(std::wstring(name.data(), n)).parent_path();
        }
        return fs::path();
#else
        std::error_code ec;
        // The link names the running executable on Linux; where it cannot be read, ec is set and
        // the result is empty.
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : self.parent_path();
#endif
    } catch (const std::exception&) {
        return fs::path();
    }
}

bool ensure_dir(const fs::path& dir, std::string* error) {
    try {
        if (dir.empty()) {
            if (error) *error = "empty folder path";
            return false;
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        // The return value of create_directories is no use here, since it is false for a folder
        // that already exists; the error code and this check decide.
        if (!ec && fs::is_directory(dir, ec)) return true;
        if (error) {
            // Goes through UTF-8 so that a name outside the narrow code page can still be shown in
            // the message.
            const std::u8string shown = dir.u8string();
            *error = "cannot create folder '" + std::string(shown.begin(), shown.end()) +
                     "': " + (ec ? ec.message() : std::string("not a folder"));
        }
        return false;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace engine
