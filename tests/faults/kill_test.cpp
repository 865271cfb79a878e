// SIGKILL at random moments while the real store writes saves.ini, and while the real game
// recovers an unreadable one: after every kill saves.ini is exactly one complete version and the
// next starts keep the records.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::TempDir;

constexpr int WANTED_KILLS = 400;
constexpr auto WALL_CAP = std::chrono::seconds(15);

pid_t spawn(const std::vector<std::string>& args) {
    std::fflush(stdout);  // or the child would print the parent's buffered lines again
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void kill_after(pid_t pid, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The best score of a complete saves.ini, or -1 when the file is missing, partial or not ours.
long long complete_version(const TempDir& dir) {
    if (!dir.exists("saves.ini")) return -1;
    auto parsed = engine::parse_config(dir.read("saves.ini"));
    if (!std::holds_alternative<engine::ConfigFile>(parsed)) return -1;
    const engine::ConfigFile& file = std::get<engine::ConfigFile>(parsed);
    const game::RecordRead best = game::read_record_value(file.get_value("timer", "best"));
    const game::RecordRead prev = game::read_record_value(file.get_value("timer", "prev"));
    if (!best.readable || !prev.readable || !file.has_section_key("patterns", "unlocked")) return -1;
    const long long b = best.record.get("score").as_int();
    const long long p = prev.record.get("score").as_int();
    // Each version is a chain: the best before it is one point less.
    if (b > 1 && p != b - 1) return -1;
    return b;
}

// Microseconds from spawning the writer to its first complete write (the writer is then killed).
int writer_startup_us(const TempDir& dir) {
    const long long before = complete_version(dir);
    const auto start = Clock::now();
    const pid_t pid = spawn({LK_STORE_WRITER, dir.path().string()});
    while (complete_version(dir) <= before && Clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    kill_after(pid, std::chrono::microseconds(0));
    return static_cast<int>(std::max<long long>(took, 1000));
}

TEST(Kills, StoreWriterAlwaysLeavesOneCompleteVersion) {
    engine::console::set_stdout_enabled(false);
    TempDir dir;
    {
        // The first version, so that from here on a missing file is always a fault.
        game::SaveLoad first(dir.path());
        first.start();
        first.set_timer_pb("00:10", "50.00%", 1, 1);
    }
    std::mt19937 random(12345);
    // From before the writer's start-up to well into its writes.
    const int startup_us = writer_startup_us(dir);
    std::uniform_int_distribution<int> delay_us(startup_us / 2, startup_us + 10000);
    const auto until = Clock::now() + WALL_CAP;
    int kills = 0, intact = 0;
    const long long first = complete_version(dir);
    long long last = first;
    while (kills < WANTED_KILLS && Clock::now() < until) {
        const pid_t pid = spawn({LK_STORE_WRITER, dir.path().string()});
        ASSERT_GT(pid, 0);
        kill_after(pid, std::chrono::microseconds(delay_us(random)));
        ++kills;
        const long long version = complete_version(dir);
        // Never missing, partial or older than the last one seen.
        if (version >= last) {
            ++intact;
            last = version;
        } else {
            ADD_FAILURE() << "kill " << kills << " left no complete version, or an older one";
        }
    }
    std::printf("store writer: %d kills, %d intact files, last best %lld\n", kills, intact, last);
    EXPECT_GE(kills, 100);
    EXPECT_EQ(intact, kills);
    EXPECT_GT(last, first) << "the writer never got to write while it was killed";

    // The game starts from it, and the temporaries of the killed writers go.
    game::SaveLoad store(dir.path());
    store.start();
    EXPECT_EQ(store.get_timer_pbs().get("best").as_map().get("score").as_int(), last);
    EXPECT_TRUE(dir.files_starting_with(".saves.ini").empty());
}

// One kill of `program` while it starts on a saves.ini that cannot be read beside a good copy;
// returns whether two normal starts afterwards still have the record.
bool record_survives_killed_recovery(const std::string& program, const std::vector<std::string>& extra,
                                     std::chrono::microseconds delay) {
    TempDir dir;
    engine::ConfigFile good;
    good.set_value("timer", "best", engine::Value(game::record_text(game::make_record("03:00", "90.00%", 4242, 5))));
    good.set_value("patterns", "unlocked", engine::Value(engine::ValueList{}));
    dir.write("saves.ini.bak", good.to_text());
    dir.write("saves.ini", "\x01\x02 not a saves file\n");
    std::vector<std::string> args{program};
    args.insert(args.end(), extra.begin(), extra.end());
    for (std::string& a : args)
        if (a == "DIR") a = dir.path().string();
    kill_after(spawn(args), delay);
    for (int start = 0; start < 2; ++start) {
        game::SaveLoad store(dir.path());
        store.start();
        if (store.get_timer_pbs().get("best").as_map().get("score").as_int() != 4242) return false;
    }
    return true;
}

TEST(Kills, RecoveryOfAnUnreadableFileNeverLosesTheRecord) {
    engine::console::set_stdout_enabled(false);
    struct Program {
        const char* name;
        std::vector<std::string> args;
        int max_delay_us;  // about the time it takes to reach the store's start-up
    };
    const Program programs[] = {
        {LK_STORE_WRITER, {"DIR", "--start"}, 3000},
        {LK_GAME_BINARY, {"--headless", "--data-dir", "DIR", "--frames", "1"}, 60000},
    };
    for (const Program& p : programs) {
        std::mt19937 random(777);
        std::uniform_int_distribution<int> delay_us(0, p.max_delay_us);
        const auto until = Clock::now() + WALL_CAP / 2;
        int kills = 0, kept = 0;
        while (kills < 200 && Clock::now() < until) {
            ++kills;
            if (record_survives_killed_recovery(p.name, p.args, std::chrono::microseconds(delay_us(random)))) ++kept;
        }
        std::printf("%s during recovery: %d kills, record kept after %d\n", p.name, kills, kept);
        EXPECT_GE(kills, 20);
        EXPECT_EQ(kept, kills) << p.name;
    }
}

// Runs the game with TMPDIR set to `tmp`, output to /dev/null; returns its pid.
pid_t spawn_game(const std::string& tmp, const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::vector<std::string> all{LK_GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int wait_exit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The id of a process that was killed and is gone.
unsigned long killed_pid() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    kill_after(pid, std::chrono::microseconds(0));
    return static_cast<unsigned long>(pid);
}

TEST(Kills, LeftoversOfKilledGamesGoAtTheNextStart) {
    TempDir data, tmp;
    // A session with a best, and so a replay to play.
    ASSERT_EQ(wait_exit(spawn_game(tmp.path().string(),
                                   {"--headless", "--seed", "7", "--data-dir", data.path().string(), "--bot",
                                    "--bot-runs", "3", "--bot-lapse", "40", "--frames", "200000"})),
              0);
    ASSERT_TRUE(data.exists("replay-timer.lkr"));

    // --replay killed while it plays in its folder.
    const pid_t replay =
        spawn_game(tmp.path().string(), {"--headless", "--replay", (data / "replay-timer.lkr").string()});
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (tmp.files_starting_with("lanekeeper-replay-").empty() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill_after(replay, std::chrono::milliseconds(5));
    ASSERT_EQ(tmp.files_starting_with("lanekeeper-replay-").size(), 1u) << "the killed replay left its folder";

    // Temporaries of a killed game, and of one still running (this test), beside them.
    const std::string dead = std::to_string(killed_pid()), alive = std::to_string(::getpid());
    const std::string stale[] = {".replay-timer.lkr.tmp-" + dead + "-3",
                                 ".replay-constant_800_3.lkr.bak.tmp-" + dead + "-1",
                                 ".saves.ini.kept-records.tmp-" + dead + "-2"};
    const std::string kept[] = {".replay-timer.lkr.tmp-" + alive + "-1", "lanekeeper-replay-" + alive + "-5"};
    for (const std::string& name : stale) data.write(name, "half a replay");
    data.write(kept[0], "being written");
    std::filesystem::create_directory(tmp / kept[1]);

    ASSERT_EQ(
        wait_exit(spawn_game(tmp.path().string(), {"--headless", "--frames", "5", "--data-dir", data.path().string()})),
        0);
    for (const std::string& name : stale) EXPECT_FALSE(data.exists(name)) << name;
    EXPECT_TRUE(data.exists(kept[0])) << "a running game's temporary stays";
    EXPECT_EQ(tmp.files_starting_with("lanekeeper-replay-"), std::vector<std::string>{kept[1]})
        << "the killed replay's folder goes, a running one's stays";
    EXPECT_TRUE(data.exists("replay-timer.lkr"));
}

}  // namespace
