/*
 * Holds two process-wide pieces of state: the optional gate that run_commit passes work to, and
 * the list of observers that notify_outside_change calls in the order they were added. Neither is
 * locked, so calls have to stay on one thread.
 */
#include "engine/io/commit_gate.hpp"

#include <utility>
#include <vector>

namespace engine {

namespace {

CommitGate& gate() {
    static CommitGate held;
    return held;
}

struct ChangeObservers {
    std::vector<std::pair<uint64_t, OutsideChangeObserver>> list;
    uint64_t last_id = 0;
};

ChangeObservers& change_observers() {
    static ChangeObservers all;
    return all;
}

}  // namespace

bool run_commit(Commit commit) {
    if (!gate()) {
        commit();
        return true;
    }
    gate()(std::move(commit));
    return false;
}

void set_commit_gate(CommitGate next) {
    gate() = std::move(next);
}

void notify_outside_change(const std::filesystem::path& path) {
    // An observer may add or remove observers: call a copy.
    const auto observers = change_observers().list;
    for (const auto& entry : observers) entry.second(path);
}

// Ids start at 1 and aren't reused after a removal, so an old id can't remove a newer observer.
uint64_t add_outside_change_observer(OutsideChangeObserver observer) {
    ChangeObservers& all = change_observers();
    all.list.emplace_back(++all.last_id, std::move(observer));
    return all.last_id;
}

void remove_outside_change_observer(uint64_t id) {
    std::erase_if(change_observers().list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
