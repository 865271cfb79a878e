/*
 * Checks that a lock file lets in one holder at a time, that the lock ends with its holder's
 * process, and that a lock that cannot be taken gives a reason. FileLock takes the lock in its
 * constructor, waiting if needed, and gives it up when destroyed, so the braces in these tests
 * decide how long it is held.
 */
#include "engine/io/file_lock.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, SecondHolderWaitsForTheFirst) {
    testing_support::TempDir dir;
    std::atomic<bool> second_held{false};
    // Declared outside the block so that it can be joined after first is gone. Joining inside the
    // block would wait forever, as the second thread is waiting for that lock.
    std::thread second;
    {
        const FileLock first(dir / ".lock");
        ASSERT_TRUE(first.held());
        second = std::thread([&] {
            const FileLock lock(dir / ".lock");
            second_held = lock.held();
        });
        // Gives the second thread time to reach the lock. A slow start cannot make the check below
        // fail.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(second_held) << "taken while the first still held it";
    }
    second.join();
    EXPECT_TRUE(second_held);
}

TEST(FileLock, AKilledHolderNeverBlocks) {
    testing_support::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const FileLock lock(dir / ".lock");
        const char held = lock.held() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried to take the lock, so the kill cannot come too early. The
    // byte says whether it succeeded.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Taken in a child that the alarm ends if the lock still blocks.
    const pid_t taker = ::fork();
    if (taker == 0) {
        ::alarm(5);
        ::_exit(FileLock(dir / ".lock").held() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(taker, &status, 0);
    // If the lock blocks, the alarm signal ends the child, WIFEXITED is false and the test fails
    // instead of hanging.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the dead holder's lock still blocks";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FileLock, AFolderThatCannotHoldTheLockFileSaysWhy) {
    testing_support::TempDir dir;
    dir.write("file", "x");
    std::string why;
    // "file" is a regular file, so no lock file can be created below it.
    const FileLock lock(dir / "file" / ".lock", &why);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace engine
