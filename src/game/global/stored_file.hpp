// StoredFile: how a long-lived service keeps one data file (settings.ini, saves.ini) without ever
// losing what the player had: tolerant reading that costs only the unreadable lines, recovery
// from the last good copy, refusal of special, huge, read-only or forbidden files, and writes
// only when the contents change (so the .bak copy holds the previous version). Games sharing the
// folder take turns through its lock file: each commit reads the file again and, when another
// session changed it, folds this session's changes into what is there before writing. Where the
// platform holds commits back (the browser), changes made meanwhile go out in one commit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/config_file.hpp"

namespace game {

class StoredFile {
public:
    // Data files are small; anything larger is no file of ours.
    static constexpr std::uintmax_t MAX_BYTES = 4u << 20;
    // Beside the files, in the data folder: held while a file is read at start-up and committed.
    static constexpr std::string_view LOCK_FILE_NAME = ".lanekeeper.lock";

    // Folds this session's changes into `now`, the file as another session left it.
    using Merge = std::function<void(engine::ConfigFile& now)>;

    enum class Opened {
        Read,      // the file (or what could be read of it)
        Restored,  // the .bak copy, because the file was missing or held nothing readable
        Missing,   // no file and no usable copy: a first start
        Reset,     // nothing readable and no usable copy: start over
        Refused,   // a file that must be left alone; this session never writes it
    };

    // `owner` starts every console line ("SaveLoad").
    StoredFile(std::filesystem::path path, std::string owner);
    ~StoredFile();
    StoredFile(const StoredFile&) = delete;
    StoredFile& operator=(const StoredFile&) = delete;

    Opened open(engine::ConfigFile& contents);

    // Under the folder's lock: reads the file again; when another session changed it since this
    // one last read or wrote it, `contents` becomes what `merge` makes of the file as it is now
    // (said once per commit). Then writes it as save() does, and runs `then`, still locked. False
    // when a write was wanted and failed. A commit the platform holds back returns true and runs
    // later, with `contents` as they are then; `contents` and `merge` must outlive this store.
    // Once a commit ran, another program's change to the file (told by the platform) is merged
    // into `contents` at once, as a commit would, but not written.
    bool commit(engine::ConfigFile& contents, const Merge& merge, const std::function<void()>& then = {});

    const std::filesystem::path& path() const { return path_; }
    bool writes_allowed() const { return writes_allowed_; }

private:
    void say(std::string_view what) const;
    std::string name() const;
    Opened open_backup(engine::ConfigFile& contents);
    void stop_writing(std::string_view why);
    bool save(const engine::ConfigFile& contents);
    // False when what is on disk could be neither read nor kept aside: it must not be replaced.
    bool merge_from_disk(engine::ConfigFile& contents, const Merge& merge);
    bool commit_now(engine::ConfigFile& contents, const Merge& merge);
    void on_outside_change(const std::filesystem::path& changed);
    std::filesystem::path lock_path() const;

    std::filesystem::path path_;
    std::string owner_;
    // What the file holds as far as this session knows; nullopt: it must be written.
    std::optional<engine::ConfigFile> on_disk_;
    // The file's bytes as this session last saw them (nullopt: no file): what tells another
    // session's write.
    std::optional<std::string> last_seen_;
    bool said_lock_ = false;
    bool writes_allowed_ = true;
    bool said_backup_ = false;
    // A commit waits at the platform's gate; what `then` callbacks wait for it.
    bool pending_ = false;
    std::vector<std::function<void()>> pending_then_;
    // The contents and merge of the last commit, for another program's changes.
    engine::ConfigFile* committed_ = nullptr;
    Merge committed_merge_;
    // Held commits end with the store.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t change_observer_ = 0;
};

}  // namespace game
