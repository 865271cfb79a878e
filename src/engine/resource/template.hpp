// Template: a loaded resource that builds a fresh node subtree on every instantiate(). Heavy data
// a template needs (textures, sounds) is loaded once, when the template is loaded, and shared.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.hpp"

namespace engine {

class Template {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    Template(std::string path, Factory factory) : path_(std::move(path)), factory_(std::move(factory)) {}

    const std::string& path() const { return path_; }
    std::unique_ptr<Node> instantiate() const { return factory_ ? factory_() : nullptr; }
    // Instantiates and casts; null when the template builds another type.
    template <class T>
    std::unique_ptr<T> instantiate_as() const {
        std::unique_ptr<Node> node = instantiate();
        if (auto* typed = dynamic_cast<T*>(node.get())) {
            node.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

private:
    std::string path_;
    Factory factory_;
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine
