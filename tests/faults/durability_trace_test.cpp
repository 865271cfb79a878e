// The real game's system calls, traced while a bot session stores settings, records and a
// replay: every file moved onto saves.ini, settings.ini or a replay had its data synced first,
// and the folder was synced after the move. What a kill cannot show, a power cut would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

// The first double-quoted text of `line` from `from` on, and where it ended.
std::string quoted_at(const std::string& line, std::size_t& from) {
    const std::size_t open = line.find('"', from);
    if (open == std::string::npos) return {};
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    from = close + 1;
    return line.substr(open + 1, close - open - 1);
}

std::string result_of(const std::string& line) {
    const std::size_t eq = line.rfind(" = ");
    return eq == std::string::npos ? std::string() : line.substr(eq + 3, line.find(' ', eq + 3) - eq - 3);
}

std::string first_argument(const std::string& line, const std::string& call) {
    const std::size_t at = line.find(call + "(");
    if (at == std::string::npos) return {};
    const std::size_t start = at + call.size() + 1;
    return line.substr(start, line.find_first_of(",)", start) - start);
}

std::string folder_of(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

struct Moves {
    int checked = 0;
    std::vector<std::string> problems;
};

// Reads the trace in order: which paths had their data synced, and for each move onto a stored
// file, whether its source was synced before and its folder after.
Moves check_trace(const std::string& log, const std::set<std::string>& targets) {
    std::ifstream in(log);
    std::map<std::string, std::string> open_files;  // fd -> path
    std::set<std::string> synced;
    std::vector<std::string> awaiting_folder;  // folders of moves not yet followed by their sync
    Moves moves;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("openat(") != std::string::npos) {
            std::size_t from = 0;
            const std::string path = quoted_at(line, from);
            const std::string fd = result_of(line);
            if (!path.empty() && !fd.empty() && fd[0] != '-') open_files[fd] = path;
        } else if (line.find("fsync(") != std::string::npos && result_of(line) == "0") {
            const std::string path = open_files[first_argument(line, "fsync")];
            synced.insert(path);
            std::erase(awaiting_folder, path);
        } else if (line.find("rename") != std::string::npos && result_of(line) == "0") {
            std::size_t from = 0;
            const std::string source = quoted_at(line, from);
            const std::string target = quoted_at(line, from);
            const std::string name = target.substr(target.rfind('/') + 1);
            if (!targets.contains(name)) continue;
            ++moves.checked;
            if (!synced.contains(source)) moves.problems.push_back(source + " moved onto " + name + " unsynced");
            awaiting_folder.push_back(folder_of(target));
        } else if (line.find("close(") != std::string::npos) {
            open_files.erase(first_argument(line, "close"));
        }
    }
    for (const std::string& f : awaiting_folder) moves.problems.push_back(f + " not synced after a move");
    return moves;
}

TEST(Durability, TheRealGameSyncsEachFileBeforeItsMoveAndTheFolderAfter) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no strace here; the file layer's own test checks the order";
    TempDir data, outs;
    const std::string log = (outs / "trace").string();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        // The leak checker cannot run under a tracer; a sanitizer build would fail at exit.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        const std::string dir = data.path().string();
        ::execlp("strace", "strace", "-f", "-qq", "-o", log.c_str(), "-e",
                 "trace=openat,fsync,fdatasync,rename,renameat,renameat2,close", LK_GAME_BINARY, "--headless", "--seed",
                 "7", "--data-dir", dir.c_str(), "--bot", "--bot-runs", "3", "--bot-lapse", "40", "--frames", "200000",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 1 && !data.exists("saves.ini")) GTEST_SKIP() << "strace cannot trace here (no ptrace)";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(data.exists("replay-timer.lkr"));
    const Moves moves = check_trace(log, {"saves.ini", "settings.ini", "replay-timer.lkr"});
    std::printf("traced moves onto stored files: %d, out of order: %zu\n", moves.checked, moves.problems.size());
    EXPECT_GE(moves.checked, 4) << "settings.ini, saves.ini at start and at the best, the replay";
    for (const std::string& p : moves.problems) ADD_FAILURE() << p;
}

}  // namespace
