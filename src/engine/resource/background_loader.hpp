// BackgroundLoader: loads templates off the main thread. Each request returns at once; the main
// thread asks a status and a progress per path, once per frame, and fetches finished templates.
// Without threads (the browser build) call pump() every frame to run the loads in slices. A load
// that returns nothing or throws leaves its path Failed (a throw also says so on the console).
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/resource/resource_registry.hpp"
#include "engine/resource/template_loader.hpp"

namespace engine {

class BackgroundLoader final : public TemplateLoader {
public:
    // threads == 0 runs every load from pump() on the calling thread.
    explicit BackgroundLoader(const ResourceRegistry& registry, unsigned threads = default_thread_count());
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    void request(std::string_view path) override;
    ResourceStatus status(std::string_view path) const override;
    double progress(std::string_view path) const override;
    TemplatePtr fetch(std::string_view path) const override;
    // pump() with the frame budget.
    void poll() override { pump(frame_budget_); }
    // Seconds of loading poll() may spend; 0 runs exactly one load a frame, the same on every
    // machine (reproducible runs).
    void set_frame_budget(double seconds) { frame_budget_ = seconds; }

    // Runs queued loads on this thread for up to `budget_seconds` (at least one load when any is queued).
    void pump(double budget_seconds = 0.004);

    static unsigned default_thread_count();

private:
    struct Entry;
    void worker();
    void run(const std::shared_ptr<Entry>& entry);

    const ResourceRegistry& registry_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> entries_;
    std::deque<std::shared_ptr<Entry>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    double frame_budget_ = 0.004;
};

}  // namespace engine
