// Files under the size caps made to cost memory: the real game refuses each with exit 2 and one
// line, holding no more than what a real session could have made. Each file is mostly a sparse
// tail, so the table costs the disk almost nothing. Each run has an address-space limit, and its
// peak resident memory comes from the system (wait4); the time is printed beside it, not checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/sha256.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

constexpr long MAX_RSS_KB = 64 * 1024;
constexpr rlim_t MAX_ADDRESS_SPACE = rlim_t{160} << 20;
// The address sanitizer maps terabytes and keeps freed memory: the limits are the release build's.
#ifdef __SANITIZE_ADDRESS__
constexpr bool MEMORY_CHECKED = false;
#else
constexpr bool MEMORY_CHECKED = true;
#endif

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string signed_text(const std::string& body) {
    return body + "sha256 " + engine::sha256_hex(std::vector<uint8_t>(body.begin(), body.end())) + "\n";
}

// A replay's lines up to its frame times, claiming the most frames a session keeps.
std::string replay_head() {
    std::string head = file_text(LK_SAMPLE_REPLAY);
    head = head.substr(0, head.find("deltas "));
    const auto run = head.find("\nrun ");
    head.replace(run, head.find('\n', run + 1) - run, "\nrun 332 2097152");
    return head;
}

std::string events(std::size_t count, std::size_t frame_step) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += std::to_string(i * frame_step) + " key S " + (i % 2 == 0 ? "down\n" : "up\n");
    return lines;
}

// `text`, then zero bytes up to `size`.
void write_sparse(const std::filesystem::path& path, const std::string& text, std::uintmax_t size) {
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::resize_file(path, size);
}

struct GameRun {
    int code = -1;
    long rss_kb = 0;
    double seconds = 0;
    std::string said;  // standard error
};

GameRun run_game(const TempDir& out, const std::vector<std::string>& args) {
    const std::string err = (out / "stderr").string();
    const auto start = std::chrono::steady_clock::now();
    // The peak a child reports starts from what this process holds when it forks: kept small.
    std::vector<std::string> all{LK_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Room for the game and a session's worth of events, far from what a file's size would take.
        const rlimit space{MAX_ADDRESS_SPACE, MAX_ADDRESS_SPACE};
        if (MEMORY_CHECKED) ::setrlimit(RLIMIT_AS, &space);
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 2) < 0 || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    GameRun r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.rss_kb = usage.ru_maxrss;
    r.said = file_text(err);
    return r;
}

TEST(HostileSizes, FilesUnderTheCapsAreRefusedWithinTheMemoryOfASession) {
    TempDir dir;
    const std::string head = replay_head();
    const std::string deltas = head + "deltas 1\n2097152 0.016\n";
    struct Case {
        const char* what;
        const char* file;
        std::function<std::string()> text;  // made when the case runs: this process stays small
        std::uintmax_t size;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"replay: the most events a session keeps, then a tail", "most.lkr",
         [&] { return signed_text(deltas + "events 524288\n" + events(524288, 2) + "focus 0\n"); }, 247u << 20, ""},
        {"replay: a frame busier than a player", "busy.lkr", [&] { return deltas + "events 524288\n" + events(40, 0); },
         247u << 20, "events in frame 0"},
        {"replay: more events than its frames hold", "count.lkr", [&] { return deltas + "events 99999999\n"; },
         247u << 20, "frames hold at most"},
        {"replay: zero bytes amid the events", "zeros.lkr", [&] { return deltas + "events 524288\n0 key S down\n"; },
         247u << 20, ""},
        {"script: a frame busier than a player", "busy.txt", [] { return events(40, 0); }, 60u << 20,
         "events in frame 0"},
        {"script: more events than a session", "many.txt", [] { return events((1u << 18) + 1, 1); }, 60u << 20,
         "more than 262144 events"},
        {"script: zero bytes after its events", "zeros.txt", [] { return events(1000, 1); }, 60u << 20, "longer than"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.file;
        write_sparse(path, c.text(), c.size);
        const bool replay = path.extension() == ".lkr";
        const GameRun r = replay ? run_game(dir, {"--headless", "--replay", path.string()})
                                 : run_game(dir, {"--headless", "--frames", "1", "--data-dir", (dir / "data").string(),
                                                  "--input", path.string()});
        std::printf("%-52s %4ju MB: exit %d, peak %5ld KB, %.2f s\n", c.what, c.size >> 20, r.code, r.rss_kb,
                    r.seconds);
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.said;
        EXPECT_EQ(std::count(r.said.begin(), r.said.end(), '\n'), 1) << c.what << "\n" << r.said;
        EXPECT_NE(r.said.find(c.says), std::string::npos) << c.what << "\n" << r.said;
        if (MEMORY_CHECKED) {
            EXPECT_LT(r.rss_kb, MAX_RSS_KB) << c.what;
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
