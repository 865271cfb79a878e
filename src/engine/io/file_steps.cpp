/*
 * Keeps one process-wide observer behind a mutex and passes each reported step to it.
 */
#include "engine/io/file_steps.hpp"

#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Listener {
    std::mutex mutex;
    FileStepObserver observer;
};

Listener& listener() {
    static Listener one;
    return one;
}

}  // namespace

void set_file_step_observer(FileStepObserver observer) {
    Listener& l = listener();
    std::lock_guard lock(l.mutex);
    l.observer = std::move(observer);
}

void report_file_step(FileStep step, const std::filesystem::path& path) {
    Listener& l = listener();
    // Held during the call, so an observer must not report a step or replace itself from inside.
    std::lock_guard lock(l.mutex);
    if (l.observer) l.observer(step, path);
}

}  // namespace engine
