// Writes against a file system that fills up: a small tmpfs where the test may mount one, and
// always a file-size limit (RLIMIT_FSIZE) that makes write() fail short in the same way. The old
// file and its copy stay byte-identical and no temporary is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

// Runs `body` in a child whose files may not grow past `limit` bytes; the child's exit code.
int with_file_size_limit(rlim_t limit, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a failing write(), not a killed process
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_untouched(const TempDir& dir, const std::string& main, const std::string& bak) {
    EXPECT_EQ(dir.read("saves.ini"), main);
    EXPECT_EQ(dir.read("saves.ini.bak"), bak);
    EXPECT_TRUE(dir.files_starting_with(".saves.ini").empty());
}

// A saves.ini whose next version is far larger than what fits.
void fill_history(const TempDir& dir) {
    engine::console::set_stdout_enabled(false);
    game::SaveLoad s(dir.path());
    s.start();
    for (int i = 1; i <= 60; ++i) s.set_timer_pb("00:10", "50.00%", i, 0);
}

TEST(FullDisk, FileSizeLimitKeepsTheOldFileAndItsCopy) {
    TempDir dir;
    fill_history(dir);
    const std::string main = dir.read("saves.ini"), bak = dir.read("saves.ini.bak");
    // Room for a new .bak link but not for the new file.
    const int code = with_file_size_limit(main.size() / 2, [&] {
        std::string error;
        return !engine::write_file_atomic(dir / "saves.ini", main + std::string(main.size(), '#'), &error) &&
               !error.empty();
    });
    EXPECT_EQ(code, 0) << "the write must fail and say why";
    expect_untouched(dir, main, bak);

    // Through the store: the run is kept in memory, the file stays as it was.
    const int store_code = with_file_size_limit(main.size() / 2, [&] {
        game::SaveLoad s(dir.path());
        s.start();
        return s.set_timer_pb("00:10", "50.00%", 999, 0) &&
               s.get_timer_pbs().get("best").as_map().get("score").as_int() == 999;
    });
    EXPECT_EQ(store_code, 0);
    expect_untouched(dir, main, bak);
}

TEST(FullDisk, SmallTmpfsKeepsTheOldFileAndItsCopy) {
    TempDir dir;
    if (::geteuid() != 0 || ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here; the file-size limit test covers the same failure";
    struct Unmount {
        const TempDir& d;
        ~Unmount() { ::umount(d.path().c_str()); }
    } unmount{dir};
    fill_history(dir);
    const std::string main = dir.read("saves.ini"), bak = dir.read("saves.ini.bak");
    // Fill what is left, then try to write.
    dir.write("ballast", std::string(64 << 10, 'x'));
    std::string error;
    EXPECT_FALSE(engine::write_file_atomic(dir / "saves.ini", main + std::string(8 << 10, '#'), &error));
    EXPECT_FALSE(error.empty());
    expect_untouched(dir, main, bak);
}

}  // namespace
