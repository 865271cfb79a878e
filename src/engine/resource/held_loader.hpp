// HeldLoader: loads templates on the calling thread, one a poll, but every load reads as still in
// progress until `released()` says true; from then on the rest load at once and every status is
// the real one. A screen fed by it finishes its loads in a frame chosen by its owner (a replay's
// splash screen in the frame the recorded session's loads finished), however fast this machine is.
#pragma once

#include <functional>
#include <string_view>

#include "engine/resource/background_loader.hpp"

namespace engine {

class HeldLoader final : public TemplateLoader {
public:
    HeldLoader(const ResourceRegistry& registry, std::function<bool()> released);

    void request(std::string_view path) override;
    ResourceStatus status(std::string_view path) const override;
    double progress(std::string_view path) const override;
    TemplatePtr fetch(std::string_view path) const override;
    void poll() override;

private:
    bool held() const { return !released_ || !released_(); }

    BackgroundLoader loader_;
    std::function<bool()> released_;
};

}  // namespace engine
