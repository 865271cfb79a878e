/*
 * Makes a temporary folder tagged with the process id, and later removes those whose process is
 * gone. Both functions depend on the same name shape: after the prefix comes "<pid>-<number>",
 * which pid_in_tag takes apart again.
 */
#include "engine/io/temp_folder.hpp"

#include <random>
#include <string>
#include <system_error>

#include "engine/io/process_id.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// A shared temporary folder holds other users' folders too: never theirs.
bool ours(const fs::path& folder) {
#ifdef _WIN32
    (void)folder;
    return true;  // the temporary folder is the user's own
#else
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder is not taken for one.
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
#endif
}

}  // namespace

fs::path create_session_temp_folder(std::string_view prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::random_device random;
    const std::string tag = std::string(prefix) + std::to_string(current_process_id()) + "-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder = base / (tag + std::to_string(random()));
        // False when the name is already taken, so an existing folder is not adopted; another
        // random number is tried.
        if (fs::create_directory(folder, ec)) return folder;
    }
    return {};
}

int remove_stale_session_temp_folders(std::string_view prefix) {
    int removed = 0;
    try {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) return 0;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!name.starts_with(prefix)) continue;
            const unsigned long pid = pid_in_tag(std::string_view(name).substr(prefix.size()));
            // A pid of 0 means the name does not have the tag's shape.
            if (!pid || process_is_running(pid) || !ours(it->path())) continue;
            // Kept apart from ec, which the loop tests: one folder that cannot be removed does not
            // end the sweep.
            std::error_code gone;
            if (fs::remove_all(it->path(), gone) > 0 && !gone) ++removed;
        }
    } catch (const std::exception&) {
    }
    return removed;
}

}  // namespace engine
