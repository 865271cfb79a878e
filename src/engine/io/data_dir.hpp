// Where the game keeps per-user files (settings, saves) on each platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Linux and other Unix: $XDG_DATA_HOME/<app> when set and absolute, else
// $HOME/.local/share/<app>. Windows: %APPDATA%\<App>. When none of these is
// set, <app> in the current folder.
std::filesystem::path default_user_data_dir(std::string_view app_folder_unix, std::string_view app_folder_windows);

// True when default_user_data_dir had none of its variables and fell back to the current folder.
bool user_data_dir_is_guessed();

// The folder of the running program (empty when the system does not say), for the files shipped
// beside it.
std::filesystem::path program_dir();

// Creates `dir` and its parents if missing; false (with `error`) when it cannot
// be created or something other than a folder is in the way.
bool ensure_dir(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace engine
