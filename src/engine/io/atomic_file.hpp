// Whole-file reads and crash-safe whole-file writes that keep the last good copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// `<name>.bak` next to `target`: the previous contents after a write_file_atomic.
std::filesystem::path backup_path(const std::filesystem::path& target);

// Writes a temporary file in the target's folder, syncs it, copies the current
// target to backup_path(target), then renames the temporary over the target.
// Creates the parent folder if missing. On failure the target is untouched,
// no temporary file is left and `error` (if given) says why.
// A symbolic link is followed: the file it names is replaced, in that file's folder. A target the
// owner may not write (no write permission) is refused, never replaced. When the backup cannot be
// refreshed the write still happens and `warning` (if given) says why.
bool write_file_atomic(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr,
                       std::string* warning = nullptr);

// The file a path names once symbolic links are followed (the path itself when it is no link).
std::filesystem::path followed_links(const std::filesystem::path& path);

// Removes temporary files that write_file_atomic left beside `target` (and its backup) when a
// process was killed mid-write; files of processes still running are kept. Returns how many went.
int remove_stale_temp_files(const std::filesystem::path& target);
// The same for every file of `folder` whose name `owns` accepts (files written under many names).
int remove_stale_temp_files_in(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view name)>& owns);

// The whole file, or nullopt when it cannot be read (missing included).
std::optional<std::string> read_file(const std::filesystem::path& path, std::string* error = nullptr);

// Renames `path` to `<name>.<reason>-<YYYYmmdd-HHMMSS>` (then `-2`, `-3`, ...
// if taken) in the same folder, never replacing an existing file. Characters
// of `reason` outside [A-Za-z0-9._-] become '_'. Returns the new path.
std::optional<std::filesystem::path> set_file_aside(const std::filesystem::path& path, std::string_view reason);
// The same name as set_file_aside gives, holding a copy of `contents`; the original stays in place.
std::optional<std::filesystem::path> copy_file_aside(const std::filesystem::path& path, std::string_view contents,
                                                     std::string_view reason);

// Called after each successful write_file_atomic and set_file_aside with the path written (or
// the new name), so a back end that must copy files elsewhere (the browser's storage) hears of
// every change. Observers run on the writing thread; they must not write files themselves.
using FileWrittenObserver = std::function<void(const std::filesystem::path&)>;
// Returns an id for remove_file_written_observer.
uint64_t add_file_written_observer(FileWrittenObserver observer);
void remove_file_written_observer(uint64_t id);

}  // namespace engine
