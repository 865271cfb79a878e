// Reading a file only when it is a regular file of a sane size: a FIFO, a device or a huge file in
// place of a data file is refused before it can hang the program or fill its memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

enum class ReadCheck {
    Ok,
    Missing,     // nothing at the path (a link to nothing included)
    Denied,      // the system refuses access
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // over the size limit
    Failed,      // any other error while looking or reading
};

struct CheckedRead {
    ReadCheck status = ReadCheck::Missing;
    std::string text;
    std::string detail;      // the reason, for a console line
    bool read_only = false;  // Ok, but the owner may not write it (no write permission)
};

// At most `max_bytes`; never blocks on a special file.
CheckedRead read_checked_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

// A console-safe excerpt: at most `max_chars` of `text`, with the full size said when cut.
std::string excerpt(const std::string& text, std::size_t max_chars = 120);

}  // namespace engine
