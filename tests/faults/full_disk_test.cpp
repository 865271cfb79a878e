// Writes against a file system that fills up: a small tmpfs where the test may mount one, and
// always a file-size limit (RLIMIT_FSIZE) that makes write() fail short in the same way. The old
// file and its copy stay byte-identical and no temporary is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <variant>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/record_text.hpp"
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

// The real game, with the signal a file-size limit sends left as the system sets it: the replay
// that does not fit is refused with one line, the session plays on to its end and keeps its best.
TEST(FullDisk, GameUnderAFileSizeLimitPlaysOnAndKeepsItsRecords) {
    TempDir dir, outs;
    const std::string out = (outs / "out").string(), data = dir.path().string();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit r{2048, 2048};  // the store's files fit, a replay does not
        ::setrlimit(RLIMIT_FSIZE, &r);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
        ::execl(LK_GAME_BINARY, LK_GAME_BINARY, "--headless", "--seed", "7", "--data-dir", data.c_str(), "--bot",
                "--bot-runs", "3", "--bot-lapse", "40", "--frames", "200000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string said = outs.read("out");
    EXPECT_NE(said.find("Repeticiones: no se pudo guardar"), std::string::npos) << said;
    EXPECT_NE(said.find("File too large"), std::string::npos);
    auto parsed = engine::parse_config(dir.read("saves.ini"));
    ASSERT_TRUE(std::holds_alternative<engine::ConfigFile>(parsed));
    const game::RecordRead best =
        game::read_record_value(std::get<engine::ConfigFile>(parsed).get_value("timer", "best"));
    EXPECT_GT(best.record.get("score").as_int(), 0);
    EXPECT_FALSE(dir.exists("replay-timer.lkr"));
    EXPECT_TRUE(dir.files_starting_with(".replay-").empty()) << "no temporary left";
}

}  // namespace
