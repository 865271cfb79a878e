#include "engine/io/file_lock.hpp"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef _WIN32

FileLock::FileLock(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = std::system_category().message(static_cast<int>(GetLastError()));
        return;
    }
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        if (error) *error = std::system_category().message(static_cast<int>(GetLastError()));
        CloseHandle(h);
        return;
    }
    handle_ = h;
    held_ = true;
}

FileLock::~FileLock() {
    if (!handle_) return;
    OVERLAPPED at{};
    UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
    CloseHandle(static_cast<HANDLE>(handle_));
}

#elif defined(__EMSCRIPTEN__)

// One program per page and no threads: nothing in the page to wait for. Pages of one site share
// the browser's store through its own transactions.
FileLock::FileLock(const std::filesystem::path&, std::string*) {
    held_ = true;
}
FileLock::~FileLock() = default;

#else

FileLock::FileLock(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    // flock() belongs to this open file, not to the process: two stores of one process (or two
    // threads) exclude each other too, and closing another descriptor never drops it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = std::error_code(errno, std::generic_category()).message();
        return;
    }
    int r = 0;
    while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        if (error) *error = std::error_code(errno, std::generic_category()).message();
        ::close(fd);
        return;
    }
    fd_ = fd;
    held_ = true;
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

#endif

}  // namespace engine
