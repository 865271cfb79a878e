// MissionCompletedBanner: "mission complete" across the top of a screen, with the mission it
// was below; it fades in, holds, slides down and fades out, and frees itself when its own timer
// runs out.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_tree_timer.hpp"
#include "engine/ui/rich_text_label.hpp"

namespace game {

class MissionCompletedBanner : public engine::RichTextLabel {
public:
    static constexpr std::string_view SCENE = "scenes/ui/mission_completed_popup";
    static constexpr double FADE_IN_SECONDS = 0.2;
    static constexpr double HOLD_SECONDS = 2.0;
    static constexpr double SLIDE = 70.0;
    static constexpr double SLIDE_SECONDS = 0.1;
    static constexpr double FADE_OUT_SECONDS = 3.0;
    static constexpr double CLOSE_SECONDS = 0.1;
    // Longer than the whole show, so the timer only tidies up.
    static constexpr double LIFETIME_SECONDS = 6.0;

    // `mission`: the text key of the mission completed, named under the heading (none: empty).
    explicit MissionCompletedBanner(std::string name = "MissionCompleted", std::string mission = {});

    void ready() override;
    void close();
    void _on_timer_timeout() { close(); }

private:
    std::shared_ptr<engine::SceneTreeTimer> timer_;
    std::string mission_;
};

}  // namespace game
