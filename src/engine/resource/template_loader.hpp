// TemplateLoader: what a screen that loads templates in the background polls once per frame. The
// background loader is the real one; tests stand in loaders that finish when they are told to.
#pragma once

#include <string_view>

#include "engine/resource/template.hpp"

namespace engine {

enum class ResourceStatus { NotRequested, InProgress, Loaded, Failed };

class TemplateLoader {
public:
    virtual ~TemplateLoader() = default;
    // Returns at once; asking again for a path already requested does nothing.
    virtual void request(std::string_view path) = 0;
    virtual ResourceStatus status(std::string_view path) const = 0;
    // 0 to 1 while in progress; 1 once loaded; 0 otherwise.
    virtual double progress(std::string_view path) const = 0;
    // The loaded template, or null when it is not (yet) loaded.
    virtual TemplatePtr fetch(std::string_view path) const = 0;
    // Once per frame on the main thread: a loader without threads does its work here.
    virtual void poll() {}
};

}  // namespace engine
