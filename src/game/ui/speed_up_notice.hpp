// SpeedUpNotice: the image shown beside the run clock when survival speeds up. It rises and fades
// out in parallel from the moment it enters the play field, then frees itself.
#pragma once

#include <string>

#include "engine/scene2d/sprite2d.hpp"

namespace game {

class SpeedUpNotice : public engine::Sprite2D {
public:
    static constexpr double RISE = 50.0;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.5;

    explicit SpeedUpNotice(std::string name = "PopUp");

    void ready() override;
};

}  // namespace game
