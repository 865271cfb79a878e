// StoredFile: how a long-lived service keeps one data file (settings.ini, saves.ini) without ever
// losing what the player had: tolerant reading that costs only the unreadable lines, recovery
// from the last good copy, refusal of special, huge, read-only or forbidden files, and writes
// only when the contents change (so the .bak copy holds the previous version).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/config_file.hpp"

namespace game {

class StoredFile {
public:
    // Data files are small; anything larger is no file of ours.
    static constexpr std::uintmax_t MAX_BYTES = 4u << 20;

    enum class Opened {
        Read,      // the file (or what could be read of it)
        Restored,  // the .bak copy, because the file was missing or held nothing readable
        Missing,   // no file and no usable copy: a first start
        Reset,     // nothing readable and no usable copy: start over
        Refused,   // a file that must be left alone; this session never writes it
    };

    // `owner` starts every console line ("SaveLoad").
    StoredFile(std::filesystem::path path, std::string owner);

    Opened open(engine::ConfigFile& contents);

    // Writes `contents` unless the file already holds them or writes are off. False when a write
    // was wanted and failed.
    bool save(const engine::ConfigFile& contents);

    const std::filesystem::path& path() const { return path_; }
    bool writes_allowed() const { return writes_allowed_; }

private:
    void say(std::string_view what) const;
    std::string name() const;
    Opened open_backup(engine::ConfigFile& contents);
    void stop_writing(std::string_view why);

    std::filesystem::path path_;
    std::string owner_;
    // What the file holds as far as this session knows; nullopt: it must be written.
    std::optional<engine::ConfigFile> on_disk_;
    bool writes_allowed_ = true;
    bool said_backup_ = false;
};

}  // namespace game
