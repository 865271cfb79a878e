/*
 * Each requested path gets one entry, which passes through a first-in, first-out queue to
 * whichever thread runs the load. Entries are not removed, so a finished or failed path is not
 * loaded again. One mutex guards the map, the queue and each entry's status and result, but it is
 * released during a load so that queries need not wait for it. Workers and pump() share the same
 * load step, and pump() returns at once when there are workers.
 */
#include "engine/resource/background_loader.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include "engine/base/console.hpp"

namespace engine {

struct BackgroundLoader::Entry final : LoadProgress {
    std::string path;
    // Atomic because the load reports progress without taking the mutex, while progress() may read
    // from another thread.
    std::atomic<double> fraction{0.0};
    ResourceStatus status = ResourceStatus::InProgress;  // guarded by the loader's mutex
    TemplatePtr result;                          // guarded by the loader's mutex

    void set_progress(double f) override { fraction.store(std::clamp(f, 0.0, 1.0)); }
};

BackgroundLoader::BackgroundLoader(const ResourceRegistry& registry, unsigned threads) : registry_(registry) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { worker(); });
}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker cannot test the wait condition, miss the notify and
        // sleep for good. Loads still queued are dropped; join() waits for those running.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

unsigned BackgroundLoader::default_thread_count() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown, which gives 2 threads; 16
    // gives 4.
    return std::clamp(hw == 0 ? 2u : hw, 1u, 4u);
#endif
}

void BackgroundLoader::request(std::string_view path) {
    {
        std::lock_guard lock(mutex_);
        if (entries_.find(path) != entries_.end()) return;
        auto entry = std::make_shared<Entry>();
        entry->path = std::string(path);
        // A path the registry lacks fails here and is never queued.
        if (!registry_.has(path)) entry->status = ResourceStatus::Failed;
        entries_.emplace(entry->path, entry);
        if (entry->status == ResourceStatus::InProgress) queue_.push_back(entry);
    }
    wake_.notify_one();
}

ResourceStatus BackgroundLoader::status(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    return it == entries_.end() ? ResourceStatus::NotRequested : it->second->status;
}

double BackgroundLoader::progress(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return 0.0;
    // Status outranks the reported fraction: a load that reported nothing still ends at 1, and one
    // that failed at 0.8 drops to 0.
    if (it->second->status == ResourceStatus::Loaded) return 1.0;
    if (it->second->status == ResourceStatus::Failed) return 0.0;
    return it->second->fraction.load();
}

TemplatePtr BackgroundLoader::fetch(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : it->second->result;
}

// A loader that throws fails its own path only; the worker thread carries on with the others.
void BackgroundLoader::run(const std::shared_ptr<Entry>& entry) {
    TemplatePtr loaded;
    try {
        loaded = registry_.load(entry->path, *entry);
    } catch (const std::exception& e) {
        report_error("Resources: could not load ", entry->path, " (", e.what(), ")");
    } catch (...) {
        report_error("Resources: could not load ", entry->path);
    }
    // Result and status change under one lock, so whoever sees Loaded can fetch the template.
    std::lock_guard lock(mutex_);
    entry->result = loaded;
    entry->status = loaded ? ResourceStatus::Loaded : ResourceStatus::Failed;
}

void BackgroundLoader::worker() {
    for (;;) {
        std::shared_ptr<Entry> entry;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            entry = queue_.front();
            queue_.pop_front();
        }
        run(entry);
    }
}

void BackgroundLoader::pump(double budget_seconds) {
    if (!workers_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            entry = queue_.front();
            queue_.pop_front();
        }
        run(entry);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        // Checked only after a load, so one may overrun the budget: with 4 ms and loads of 3 ms,
        // two run.
        if (spent.count() >= budget_seconds) return;
    }
}

}  // namespace engine
