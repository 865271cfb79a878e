// FileLock: an exclusive lock on a lock file, so that processes sharing a folder take turns at
// reading and rewriting what is in it. Advisory (only those who ask for it wait), and held by the
// open file: the system releases it when its holder exits or is killed, so a dead holder never
// blocks anyone.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FileLock {
public:
    // Creates the lock file if missing and waits until the lock is ours. When the file cannot be
    // opened or locked, held() is false and `error` says why; the caller goes on without it.
    explicit FileLock(const std::filesystem::path& path, std::string* error = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }

private:
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#elif !defined(__EMSCRIPTEN__)
    int fd_ = -1;
#endif
};

}  // namespace engine
