// SpeedUpNotice: the badge shown large at the centre of the screen when survival speeds up. It
// pops in, holds for a moment so it can be read, then rises and fades out in parallel and frees
// itself. With reduced motion it neither pops nor rises: it shows, holds and fades.
#pragma once

#include <string>

#include "engine/scene2d/sprite2d.hpp"

namespace game {

class SpeedUpNotice : public engine::Sprite2D {
public:
    static constexpr double POP_SHARE = 0.6;
    static constexpr double POP_SECONDS = 0.15;
    static constexpr double HOLD_SECONDS = 0.7;
    static constexpr double RISE = 50.0;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.5;

    explicit SpeedUpNotice(std::string name = "PopUp");

    void ready() override;
};

}  // namespace game
