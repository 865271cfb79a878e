// AppliedNotice: the short text that rises and fades to confirm stored settings or to refuse an
// action. Its creator sets textToUse (a text key) before adding it to a screen; it frees itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_tree_timer.hpp"
#include "engine/ui/label.hpp"

namespace game {

class AppliedNotice : public engine::Label {
public:
    static constexpr std::string_view SCENE = "scenes/ui/applied";
    static constexpr double RISE = 50.0;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.5;
    // Its own timer ends it even if the animation were held up.
    static constexpr double LIFETIME_SECONDS = 1.0;

    explicit AppliedNotice(std::string name = "Applied");

    std::string textToUse;

    void ready() override;

private:
    std::shared_ptr<engine::SceneTreeTimer> timer_;
};

}  // namespace game
