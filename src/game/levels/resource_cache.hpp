// ResourceCache: the play field's templates by resource path. The splash screen's preloaded set
// answers first, then the templates it loaded itself on first use; every request is a new instance.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/resource/resource_registry.hpp"
#include "engine/resource/template.hpp"

namespace game {

class ResourceCache {
public:
    using TemplateMap = std::map<std::string, engine::TemplatePtr, std::less<>>;

    explicit ResourceCache(const engine::ResourceRegistry& registry) : registry_(registry) {}

    void set_preloaded_resources(TemplateMap resources);
    // A new instance of the template at `path`, or null when it cannot be loaded.
    std::unique_ptr<engine::Node> load_resource(std::string_view path);
    template <class T>
    std::unique_ptr<T> load_resource_as(std::string_view path) {
        std::unique_ptr<engine::Node> node = load_resource(path);
        if (auto* typed = dynamic_cast<T*>(node.get())) {
            node.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    const TemplateMap& preloaded_resources() const { return preloaded_resources_; }
    // The templates loaded here, not handed over.
    const TemplateMap& _resource_cache() const { return resource_cache_; }

private:
    const engine::ResourceRegistry& registry_;
    TemplateMap preloaded_resources_;
    TemplateMap resource_cache_;
};

}  // namespace game
