// WebStorage: the per-user data folder of the browser build, kept in IndexedDB and shared with
// the site's other tabs. The folder is filled from the browser's store before the game starts.
// Stores' commits are held, and pump() (once per frame) starts one turn at a time: under the
// browser's lock for the store, it pulls what other tabs stored (their changed files merge into
// this tab's stores at once), runs the held commits on the pulled files and pushes every changed
// file, then tells the other tabs, which pull on their next turn. A failed turn says so on the
// console; the files and commits stay in memory and a retry a few seconds later tries again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::web {

class WebStorage {
public:
    // Seconds between retries after a failed sync.
    static constexpr double RETRY_SECONDS = 5.0;

    // Mounts the IndexedDB folder at `folder`, starts loading it and asks the browser to keep
    // the data (persistent storage). Only one storage may exist.
    explicit WebStorage(std::filesystem::path folder);
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The stored files are in the folder (or the load failed and the folder starts empty).
    bool loaded() const;
    // Starts a turn when commits are held, files changed or another tab stored, and none runs.
    void pump();
    bool sync_in_flight() const;
    bool has_unsynced_changes() const;

private:
    void on_file_written(const std::filesystem::path& path);

    std::filesystem::path folder_;
    uint64_t observer_ = 0;
};

}  // namespace engine::web
