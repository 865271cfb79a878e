// Folders of a session's own in the system's temporary folder. Their names carry the process id,
// so that the folder a killed session left can be told from one in use and removed later.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A new folder "<temp>/<prefix><pid>-<random>", or an empty path when none can be made.
std::filesystem::path create_session_temp_folder(std::string_view prefix);

// Removes the folders create_session_temp_folder made with `prefix` for processes that are gone.
// Only real folders of this user go; links and others' folders are left alone. Returns how many.
int remove_stale_session_temp_folders(std::string_view prefix);

}  // namespace engine
