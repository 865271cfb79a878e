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

// The same checks, for a file read in pieces: a reader that can refuse a file early never holds
// more of it than it parsed.
class CheckedFile {
public:
    CheckedFile(const std::filesystem::path& path, std::uintmax_t max_bytes);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Ok while the file can be read; the first failure stays.
    ReadCheck status() const { return status_; }
    const std::string& detail() const { return detail_; }
    bool read_only() const { return read_only_; }
    // Up to `n` bytes into `out`; 0 at the end or after a failure.
    std::size_t read(char* out, std::size_t n);

private:
    void fail(ReadCheck status, std::string detail);

    ReadCheck status_ = ReadCheck::Ok;
    std::string detail_;
    bool read_only_ = false;
    std::uintmax_t max_bytes_ = 0;
    std::uintmax_t taken_ = 0;
#ifdef _WIN32
    void* file_ = nullptr;  // a std::FILE*
#else
    int fd_ = -1;
#endif
};

// A console-safe excerpt: at most `max_chars` of `text`, with the full size said when cut.
std::string excerpt(const std::string& text, std::size_t max_chars = 120);

}  // namespace engine
