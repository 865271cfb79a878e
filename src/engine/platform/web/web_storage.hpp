// WebStorage: the per-user data folder of the browser build, kept in IndexedDB. The folder is
// filled from the browser's store before the game starts; every file written under it marks the
// folder changed, and pump() (once per frame) copies a batch of changes back with one sync at a
// time. A failed sync says so on the console; the files stay in memory and the next change (or a
// retry a few seconds later) tries again.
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
    // Starts a sync when files changed and none is running.
    void pump();
    bool sync_in_flight() const;
    bool has_unsynced_changes() const;

private:
    void on_file_written(const std::filesystem::path& path);

    std::filesystem::path folder_;
    uint64_t observer_ = 0;
};

}  // namespace engine::web
