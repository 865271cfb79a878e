/*
 * Keeps a mutex-guarded map from path to loader and runs a loader on the thread that asks for it.
 * A factory is wrapped as a loader, so both kinds take the same route through load().
 */
#include "engine/resource/resource_registry.hpp"

namespace engine {

namespace {

struct NoProgress final : LoadProgress {
    void set_progress(double) override {}
};

}  // namespace

void ResourceRegistry::register_loader(std::string path, Loader loader) {
    std::lock_guard lock(mutex_);
    loaders_[std::move(path)] = std::move(loader);
}

void ResourceRegistry::register_factory(std::string path, Template::Factory factory) {
    register_loader(path, [path, factory = std::move(factory)](LoadProgress&) {
        return std::make_shared<const Template>(path, factory);
    });
}

bool ResourceRegistry::has(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return loaders_.find(path) != loaders_.end();
}

std::vector<std::string> ResourceRegistry::paths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [p, _] : loaders_) out.push_back(p);
    return out;
}

TemplatePtr ResourceRegistry::load(std::string_view path) const {
    NoProgress none;
    return load(path, none);
}

TemplatePtr ResourceRegistry::load(std::string_view path, LoadProgress& progress) const {
    Loader loader;
    {
        std::lock_guard lock(mutex_);
        auto it = loaders_.find(path);
        if (it == loaders_.end()) return nullptr;
        loader = it->second;
        // Counted before the loader runs, so a load that ends in null counts too; an unknown path
        // does not.
        ++load_counts_[std::string(path)];
    }
    // The lock is released by now: a slow loader holds up no other caller, and a loader may call
    // the registry itself, which would otherwise lock the mutex twice.
    return loader(progress);
}

int ResourceRegistry::load_count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = load_counts_.find(path);
    return it == load_counts_.end() ? 0 : it->second;
}

}  // namespace engine
