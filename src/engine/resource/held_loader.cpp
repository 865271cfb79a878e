#include "engine/resource/held_loader.hpp"

#include <limits>
#include <utility>

namespace engine {

HeldLoader::HeldLoader(const ResourceRegistry& registry, std::function<bool()> released)
    : loader_(registry, 0), released_(std::move(released)) {}

void HeldLoader::request(std::string_view path) {
    loader_.request(path);
}

ResourceStatus HeldLoader::status(std::string_view path) const {
    const ResourceStatus real = loader_.status(path);
    if (held() && (real == ResourceStatus::Loaded || real == ResourceStatus::Failed)) return ResourceStatus::InProgress;
    return real;
}

double HeldLoader::progress(std::string_view path) const {
    // Held back, a finished load shows as nearly done rather than done.
    const double real = loader_.progress(path);
    return held() && loader_.status(path) != ResourceStatus::InProgress ? real * 0.99 : real;
}

TemplatePtr HeldLoader::fetch(std::string_view path) const {
    return held() ? nullptr : loader_.fetch(path);
}

void HeldLoader::poll() {
    // One load a poll while held spreads the work; once released, whatever is left at once.
    loader_.pump(held() ? 0.0 : std::numeric_limits<double>::infinity());
}

}  // namespace engine
