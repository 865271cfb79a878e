// KeyLabel: the desktop lane widget, a label showing the key bound to its action on a key cap.
// It stays invisible unless a hint makes it blink, between dim and full so the key can be read
// in every phase.
#pragma once

#include <string>

#include "engine/ui/label.hpp"
#include "game/ui/lane_widget.hpp"

namespace game {

class KeyLabel : public engine::Label, public LaneWidget {
public:
    static constexpr double SIDE = 100.0;
    // The cap's least side, and its room around a longer key name.
    static constexpr double CAP = 84.0;
    static constexpr double CAP_PADDING = 14.0;
    // The blink's low phase.
    static constexpr double DIM = 0.35;

    // Centred text, 100 by 100 at least, the "KeyLabel" look, fully transparent.
    explicit KeyLabel(std::string name = "KeyLabel", std::string text = {});

    void tilt() override;
    void stop_tilt() override;
    void draw(engine::Canvas& canvas) const override;
    // Where the cap is drawn, centred on the label.
    engine::Rect2 cap_rect() const;
};

}  // namespace game
