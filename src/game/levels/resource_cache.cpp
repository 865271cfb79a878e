/*
 * Turns a resource path into a fresh node, looking in the preloaded templates, then in its own
 * cache, then in the registry.
 */
#include "game/levels/resource_cache.hpp"

#include "engine/base/console.hpp"

namespace game {

void ResourceCache::set_preloaded_resources(TemplateMap resources) {
    preloaded_resources_ = std::move(resources);
    engine::print("World: Recibidos ", preloaded_resources_.size(), " recursos precargados");
}

std::unique_ptr<engine::Node> ResourceCache::load_resource(std::string_view path) {
    // A preloaded entry that holds a null template counts as absent and falls through to the
    // registry.
    if (auto pre = preloaded_resources_.find(path); pre != preloaded_resources_.end() && pre->second)
        return pre->second->instantiate();
    auto cached = resource_cache_.find(path);
    if (cached == resource_cache_.end()) {
        engine::TemplatePtr loaded = registry_.load(path);
        if (!loaded) {
            engine::print("World: no se pudo cargar ", path);
            // The failure is not stored, so the next request for this path tries the registry
            // again.
            return nullptr;
        }
        cached = resource_cache_.emplace(std::string(path), std::move(loaded)).first;
    }
    return cached->second->instantiate();
}

}  // namespace game
