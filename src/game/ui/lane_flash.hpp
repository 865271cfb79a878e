// LaneFlash: a red band along the lane of a wrong press, from the avatar toward the lane's spawn
// point, that lights up and fades in a moment and then frees itself. It never moves, so it
// looks the same with reduced motion, only softer.
#pragma once

#include <string>

#include "engine/scene2d/node2d.hpp"

namespace game {

class LaneFlash : public engine::Node2D {
public:
    static constexpr double WIDTH = 90.0;
    // The band starts outside the avatar's body and fades toward the spawn point in steps.
    static constexpr double START = 90.0;
    static constexpr int STEPS = 10;
    static constexpr double PEAK = 0.55;
    static constexpr double REDUCED_PEAK = 0.35;
    static constexpr double SECONDS = 0.35;

    // From the avatar at `from` to the spawn point at `to`, in the coordinates of its parent.
    LaneFlash(engine::Vec2 from, engine::Vec2 to, std::string name = "LaneFlash");

    double length() const { return length_; }

    void ready() override;
    void draw(engine::Canvas& canvas) const override;

private:
    double length_ = 0.0;
};

}  // namespace game
