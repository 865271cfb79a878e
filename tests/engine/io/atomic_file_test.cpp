/*
 * Checks whole-file replacement, reading back and moving a file aside, on real files in temporary
 * folders. Most tests call write_file_atomic and then look at three results: the target's
 * contents, the backup that holds the contents from before the write, and the folder's exact list
 * of names. That list matters as much as the contents, because a forgotten temporary file shows up
 * only there. The later tests cover read_file errors and the names set_file_aside picks, which
 * carry the reason, the local time and, on a clash, a number.
 */
#include "engine/io/atomic_file.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Searches for the marker anywhere in the name, since a temporary's name has the target's name
// before the marker and a changing part after it.
bool has_temp_leftovers(const testing_support::TempDir& dir) {
    for (const std::string& name : dir.names()) {
        if (name.find(".tmp-") != std::string::npos) return true;
    }
    return false;
}

TEST(AtomicFileTest, WritesNewFileWithoutBackup) {
    testing_support::TempDir dir;
    const auto target = dir / "settings.ini";
    std::string error;
    ASSERT_TRUE(write_file_atomic(target, "first", &error)) << error;
    EXPECT_EQ(testing_support::read_plain(target), "first");
    // One exact list covers two rules: a first write has nothing to back up, so no .bak appears,
    // and the temporary is gone.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.ini"});
}

TEST(AtomicFileTest, ReplacesContentsAndKeepsThePreviousAsBackup) {
    testing_support::TempDir dir;
    const auto target = dir / "settings.ini";
    ASSERT_TRUE(write_file_atomic(target, "one"));
    ASSERT_TRUE(write_file_atomic(target, "two, longer than one"));
    EXPECT_EQ(testing_support::read_plain(target), "two, longer than one");
    EXPECT_EQ(testing_support::read_plain(backup_path(target)), "one");

    // One character replaces twenty, so any tail left from the longer contents would show in the
    // comparison below.
    ASSERT_TRUE(write_file_atomic(target, "3"));
    EXPECT_EQ(testing_support::read_plain(target), "3");
    // Only one earlier generation is kept. After "one", "two, longer than one" and "3", the backup
    // holds the middle text and "one" is gone.
    EXPECT_EQ(testing_support::read_plain(backup_path(target)), "two, longer than one");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.ini", "settings.ini.bak"}));
}

TEST(AtomicFileTest, KeepsBinaryAndEmptyContentsExactly) {
    testing_support::TempDir dir;
    const auto target = dir / "blob";
    // The length has to be given: without it the string would end at the zero byte and hold just
    // "a". The six bytes also include a CR LF pair, which a text-mode write or read could change.
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(write_file_atomic(target, binary));
    EXPECT_EQ(read_file(target), binary);
    ASSERT_TRUE(write_file_atomic(target, ""));
    // read_file returns an optional, and one without a value is not equal to an empty string. This
    // therefore tells an empty file apart from a failed read.
    EXPECT_EQ(read_file(target), std::string());
    EXPECT_EQ(read_file(backup_path(target)), binary);
}

TEST(AtomicFileTest, CreatesMissingParentFolders) {
    testing_support::TempDir dir;
    const auto target = dir / "a" / "b" / "settings.ini";
    std::string error;
    ASSERT_TRUE(write_file_atomic(target, "x", &error)) << error;
    EXPECT_EQ(testing_support::read_plain(target), "x");
}

TEST(AtomicFileTest, FailureWhenParentIsAFileReportsAndLeavesNothing) {
    testing_support::TempDir dir;
    testing_support::write_plain(dir / "plain", "keep");
    std::string error;
    // The parent "plain" is a regular file, so no folder can be made there and the write has to
    // fail before it touches anything.
    EXPECT_FALSE(write_file_atomic(dir / "plain" / "settings.ini", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing_support::read_plain(dir / "plain"), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
}

TEST(AtomicFileTest, FailureWhenTargetIsAFolderLeavesItAlone) {
    testing_support::TempDir dir;
    fs::create_directory(dir / "settings.ini");
    // The file inside shows afterwards that the folder was neither emptied nor replaced by the
    // failed write.
    testing_support::write_plain(dir / "settings.ini" / "inside", "keep");
    std::string error;
    EXPECT_FALSE(write_file_atomic(dir / "settings.ini", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing_support::read_plain(dir / "settings.ini" / "inside"), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.ini"});
}

TEST(AtomicFileTest, BackupThatCannotBeReplacedStillLetsTheWriteHappen) {
    testing_support::TempDir dir;
    const auto target = dir / "settings.ini";
    testing_support::write_plain(target, "old");
    // A non-empty folder where the backup goes cannot be replaced.
    fs::create_directory(backup_path(target));
    testing_support::write_plain(backup_path(target) / "x", "");
    std::string error, warning;
    // A failed backup does not fail the write: the call returns true, and the trouble is reported
    // through the separate warning, which names the backup file.
    EXPECT_TRUE(write_file_atomic(target, "new", &error, &warning)) << error;
    EXPECT_NE(warning.find("settings.ini.bak"), std::string::npos) << warning;
    EXPECT_EQ(testing_support::read_plain(target), "new");
    EXPECT_FALSE(has_temp_leftovers(dir));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.ini", "settings.ini.bak"}));
}

TEST(AtomicFileTest, BackupThatIsAlreadyTheCurrentFileLeavesNoTemporary) {
    testing_support::TempDir dir;
    const auto target = dir / "settings.ini";
    testing_support::write_plain(target, "old");
    // Both names now refer to the same file. POSIX rename does nothing when source and destination
    // are links to one file, and it leaves the source name in place. A backup made by linking to a
    // temporary name and renaming that over the .bak would so leave the temporary behind unless it
    // is removed explicitly.
    fs::create_hard_link(target, backup_path(target));
    ASSERT_TRUE(write_file_atomic(target, "new"));
    EXPECT_EQ(testing_support::read_plain(target), "new");
    EXPECT_EQ(testing_support::read_plain(backup_path(target)), "old");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.ini", "settings.ini.bak"}));
}

TEST(AtomicFileTest, ConcurrentWritersNeverLeaveTornOrTemporaryFiles) {
    testing_support::TempDir dir;
    const auto target = dir / "shared.ini";
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    // Each writer has its own letter and its own length, from 1000 times 'a' to 1003 times 'd', so
    // the final file can be matched to exactly one writer.
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while earlier threads are
        // already running.
        writers.emplace_back([&, t] {
            const std::string contents(1000 + t, static_cast<char>('a' + t));
            for (int i = 0; i < 25; ++i) {
                if (!write_file_atomic(target, contents)) ++failures;
            }
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    const std::string final_contents = testing_support::read_plain(target);
    // Must stop the test here, as the next checks read the first character.
    ASSERT_FALSE(final_contents.empty());
    EXPECT_EQ(final_contents, std::string(final_contents.size(), final_contents[0]));
    // Which writer comes last is open, but letter and length must agree: a file of 'c' has to be
    // 1002 long. Mixed contents fail the check above, and a shortened file fails this one.
    EXPECT_EQ(final_contents.size(), 1000u + static_cast<unsigned>(final_contents[0] - 'a'));
    EXPECT_FALSE(has_temp_leftovers(dir));
}

TEST(AtomicFileTest, ReadFileReportsWhatCannotBeRead) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(read_file(dir / "missing", &error).has_value());
    EXPECT_NE(error.find("missing"), std::string::npos);
    error.clear();
    // A folder exists but has no contents to read, so it must give an error too and not an empty
    // string.
    EXPECT_FALSE(read_file(dir.path(), &error).has_value());
    EXPECT_FALSE(error.empty());
}

// Builds the expected time part of a moved file's name in local time: eight digits, a dash and six
// digits. These 15 characters and the terminator fit the buffer.
std::string stamp_at(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

TEST(AtomicFileTest, SetFileAsideRenamesWithReasonAndTime) {
    testing_support::TempDir dir;
    const auto p = dir / "settings.ini";
    testing_support::write_plain(p, "broken");
    // The clock is read on both sides of the call because the second may change during it. The
    // name may then carry either stamp.
    const std::time_t before = std::time(nullptr);
    const auto moved = set_file_aside(p, "corrupt");
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(moved.has_value());
    EXPECT_FALSE(fs::exists(p));
    EXPECT_EQ(moved->parent_path(), dir.path());
    EXPECT_EQ(testing_support::read_plain(*moved), "broken");
    const std::string name = moved->filename().string();
    EXPECT_TRUE(name == "settings.ini.corrupt-" + stamp_at(before) || name == "settings.ini.corrupt-" + stamp_at(after))
        << name;
}

TEST(AtomicFileTest, SetFileAsideNeverOverwrites) {
    testing_support::TempDir dir;
    const auto p = dir / "settings.ini";
    // Occupy the plain names for this and the next few seconds.
    const std::time_t now = std::time(nullptr);
    // The name without a number must be taken whichever second the move falls in, so the stamps
    // for now, now + 1 and now + 2 are all occupied.
    for (int s = 0; s < 3; ++s) testing_support::write_plain(dir / ("settings.ini.bad-" + stamp_at(now + s)), "taken");
    testing_support::write_plain(p, "mine");
    const auto moved = set_file_aside(p, "bad");
    ASSERT_TRUE(moved.has_value());
    // Numbering of clashing names starts at 2, added after the time stamp.
    EXPECT_EQ(moved->filename().string().substr(moved->filename().string().size() - 2), "-2");
    EXPECT_EQ(testing_support::read_plain(*moved), "mine");
    for (int s = 0; s < 3; ++s) EXPECT_EQ(testing_support::read_plain(dir / ("settings.ini.bad-" + stamp_at(now + s))), "taken");

    testing_support::write_plain(p, "again");
    const auto moved_again = set_file_aside(p, "bad");
    ASSERT_TRUE(moved_again.has_value());
    // Within the same second the "-2" name is taken as well, while a later second gives a new
    // stamp. The test therefore asks only for a different name, not for a particular one.
    EXPECT_NE(*moved_again, *moved);
    EXPECT_EQ(testing_support::read_plain(*moved), "mine");
    EXPECT_EQ(testing_support::read_plain(*moved_again), "again");
}

TEST(AtomicFileTest, SetFileAsideHandlesOddInput) {
    testing_support::TempDir dir;
    EXPECT_FALSE(set_file_aside(dir / "missing", "x").has_value());

    const auto p = dir / "f";
    testing_support::write_plain(p, "x");
    const auto moved = set_file_aside(p, "../escape/attempt");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->parent_path(), dir.path());
    // Slashes in the reason become underscores and dots stay, so "../escape/attempt" turns into
    // ".._escape_attempt" after "f." and the file cannot leave its folder. Calling rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(moved->filename().string().rfind("f..._escape_attempt-", 0), 0u) << *moved;

    fs::create_directory(dir / "folder");
    const auto folder = set_file_aside(dir / "folder", "");
    ASSERT_TRUE(folder.has_value());
    // Folders can be set aside like files, and the result is still a folder.
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_EQ(folder->filename().string().rfind("folder.aside-", 0), 0u) << *folder;
}

TEST(AtomicFileTest, BackupPathAppendsBak) {
    // The suffix is added to the full name and does not replace the extension: settings.ini gives
    // settings.ini.bak, not settings.bak.
    EXPECT_EQ(backup_path("/a/b/settings.ini"), fs::path("/a/b/settings.ini.bak"));
    EXPECT_EQ(backup_path("save"), fs::path("save.bak"));
}

}  // namespace
}  // namespace engine
