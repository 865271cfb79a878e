// KeyLabel: the desktop lane widget, a label showing the key bound to its action. It stays
// invisible unless a hint makes it blink.
#pragma once

#include <string>

#include "engine/ui/label.hpp"
#include "game/ui/lane_widget.hpp"

namespace game {

class KeyLabel : public engine::Label, public LaneWidget {
public:
    static constexpr double SIDE = 100.0;

    // Centred text, 100 by 100 at least, the "KeyLabel" look, fully transparent.
    explicit KeyLabel(std::string name = "KeyLabel", std::string text = {});

    void tilt() override;
    void stop_tilt() override;
};

}  // namespace game
