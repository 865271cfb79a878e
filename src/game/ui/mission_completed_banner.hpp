// MissionCompletedBanner: "mission complete" across a screen, with the mission it was below; it
// fades in, holds, slides down and fades out, and frees itself when its own timer runs out. It
// takes the tallest free band of the screen it is shown on, between the screen's own parts and
// what its creator keeps clear (the avatar), with room for the slide, so it never lies over the
// screen's texts or buttons; its letters shrink to fit that band, and the mission goes beside the
// heading where the band is too low for two lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    static constexpr int FONT_SIZE = 40;
    static constexpr int LEAST_FONT_SIZE = 18;
    // Room kept to the screen's parts and its edges.
    static constexpr double GAP = 10.0;

    // `mission`: the text key of the mission completed, named under the heading (none: empty).
    // `keep_clear`: rects of the parent's space the banner must not cover, beside the parent's
    // own visible parts.
    explicit MissionCompletedBanner(std::string name = "MissionCompleted", std::string mission = {},
                                    std::vector<engine::Rect2> keep_clear = {});

    void ready() override;
    void close();
    void _on_timer_timeout() { close(); }
    // Where the slide starts, in its parent; it ends SLIDE lower.
    double top() const { return top_; }

private:
    // Takes the tallest free band of `parent` and the largest letters that fit it.
    void place_in(const engine::Control& parent);

    std::shared_ptr<engine::SceneTreeTimer> timer_;
    std::string mission_;
    std::string heading_;
    std::string mission_text_;
    std::vector<engine::Rect2> keep_clear_;
    double top_ = 0.0;
};

}  // namespace game
