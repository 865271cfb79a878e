// What an enemy offers the survival ramp: taking a new walking speed while already on the field.
#pragma once

namespace game {

class SpeedFollower {
public:
    virtual ~SpeedFollower() = default;
    // Pixels per second, a whole number.
    virtual void set_speed(double speed) = 0;
};

}  // namespace game
