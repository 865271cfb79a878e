/*
 * Writes files so that a reader finds either the old contents or the new, and moves or copies
 * files aside without replacing anything. write_file_atomic puts the contents in a synced
 * temporary file beside the target, refreshes the backup, renames the temporary over the target
 * and then syncs the folder. A platform layer supplies the same helpers for Windows and POSIX, and
 * the shared code above it relies on their Outcome values to decide whether to try another name.
 * Temporary names carry the process ID, which the stale-file sweep reads back. Observers sit in
 * one list behind a mutex and hear of finished writes.
 */
#include "engine/io/atomic_file.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>
#include <system_error>

#include "engine/io/file_steps.hpp"
#include "engine/io/process_id.hpp"

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Result of a create or move that must not replace an existing name.
enum class Outcome { Ok, Exists, Failed };

// Goes through UTF-8 so that messages have the same encoding on each platform, whatever the path's
// native character type.
std::string shown(const fs::path& p) {
    const std::u8string u = p.u8string();
    return "'" + std::string(u.begin(), u.end()) + "'";
}

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

// The mutex guards both next_id and list. IDs count up from 1 and are not handed out again after a
// removal, so an old ID cannot remove a newer observer.
struct Observers {
    std::mutex mutex;
    uint64_t next_id = 1;
    std::vector<std::pair<uint64_t, FileWrittenObserver>> list;
};

// Built on first use, so registering from another file's static initializer works whatever the
// initialization order.
Observers& observers() {
    static Observers all;
    return all;
}

// Copies the list under the lock and calls the observers after releasing it. An observer may
// therefore add or remove observers without deadlocking on the mutex; such changes take effect
// from the next write.
void notify_written(const fs::path& path) {
    std::vector<FileWrittenObserver> copy;
    {
        Observers& all = observers();
        std::lock_guard lock(all.mutex);
        for (const auto& [id, observer] : all.list) copy.push_back(observer);
    }
    for (const auto& observer : copy) observer(path);
}

// Callers that do not want the message pass null.
void set_error(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// ---- Platform layer ---------------------------------------------------------

#ifdef _WIN32

std::string last_error_text() { return std::system_category().message(static_cast<int>(GetLastError())); }

// If the status cannot be read, the permissions come back as perms::unknown, which has the
// owner_write bit set. The file then counts as writable, and the write itself reports the problem.
bool owner_may_write(const fs::path& path) {
    std::error_code ec;
    return (fs::status(path, ec).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// The file's data to the disk, and the step said: one call, so neither goes without the other.
bool sync_data(HANDLE h, const fs::path& path) {
    if (!FlushFileBuffers(h)) return false;
    report_file_step(FileStep::SyncData, path);
    return true;
}

// Creates `path` (failing if it exists), writes all of `contents` and flushes it to disk.
Outcome create_synced_file(const fs::path& path, std::string_view contents, std::string& error) {
    // CREATE_NEW makes the existence check and the creation one step. Share mode 0 keeps others
    // from opening the file while it is half written.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return Outcome::Exists;
        error = last_error_text();
        return Outcome::Failed;
    }
    bool ok = true;
    while (ok && !contents.empty()) {
        // WriteFile takes a 32-bit count, so large contents go out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three writes.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 30));
        DWORD written = 0;
        // A write of zero bytes counts as a failure; otherwise the loop would make no progress and
        // not end.
        ok = WriteFile(h, contents.data(), chunk, &written, nullptr) && written > 0;
        if (ok) contents.remove_prefix(written);
    }
    ok = ok && sync_data(h, path);
    if (!ok) error = last_error_text();
    // A failed close is reported just when nothing failed before it, so the first error stays in
    // the message.
    if (!CloseHandle(h) && ok) {
        ok = false;
        error = last_error_text();
    }
    // Comes after CloseHandle, because the handle was opened without sharing and would block the
    // deletion.
    if (!ok) DeleteFileW(path.c_str());
    return ok ? Outcome::Ok : Outcome::Failed;
}

// Write-through: the move is on the disk when it returns, the folder's entry included.
constexpr DWORD REPLACE_FLAGS = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

bool replace_file(const fs::path& from, const fs::path& to, std::string& error) {
    if (MoveFileExW(from.c_str(), to.c_str(), REPLACE_FLAGS)) {
        report_file_step(FileStep::Replace, to);
        return true;
    }
    error = last_error_text();
    return false;
}

// Without MOVEFILE_REPLACE_EXISTING the call fails when the target name is taken, which is
// reported as Exists so that the caller can try another name.
Outcome move_no_replace(const fs::path& from, const fs::path& to, std::string& error) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return Outcome::Ok;
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return Outcome::Exists;
    error = last_error_text();
    return Outcome::Failed;
}

// MOVEFILE_WRITE_THROUGH already made the rename durable.
void sync_folder(const fs::path& folder) {
    // Tied to the flag, so taking write-through out of REPLACE_FLAGS also stops the report of a
    // sync that no longer happens.
    if (REPLACE_FLAGS & MOVEFILE_WRITE_THROUGH) report_file_step(FileStep::SyncFolder, folder);
}

// The wide-character open accepts names outside the ANSI code page; binary mode leaves line
// endings as they are.
std::FILE* open_for_reading(const fs::path& path) { return _wfopen(path.c_str(), L"rb"); }

bool local_time(std::time_t t, std::tm& out) { return localtime_s(&out, &t) == 0; }

#else

// The player's "read-only" is the missing write bit; root would otherwise write anyway.
bool owner_may_write(const fs::path& path) {
    struct stat st {};
    // A failed stat counts as writable, leaving the later steps to report the real error.
    if (::stat(path.c_str(), &st) != 0) return true;
    // Both tests are needed. For a file with mode 0444, access() lets root write but the owner bit
    // is clear; for another user's 0644 file the bit is set but access() refuses.
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Past a file-size limit the system kills the writer unless the signal is ignored; ignored,
// write() fails with EFBIG and the write is refused like one on a full disk. A handler someone
// else installed is left alone.
void survive_file_size_limit() {
#if defined(SIGXFSZ) && !defined(__EMSCRIPTEN__)
    // Signal handling belongs to the whole process, so one change serves all later writes and
    // threads.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
    });
#endif
}

// The file's data to the disk, and the step said: one call, so neither goes without the other.
bool sync_data(int fd, const fs::path& path) {
    if (::fsync(fd) != 0) return false;
    report_file_step(FileStep::SyncData, path);
    return true;
}

// Creates a file that did not exist, writes all of contents and syncs it. Exists means nothing was
// touched; Failed after the open means the partial file was unlinked again.
Outcome create_synced_file(const fs::path& path, std::string_view contents, std::string& error) {
    survive_file_size_limit();
    // O_CREAT with O_EXCL fails on any existing name, even a dangling symlink. The umask narrows
    // mode 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return Outcome::Exists;
        error = errno_text(errno);
        return Outcome::Failed;
    }
    bool ok = true;
    while (ok && !contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        // A signal can interrupt the call before any byte is written; that is no error, so the
        // same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        // write() may accept fewer bytes than offered, so just the n written ones are dropped and
        // the loop sends the rest.
        if (ok) contents.remove_prefix(static_cast<std::size_t>(n));
    }
    ok = ok && sync_data(fd, path);
    if (!ok) error = errno_text(errno);
    // Some file systems report a write error as late as close(), so its result counts too. An
    // earlier error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno_text(errno);
    }
    if (!ok) ::unlink(path.c_str());
    return ok ? Outcome::Ok : Outcome::Failed;
}

// rename() swaps the name in one step, but not across file systems; callers pass a temporary from
// the same folder.
bool replace_file(const fs::path& from, const fs::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        report_file_step(FileStep::Replace, to);
        return true;
    }
    error = errno_text(errno);
    return false;
}

Outcome move_no_replace(const fs::path& from, const fs::path& to, std::string& error) {
    // link() fails rather than replace, which plain rename() would do.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // For a moment the file has both names. If the old one cannot be removed, the new one is
        // taken back, so a failure leaves the file where it was.
        if (::unlink(from.c_str()) == 0) return Outcome::Ok;
        error = errno_text(errno);
        ::unlink(to.c_str());
        return Outcome::Failed;
    }
    if (errno == EEXIST) return Outcome::Exists;
    // No hard links here (a folder, or a file system without them): check, then rename.
    struct stat st {};
    // lstat looks at the name itself, so a dangling symlink also counts as taken.
    if (::lstat(to.c_str(), &st) == 0) return Outcome::Exists;
    // ENOENT alone means the name is free; after any other error that is unknown, and rename()
    // could replace something.
    if (errno != ENOENT) {
        error = errno_text(errno);
        return Outcome::Failed;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return Outcome::Ok;
    error = errno_text(errno);
    return Outcome::Failed;
}

// Makes the renames in `folder` survive a power cut.
void sync_folder(const fs::path& folder) {
    // The parent path of a bare name such as "a.txt" is empty and stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The step is reported just when the sync succeeded; a failure does not reach the caller,
    // whose rename is already done.
    if (::fsync(fd) == 0) report_file_step(FileStep::SyncFolder, folder);
    ::close(fd);
}

std::FILE* open_for_reading(const fs::path& path) { return std::fopen(path.c_str(), "rb"); }

bool local_time(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

#endif

// ---- Shared helpers ---------------------------------------------------------

// A hidden sibling name no other writer (thread or process) uses at the same time.
fs::path temp_sibling(const fs::path& path) {
    // The process ID separates processes and the counter separates calls within one. For "a.txt"
    // in process 4711, the third call gives ".a.txt.tmp-4711-3". Staying in the same folder keeps
    // the later rename on one file system. temp_owner parses this format, so change both together.
    static std::atomic<unsigned long long> counter{0};
    fs::path name = ".";
    name += path.filename();
    name += ".tmp-" + std::to_string(current_process_id()) + "-" + std::to_string(++counter);
    return path.parent_path() / name;
}

// Bounds the name searches, so a folder full of taken names ends in a failure rather than an
// endless loop.
constexpr int MAX_NAME_ATTEMPTS = 1000;

// Creates a new synced temporary sibling of `path` holding `contents`.
std::optional<fs::path> write_temp_sibling(const fs::path& path, std::string_view contents, std::string& error) {
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        fs::path temp = temp_sibling(path);
        const Outcome r = create_synced_file(temp, contents, error);
        if (r == Outcome::Ok) return temp;
        // A real failure, such as a full disk, would hit the next name too. Exists falls through
        // to a fresh name; a file left by an earlier process with the same ID can cause it.
        if (r == Outcome::Failed) return std::nullopt;
    }
    error = "no free temporary name";
    return std::nullopt;
}

// Points `<target>.bak` at the current target contents, replacing it atomically.
bool refresh_backup(const fs::path& target, std::string& error) {
    const fs::path bak = backup_path(target);
    std::optional<fs::path> temp;
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS && !temp; ++attempt) {
        fs::path candidate = temp_sibling(bak);
        std::error_code ec;
        // The link keeps the old contents without copying them. This works because the target is
        // later replaced by a rename and not written in place, so the old data stays unchanged
        // under the backup name.
        fs::create_hard_link(target, candidate, ec);
        if (!ec) temp = candidate;
        else if (ec == std::errc::file_exists) continue;
        else break;  // no hard links here: copy instead
    }
    if (!temp) {
        // The fallback reads the old file whole and writes it to a synced temporary. The existing
        // backup is untouched until the rename below.
        const std::optional<std::string> old = read_file(target, &error);
        if (!old || !(temp = write_temp_sibling(bak, *old, error))) {
            error = "cannot back up the old file: " + error;
            return false;
        }
    }
    const bool replaced = replace_file(*temp, bak, error);
    // rename() between two links to one file succeeds without removing the
    // source, which happens when the backup already is the current file.
    std::error_code ec;
    // Also clears the temporary after a failed replace. After an ordinary rename the name is
    // already gone, which is not an error here.
    fs::remove(*temp, ec);
    if (!replaced) error = "cannot replace " + shown(bak) + ": " + error;
    return replaced;
}

// Replaces each byte outside the kept set, so "bad json!" becomes "bad_json_" and a slash cannot
// lead into another folder. A non-ASCII letter yields one underscore per UTF-8 byte. An empty
// reason becomes "aside".
std::string sanitized_reason(std::string_view reason) {
    std::string out;
    for (const char c : reason) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out.empty() ? "aside" : out;
}

// "<path>.<reason>-<local time>", with "-2", "-3", ... when taken: the first name `place` can
// create (it never replaces), reported as written. Nothing when `place` fails for another reason.
template <class Place>
std::optional<fs::path> first_free_aside_name(const fs::path& path, std::string_view reason, Place place) {
    std::tm tm{};
    // The zero stamp stays if the local time cannot be had: "a.txt" with reason "bad" is then
    // tried as "a.txt.bad-00000000-000000", next with "-2" at the end.
    char stamp[32] = "00000000-000000";
    if (local_time(std::time(nullptr), tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path base = path;
    base += "." + sanitized_reason(reason) + "-" + stamp;
    std::string error;
    for (int n = 1; n <= MAX_NAME_ATTEMPTS; ++n) {
        fs::path candidate = base;
        if (n > 1) candidate += "-" + std::to_string(n);
        // `place` must refuse a taken name with Exists; that is what moves the loop on to the next
        // number.
        const Outcome r = place(candidate, error);
        if (r == Outcome::Ok) {
            notify_written(candidate);
            return candidate;
        }
        if (r == Outcome::Failed) return std::nullopt;
    }
    return std::nullopt;
}

// The PID in a temporary name of ours (".<name>.tmp-PID-N") when `owns` accepts <name>, or 0.
unsigned long temp_owner(std::string_view name, const std::function<bool(std::string_view)>& owns) {
    constexpr std::string_view MARK = ".tmp-";
    // Searches from the end, since the file's own name may contain the mark. In
    // ".a.txt.tmp-4711-3" the mark is at 6, so the name is the 5 characters "a.txt" and the tag is
    // "4711-3". A position below 2 leaves no name between the dot and the mark.
    const std::size_t at = name.rfind(MARK);
    if (!name.starts_with('.') || at == std::string_view::npos || at < 2) return 0;
    if (!owns(name.substr(1, at - 1))) return 0;
    return pid_in_tag(name.substr(at + MARK.size()));
}

}  // namespace

// Follows a chain of symlinks to the path at its end. A path that is no link, or does not exist,
// comes back as it is, so a dangling link gives the place where its target would be.
fs::path followed_links(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    // Bounded like the system's own loop limit.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the folder holding the link, not the current one: "/a/link"
        // pointing to "../b/f" gives "/a/../b/f".
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Deletes temporaries left by processes that have ended and returns how many. A folder that cannot
// be opened gives 0, and a std::exception ends the sweep with the count so far.
int remove_stale_temp_files_in(const fs::path& folder, const std::function<bool(std::string_view)>& owns) {
    int removed = 0;
    try {
        std::error_code ec;
        for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const unsigned long pid = temp_owner(it->path().filename().string(), owns);
            // A running process may still be writing its file, so that one stays. The entry's own
            // status is used, so symlinks are skipped along with folders.
            if (!pid || process_is_running(pid) || !fs::is_regular_file(it->symlink_status(ec))) continue;
            // Another process may delete the file first; remove then returns false and it is not
            // counted.
            if (fs::remove(it->path(), ec)) ++removed;
        }
    } catch (const std::exception&) {
    }
    return removed;
}

int remove_stale_temp_files(const fs::path& target) {
    // Temporaries are made beside the real file, so the sweep must follow links just as
    // write_file_atomic does.
    const fs::path real = followed_links(target);
    const std::string base = real.filename().string();
    const std::string bak = backup_path(real).filename().string();
    return remove_stale_temp_files_in(real.parent_path(),
                                      [&](std::string_view name) { return name == base || name == bak; });
}

// Appends rather than swapping the extension, so "a.json" and "a.txt" get separate backups.
fs::path backup_path(const fs::path& target) {
    fs::path out = target;
    out += ".bak";
    return out;
}

// Checks the target, then writes the temporary, the backup and the target in that order. Until the
// final rename the target keeps its old contents, so a failure before it loses nothing. A backup
// problem goes to `warning` and does not make the result false.
bool write_file_atomic(const fs::path& link, std::string_view contents, std::string* error, std::string* warning) {
    std::optional<fs::path> temp;
    try {
        // Renaming over the link would replace the link itself and leave the file it points to
        // unchanged.
        const fs::path target = followed_links(link);
        if (!target.has_filename()) {
            set_error(error, "cannot write " + shown(target) + ": no file name");
            return false;
        }
        std::error_code ec;
        const fs::path folder = target.parent_path();
        if (!folder.empty()) {
            fs::create_directories(folder, ec);
            if (ec) {
                set_error(error, "cannot create folder " + shown(folder) + ": " + ec.message());
                return false;
            }
        }
        const fs::file_status old_status = fs::status(target, ec);
        const bool target_exists = fs::exists(old_status);
        // A missing file may come with an error code too and is fine here. Any other error leaves
        // the target's kind unknown, so the write stops.
        if (ec && old_status.type() != fs::file_type::not_found) {
            set_error(error, "cannot write " + shown(target) + ": " + ec.message());
            return false;
        }
        if (target_exists && !fs::is_regular_file(old_status)) {
            set_error(error, "cannot write " + shown(target) + ": not a regular file");
            return false;
        }
        // On POSIX a rename needs write permission on the folder, not on the file, so without this
        // check a read-only file would be replaced.
        if (target_exists && !owner_may_write(target)) {
            set_error(error, "cannot write " + shown(target) + ": read-only");
            return false;
        }

        std::string why;
        temp = write_temp_sibling(target, contents, why);
        if (!temp) {
            set_error(error, "cannot write " + shown(target) + ": " + why);
            return false;
        }
        // Both steps must precede the rename: it gives the target's name to the new file with that
        // file's own permissions, and the old contents could no longer be backed up from there.
        if (target_exists) {
            // Keep a private settings file private.
            fs::permissions(*temp, old_status.permissions(), ec);
            // An old backup that cannot be replaced must not stop the new contents.
            if (!refresh_backup(target, why)) set_error(warning, why);
        }
        if (!replace_file(*temp, target, why)) {
            fs::remove(*temp, ec);
            set_error(error, "cannot write " + shown(target) + ": " + why);
            return false;
        }
        sync_folder(folder);
        // Comes after the rename, so observers that open the file find the new contents. They get
        // the resolved path, not the link.
        notify_written(target);
        return true;
    } catch (const std::exception& e) {
        // temp is declared outside the try so that this cleanup can reach it.
        if (temp) {
            std::error_code ec;
            fs::remove(*temp, ec);
        }
        set_error(error, std::string("cannot write file: ") + e.what());
        return false;
    }
}

// Returns the file's bytes unchanged. An empty file gives an empty string; nullopt means it could
// not be read.
std::optional<std::string> read_file(const fs::path& path, std::string* error) {
    try {
        std::FILE* f = open_for_reading(path);
        if (!f) {
            set_error(error, "cannot read " + shown(path) + ": " + errno_text(errno));
            return std::nullopt;
        }
        std::string out;
        char buf[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
        const bool failed = std::ferror(f) != 0;
        // Saved before fclose, which may change errno.
        const int err = errno;
        std::fclose(f);
        if (failed) {
            set_error(error, "cannot read " + shown(path) + ": " + errno_text(err));
            return std::nullopt;
        }
        return out;
    } catch (const std::exception& e) {
        set_error(error, std::string("cannot read file: ") + e.what());
        return std::nullopt;
    }
}

std::optional<fs::path> set_file_aside(const fs::path& path, std::string_view reason) {
    try {
        std::error_code ec;
        // Looks at the name without following it, so a dangling link can be set aside too.
        if (!path.has_filename() || !fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
        return first_free_aside_name(path, reason, [&](const fs::path& candidate, std::string& error) {
            return move_no_replace(path, candidate, error);
        });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Stores the caller's contents under a free name beside path. The file at path is not read and
// need not exist.
std::optional<fs::path> copy_file_aside(const fs::path& path, std::string_view contents, std::string_view reason) {
    try {
        if (!path.has_filename()) return std::nullopt;
        auto copied = first_free_aside_name(path, reason, [&](const fs::path& candidate, std::string& error) {
            return create_synced_file(candidate, contents, error);
        });
        // The file's data is already synced; this does the same for its new folder entry.
        if (copied) sync_folder(path.parent_path());
        return copied;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

uint64_t add_file_written_observer(FileWrittenObserver observer) {
    Observers& all = observers();
    std::lock_guard lock(all.mutex);
    const uint64_t id = all.next_id++;
    all.list.emplace_back(id, std::move(observer));
    return id;
}

// An unknown or already removed ID changes nothing.
void remove_file_written_observer(uint64_t id) {
    Observers& all = observers();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
