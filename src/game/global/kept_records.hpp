// KeptRecords: a file of its own beside saves.ini that keeps, one line each, the stored texts of
// records that could not be read, before the record store replaces or drops them. Appended,
// written atomically, never read back as records: it is there for the player.
#pragma once

#include <filesystem>
#include <string>

#include "engine/io/value.hpp"

namespace game {

class KeptRecords {
public:
    explicit KeptRecords(std::filesystem::path path);

    // Appends "<time> <where> = <value in its text form>" unless that value is already kept. True
    // when the line was added.
    bool keep(const std::string& where, const engine::Value& stored);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace game
