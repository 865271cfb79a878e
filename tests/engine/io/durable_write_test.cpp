// The order of a write's steps, which kills cannot show (the system keeps what a killed process
// wrote) but a power cut does: the temporary file's data on the disk before it replaces the
// target, the folder's entries on the disk after. Built for Windows too and run under Wine, where
// the same steps are FlushFileBuffers and a write-through move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/io/file_steps.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Step {
    FileStep step;
    fs::path path;
};

class StepLog {
public:
    StepLog() {
        set_file_step_observer([this](FileStep step, const fs::path& path) { steps.push_back({step, path}); });
    }
    ~StepLog() { set_file_step_observer({}); }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    std::vector<Step> steps;
};

fs::path fresh_folder() {
    std::random_device random;
    fs::path folder = fs::temp_directory_path() / ("lanekeeper-steps-" + std::to_string(random()));
    fs::create_directories(folder);
    return folder;
}

bool is_temporary_of(const fs::path& file, const fs::path& target) {
    return file.parent_path() == target.parent_path() &&
           file.filename().string().starts_with("." + target.filename().string() + ".tmp-");
}

// Why the steps of one write of `target` are out of order, or empty when they are in order.
std::string order_problem(const std::vector<Step>& steps, const fs::path& target) {
    std::size_t replaced = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].step == FileStep::Replace && steps[i].path == target) replaced = i;
    if (replaced == steps.size()) return "the target was never replaced";
    bool synced_before = false;
    for (std::size_t i = 0; i < replaced; ++i)
        synced_before =
            synced_before || (steps[i].step == FileStep::SyncData && is_temporary_of(steps[i].path, target));
    if (!synced_before) return "the temporary's data was not synced before the move onto the target";
    for (std::size_t i = replaced + 1; i < steps.size(); ++i)
        if (steps[i].step == FileStep::SyncFolder && steps[i].path == target.parent_path()) return {};
    return "the folder was not synced after the move";
}

TEST(DurableWrite, DataIsSyncedBeforeTheMoveAndTheFolderAfterIt) {
    const fs::path folder = fresh_folder();
    struct Case {
        const char* what;
        fs::path target;
        bool exists_before;
    };
    const Case cases[] = {
        {"a new file", folder / "saves.ini", false},
        {"a file replaced, its copy kept", folder / "settings.ini", true},
        {"a file in a folder made for it", folder / "deeper" / "replay-timer.lkr", false},
    };
    for (const Case& c : cases) {
        if (c.exists_before) {
            ASSERT_TRUE(write_file_atomic(c.target, "old\n"));
        }
        StepLog log;
        std::string error;
        ASSERT_TRUE(write_file_atomic(c.target, "new contents\n", &error)) << c.what << ": " << error;
        EXPECT_EQ(order_problem(log.steps, c.target), "") << c.what;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(DurableWrite, ACopyPutAsideIsSyncedWithItsFolder) {
    const fs::path folder = fresh_folder();
    StepLog log;
    const auto copy = copy_file_aside(folder / "saves.ini", "what the player had\n", "unreadable");
    ASSERT_TRUE(copy);
    ASSERT_EQ(log.steps.size(), 2u);
    EXPECT_EQ(log.steps[0].step, FileStep::SyncData);
    EXPECT_EQ(log.steps[0].path, *copy);
    EXPECT_EQ(log.steps[1].step, FileStep::SyncFolder);
    EXPECT_EQ(log.steps[1].path, folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace engine
