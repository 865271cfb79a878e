#include "engine/io/checked_read.hpp"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "engine/io/atomic_file.hpp"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

CheckedRead refused(ReadCheck status, std::string detail) {
    CheckedRead out;
    out.status = status;
    out.detail = std::move(detail);
    return out;
}

#ifndef _WIN32
std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

CheckedRead from_errno(int err) {
    if (err == ENOENT) return refused(ReadCheck::Missing, errno_text(err));
    if (err == EACCES || err == EPERM) return refused(ReadCheck::Denied, "permission denied");
    if (err == EISDIR) return refused(ReadCheck::NotRegular, "a folder, not a file");
    return refused(ReadCheck::Failed, errno_text(err));
}
#endif

std::string too_large(std::uintmax_t max_bytes) {
    return "larger than " + std::to_string(max_bytes / 1024) + " KiB";
}

}  // namespace

#ifndef _WIN32

CheckedRead read_checked_file(const fs::path& path, std::uintmax_t max_bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return from_errno(errno);
    if (S_ISDIR(st.st_mode)) return refused(ReadCheck::NotRegular, "a folder, not a file");
    if (!S_ISREG(st.st_mode)) return refused(ReadCheck::NotRegular, "not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return refused(ReadCheck::TooLarge, too_large(max_bytes));
    // O_NONBLOCK: if a FIFO replaced the file since the check, opening it must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return from_errno(errno);
    CheckedRead out;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(ReadCheck::NotRegular, "not a regular file");
    }
    try {
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                return refused(ReadCheck::Failed, errno_text(err));
            }
            if (n == 0) break;
            out.text.append(buf, static_cast<std::size_t>(n));
            if (out.text.size() > max_bytes) {
                ::close(fd);
                return refused(ReadCheck::TooLarge, too_large(max_bytes));
            }
        }
    } catch (const std::exception& e) {
        ::close(fd);
        return refused(ReadCheck::Failed, e.what());
    }
    ::close(fd);
    out.status = ReadCheck::Ok;
    out.read_only = (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
    return out;
}

#else

CheckedRead read_checked_file(const fs::path& path, std::uintmax_t max_bytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return refused(ReadCheck::Missing, "no such file");
    if (ec) return refused(ReadCheck::Failed, ec.message());
    if (!fs::is_regular_file(st)) return refused(ReadCheck::NotRegular, "not a regular file");
    const auto size = fs::file_size(path, ec);
    if (ec) return refused(ReadCheck::Failed, ec.message());
    if (size > max_bytes) return refused(ReadCheck::TooLarge, too_large(max_bytes));
    std::string error;
    auto text = read_file(path, &error);
    if (!text) return refused(ReadCheck::Denied, error);
    CheckedRead out;
    out.status = ReadCheck::Ok;
    out.text = std::move(*text);
    out.read_only = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
    return out;
}

#endif

std::string excerpt(const std::string& text, std::size_t max_chars) {
    if (text.size() <= max_chars) return text;
    std::size_t cut = max_chars;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
