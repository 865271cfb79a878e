// The "file written" notification the browser build relies on to copy saves to its storage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/io/config_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Records what it hears while alive.
struct Listener {
    std::vector<fs::path> heard;
    uint64_t id = add_file_written_observer([this](const fs::path& p) { heard.push_back(p); });
    ~Listener() { remove_file_written_observer(id); }
};

TEST(FileWrittenObserverTest, HearsEverySuccessfulWriteAndNothingElse) {
    testing_support::TempDir dir;
    Listener listener;
    ASSERT_TRUE(write_file_atomic(dir / "settings.ini", "a=1"));
    ASSERT_TRUE(write_file_atomic(dir / "settings.ini", "a=2"));  // the backup copy is not a second event
    ConfigFile config;
    config.set_value("enemy", "speed", Value(int64_t{500}));
    ASSERT_TRUE(save_config(config, dir / "saves.ini"));
    // A write that fails leaves no event: a folder stands where the file should be.
    fs::create_directories(dir / "blocked.ini");
    EXPECT_FALSE(write_file_atomic(dir / "blocked.ini", "x"));
    EXPECT_EQ(listener.heard,
              (std::vector<fs::path>{dir / "settings.ini", dir / "settings.ini", dir / "saves.ini"}));
}

TEST(FileWrittenObserverTest, SettingAsideReportsTheNewNameOnlyWhenMoved) {
    testing_support::TempDir dir;
    dir.write("saves.ini", "garbage");
    Listener listener;
    EXPECT_FALSE(set_file_aside(dir / "missing.ini", "unreadable"));
    const auto moved = set_file_aside(dir / "saves.ini", "unreadable");
    ASSERT_TRUE(moved);
    EXPECT_EQ(listener.heard, std::vector<fs::path>{*moved});
}

TEST(FileWrittenObserverTest, RemovedObserverIsNoLongerCalled) {
    testing_support::TempDir dir;
    int calls = 0;
    const uint64_t id = add_file_written_observer([&calls](const fs::path&) { ++calls; });
    ASSERT_TRUE(write_file_atomic(dir / "a.ini", "1"));
    remove_file_written_observer(id);
    ASSERT_TRUE(write_file_atomic(dir / "a.ini", "2"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
