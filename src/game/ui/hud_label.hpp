// HudLabel: a number of the in-run HUD, plain text in gold or the theme's colour, that can bump: it turns and grows
// about a pivot and settles back, so a change catches the eye without moving the layout. With reduced motion it stays
// upright at its size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/ui/label.hpp"

namespace game {

class HudLabel : public engine::Label {
public:
    static constexpr double BUMP_SCALE = 1.2;
    static constexpr double BUMP_SECONDS = 0.3;

    explicit HudLabel(std::string name);

    // Shows `text` as it stands, gold or not: a number set every frame is neither built with
    // markup nor parsed.
    void show(std::string_view text, bool gold);
    bool gold() const { return gold_; }

    // Where the label stands; the bump turns and scales it about the pivot, relative to it.
    void place(engine::Vec2 at);
    engine::Vec2 pivot() const { return pivot_; }
    double rotation_degrees() const { return rotation_degrees_; }
    double bump_scale() const { return scale_; }

    // Stops a running bump, starts at `start_degrees` and `start_scale` about `pivot`, then
    // settles to upright and 1.0 over BUMP_SECONDS with a bounce.
    void bump(engine::Vec2 pivot, double start_degrees, double start_scale = BUMP_SCALE);
    const std::shared_ptr<engine::Tween>& bump_tween() const { return bump_; }

private:
    void set_bump(double degrees, double scale);
    void apply();

    engine::Vec2 at_{};
    engine::Vec2 pivot_{};
    double rotation_degrees_ = 0.0;
    double scale_ = 1.0;
    bool gold_ = false;
    std::shared_ptr<engine::Tween> bump_;
};

}  // namespace game
