// CommitGate: when a store's commit (read the file again, merge, write) runs, and how a store
// hears that another program changed its file. Commits run at once unless the platform sets a
// gate: the browser shares its data folder with the site's other tabs only through an
// asynchronous copy, so it holds commits until what the other tabs stored is in the folder, then
// runs them under its own lock. Both run on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace engine {

using Commit = std::function<void()>;
using CommitGate = std::function<void(Commit)>;
using OutsideChangeObserver = std::function<void(const std::filesystem::path&)>;

// Runs `commit` at once (true) or hands it to the gate (false).
bool run_commit(Commit commit);
// An empty gate runs commits at once again.
void set_commit_gate(CommitGate gate);

// Called by the platform when another program changed `path`, while no one else may write it.
void notify_outside_change(const std::filesystem::path& path);
// Returns an id for remove_outside_change_observer.
uint64_t add_outside_change_observer(OutsideChangeObserver observer);
void remove_outside_change_observer(uint64_t id);

}  // namespace engine
