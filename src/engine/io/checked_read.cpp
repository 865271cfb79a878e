/*
 * Opens a path only after checking that it names a regular file within a byte limit, then hands
 * out its bytes while counting them against the same limit. The constructor does the checks and
 * read() does the counting; both record a failure through fail(), after which read() returns 0.
 * Since 0 also means the end of the file, a caller has to look at status() once the loop stops, as
 * read_checked_file does. The POSIX and Windows halves keep the same contract over a descriptor
 * and a FILE*.
 */
#include "engine/io/checked_read.hpp"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <cstdio>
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

// Serves both the stat and the open call, so a file that vanishes between the two still ends as
// Missing.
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

CheckedFile::CheckedFile(const fs::path& path, std::uintmax_t max_bytes) : max_bytes_(max_bytes) {
    struct stat st {};
    // stat follows links, so a link to nothing fails with ENOENT and ends as Missing.
    if (::stat(path.c_str(), &st) != 0) {
        const CheckedRead r = from_errno(errno);
        fail(r.status, r.detail);
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        fail(ReadCheck::NotRegular, "a folder, not a file");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(ReadCheck::NotRegular, "not a regular file");
        return;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        fail(ReadCheck::TooLarge, too_large(max_bytes));
        return;
    }
    // O_NONBLOCK: if a FIFO replaced the file since the check, opening it must not wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const CheckedRead r = from_errno(errno);
        fail(r.status, r.detail);
        return;
    }
    // Asks the open descriptor rather than the path, because the path may name something else by
    // now. The early return leaves fd_ set, and the destructor closes it.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(ReadCheck::NotRegular, "not a regular file");
        return;
    }
    // Both tests count: root passes access() even when the owner's write bit is off, while
    // access() also catches reasons the mode bits don't show, such as a read-only mount.
    read_only_ = (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

CheckedFile::~CheckedFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t CheckedFile::read(char* out, std::size_t n) {
    if (status_ != ReadCheck::Ok) return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, out, n);
        // A signal that arrives before any data is no failure, so the call is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            fail(ReadCheck::Failed, errno_text(errno));
            return 0;
        }
        taken_ += static_cast<std::uintmax_t>(got);
        // It may have grown since it was measured.
        if (taken_ > max_bytes_) {
            fail(ReadCheck::TooLarge, too_large(max_bytes_));
            return 0;
        }
        return static_cast<std::size_t>(got);
    }
}

#else

CheckedFile::CheckedFile(const fs::path& path, std::uintmax_t max_bytes) : max_bytes_(max_bytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before ec, because a missing path may come with ec set as well and has to end as
    // Missing, not Failed.
    if (st.type() == fs::file_type::not_found) {
        fail(ReadCheck::Missing, "no such file");
        return;
    }
    if (ec) {
        fail(ReadCheck::Failed, ec.message());
        return;
    }
    if (!fs::is_regular_file(st)) {
        fail(ReadCheck::NotRegular, "not a regular file");
        return;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        fail(ReadCheck::Failed, ec.message());
        return;
    }
    if (size > max_bytes) {
        fail(ReadCheck::TooLarge, too_large(max_bytes));
        return;
    }
    file_ = _wfopen(path.c_str(), L"rb");
    if (!file_) {
        fail(ReadCheck::Denied, std::error_code(errno, std::generic_category()).message());
        return;
    }
    read_only_ = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

CheckedFile::~CheckedFile() {
    if (file_) std::fclose(static_cast<std::FILE*>(file_));
}

std::size_t CheckedFile::read(char* out, std::size_t n) {
    if (status_ != ReadCheck::Ok) return 0;
    auto* f = static_cast<std::FILE*>(file_);
    const std::size_t got = std::fread(out, 1, n, f);
    if (got == 0 && std::ferror(f)) {
        fail(ReadCheck::Failed, "read error");
        return 0;
    }
    taken_ += got;
    if (taken_ > max_bytes_) {
        fail(ReadCheck::TooLarge, too_large(max_bytes_));
        return 0;
    }
    return got;
}

#endif

void CheckedFile::fail(ReadCheck status, std::string detail) {
    status_ = status;
    detail_ = std::move(detail);
}

// Gathers the pieces in 64 KiB steps. Any failure, even late in the file, goes through refused(),
// which starts from a fresh result, so partial text never reaches the caller.
CheckedRead read_checked_file(const fs::path& path, std::uintmax_t max_bytes) {
    CheckedFile file(path, max_bytes);
    CheckedRead out;
    try {
        char buf[1 << 16];
        while (const std::size_t n = file.read(buf, sizeof buf)) out.text.append(buf, n);
    } catch (const std::exception& e) {
        return refused(ReadCheck::Failed, e.what());
    }
    if (file.status() != ReadCheck::Ok) return refused(file.status(), file.detail());
    out.status = ReadCheck::Ok;
    out.read_only = file.read_only();
    return out;
}

// The cut counts bytes and moves back to the start of a character: for the three bytes of "aé" and
// a limit of 2, text[2] is a continuation byte, so the cut drops to 1 and the result is "a... (3
// bytes)".
std::string excerpt(const std::string& text, std::size_t max_chars) {
    if (text.size() <= max_chars) return text;
    std::size_t cut = max_chars;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
