/*
 * Checks where user data goes, how folders are created and how the running program's folder is
 * found. The location depends on environment variables, which the whole process shares, so
 * EnvGuard objects save them first and put them back when the test ends, even if an assertion has
 * left it early.
 */
#include "engine/io/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Restores one environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied at once, since a later setenv may invalidate the pointer that getenv
        // returned. A null result leaves saved_ empty, which keeps "unset" apart from "set to
        // nothing".
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvGuard() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // Null removes the variable, so the test cases can describe an unset one.
    void set(const char* value) const {
        if (value) ::setenv(name_, value, 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as the literals used here do.
    const char* name_;
    std::optional<std::string> saved_;
};

// Environment settings and the folder they should give.
struct DirCase {
    const char* name;
    const char* xdg;
    const char* home;
    fs::path expected;  // empty: the current folder's app folder
};

TEST(DataDirTest, FollowsXdgThenHomeThenCurrentFolder) {
    const EnvGuard xdg("XDG_DATA_HOME");
    const EnvGuard home("HOME");
    const DirCase cases[] = {
        {"xdg absolute", "/xdg/data", "/home/u", "/xdg/data/lanekeeper"},
        {"xdg relative is ignored", "rel/data", "/home/u", "/home/u/.local/share/lanekeeper"},
        {"xdg empty is ignored", "", "/home/u", "/home/u/.local/share/lanekeeper"},
        {"xdg unset", nullptr, "/home/u", "/home/u/.local/share/lanekeeper"},
        {"nothing set", nullptr, nullptr, {}},
        {"relative home is ignored", nullptr, "home", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xdg.set(c.xdg);
        home.set(c.home);
        // Worked out on each pass because an empty entry stands for the current folder, which is
        // known only at run time. Relative paths in either variable are skipped and the next
        // choice is used.
        const fs::path expected = c.expected.empty() ? fs::current_path() / "lanekeeper" : c.expected;
        EXPECT_EQ(default_user_data_dir("lanekeeper", "Lanekeeper"), expected);
    }
}

TEST(DataDirTest, EnsureDirCreatesNestedFoldersAndRejectsFiles) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(ensure_dir(dir / "a" / "b", &error)) << error;
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    // Asking again for a folder that already exists counts as success.
    EXPECT_TRUE(ensure_dir(dir / "a" / "b", &error)) << error;

    testing_support::write_plain(dir / "file", "keep");
    EXPECT_FALSE(ensure_dir(dir / "file", &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the next check cannot pass on the message from the previous failure.
    error.clear();
    EXPECT_FALSE(ensure_dir(dir / "file" / "sub", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing_support::read_plain(dir / "file"), "keep");
    EXPECT_FALSE(ensure_dir("", &error));
}

// Files shipped beside the program (the Windows build's font) are found from its folder.
TEST(DataDirTest, ProgramDirIsTheFolderOfTheRunningProgram) {
    const fs::path dir = program_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute());
    // Relies on the test program being called engine_tests, so renaming that target means changing
    // this line.
    EXPECT_TRUE(fs::is_regular_file(dir / "engine_tests"));
}

}  // namespace
}  // namespace engine
