// The steps that make a write survive a power cut, heard in the order they happen: a file's
// data reached the disk, a name was moved onto another, a folder's entries reached the disk.
// Kills cannot tell a missing step (the system keeps what a killed process wrote), so tests
// listen here to check the order of every durable write.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

enum class FileStep {
    SyncData,    // the file's contents are on the disk (path: the file)
    Replace,     // a file was moved onto the path, replacing what was there (path: the target)
    SyncFolder,  // the folder's names are on the disk (path: the folder)
};

using FileStepObserver = std::function<void(FileStep, const std::filesystem::path&)>;

// One observer at a time, on any thread; an empty one stops listening.
void set_file_step_observer(FileStepObserver observer);

// Said by the file layer after each step succeeded.
void report_file_step(FileStep step, const std::filesystem::path& path);

}  // namespace engine
