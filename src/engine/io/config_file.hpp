// Sectioned key=value settings file whose values keep their exact types
// through save and load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/io/value.hpp"

namespace engine {

// In-memory contents of a settings file: ordered sections of ordered keys.
class ConfigFile {
public:
    // Names the file format can hold and read back unchanged: non-empty, no
    // CR or LF, no leading or trailing space or tab; sections without ']',
    // keys without '=' and not starting with '[', ';' or '#'.
    static bool is_valid_section_name(std::string_view name);
    static bool is_valid_key_name(std::string_view name);

    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    Value get_value(std::string_view section, std::string_view key, Value fallback = {}) const;

    // Creates the section or key at the end if new. Refuses (returns false,
    // changes nothing) a name the file cannot hold or a value nested deeper
    // than its text form reads back, so a saved file always loads unchanged.
    bool set_value(std::string_view section, std::string_view key, Value v);

    // Creates an empty section at the end unless present; false for a bad name.
    bool add_section(std::string_view section);
    bool erase_section(std::string_view section);
    bool erase_section_key(std::string_view section, std::string_view key);

    std::vector<std::string> sections() const;
    std::vector<std::string> section_keys(std::string_view section) const;
    ValueMap section(std::string_view section) const;
    void clear();

    // File contents: headers, key=value lines, a blank line between sections.
    std::string to_text() const;

    // Same sections, keys and values in the same order.
    bool operator==(const ConfigFile& other) const;

    // Changes with every change of the contents, and differs between files of different contents
    // in one process: what a cache of something read from the file compares against.
    uint64_t revision() const { return revision_; }

private:
    void touch();

    // One [name] block with its keys in file order.
    struct Section {
        std::string name;
        ValueMap values;
    };

    std::vector<std::size_t>::const_iterator lower_slot(std::string_view name) const;
    const Section* find_section(std::string_view name) const;
    Section* find_section(std::string_view name);
    Section& section_for_write(std::string_view name);

    std::vector<Section> sections_;
    std::vector<std::size_t> by_name_;  // indices into sections_, sorted by name
    uint64_t revision_ = 0;
};

// Why a settings text was rejected, and where.
struct ParseError {
    int line = 0;  // 1-based
    std::string message;
};

std::variant<ConfigFile, ParseError> parse_config(std::string_view text);

// Outcome of load_config; Missing and Malformed let callers pick defaults or set the file aside.
enum class LoadStatus { Ok, Missing, Unreadable, Malformed };

// A loaded settings file, empty unless status is Ok.
struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    ConfigFile file;
    std::string detail;  // "line 7: expected '='" or the OS error
};

LoadResult load_config(const std::filesystem::path& path);

// Replaces the file atomically and keeps the previous one as `<name>.bak`.
bool save_config(const ConfigFile& file, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
