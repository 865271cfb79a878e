// A settings text read line by line, keeping every key it can: the reader stores use for files a
// player or another program may have written. parse_config stays the strict reader of our own form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"

namespace engine {

// A line that could not be read; it costs only its own key.
struct LineFault {
    int line = 0;  // 1-based
    std::string message;
};

// A key (or, with an empty key, a section header) met a second time; the later one wins.
struct DuplicateName {
    int line = 0;
    std::string section;
    std::string key;
    Value earlier;  // the value the later line replaced (nil for a section)
};

struct ConfigRead {
    ConfigFile file;
    std::vector<LineFault> faults;
    std::vector<DuplicateName> duplicates;
    std::size_t keys_read = 0;

    // Faults and not one key: nothing in the text could be used.
    bool nothing_readable() const { return keys_read == 0 && !faults.empty(); }
};

// Reads every spelling parse_value_tolerant takes, plus: a comment after a value ("; ..." or
// "# ..." outside quotes), a list, map or quoted text continued over the next lines, a bare word
// as a text, spaces around '=', CRLF and a BOM.
ConfigRead read_config_tolerant(std::string_view text);

}  // namespace engine
