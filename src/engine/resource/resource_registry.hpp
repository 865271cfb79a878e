// ResourceRegistry: the table of resource paths ("scenes/actors/enemies/slime") and the loaders
// that turn a path into a Template. A load builds a new Template every time: caching is the
// caller's choice (the play field keeps its own cache). Loaders may run on loader threads, so
// they must not touch the scene tree.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/template.hpp"

namespace engine {

// Lets a loader report how far it is (0 to 1) while it runs.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void set_progress(double fraction) = 0;
};

class ResourceRegistry {
public:
    using Loader = std::function<TemplatePtr(LoadProgress&)>;

    void register_loader(std::string path, Loader loader);
    // Shorthand for templates that need no heavy loading.
    void register_factory(std::string path, Template::Factory factory);

    bool has(std::string_view path) const;
    std::vector<std::string> paths() const;

    // Loads at once on the calling thread. Null for an unknown path or a failed load.
    TemplatePtr load(std::string_view path) const;
    TemplatePtr load(std::string_view path, LoadProgress& progress) const;

    // How many loads of `path` ran (tests use it to see what a cache saved).
    int load_count(std::string_view path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Loader, std::less<>> loaders_;
    mutable std::map<std::string, int, std::less<>> load_counts_;
};

}  // namespace engine
