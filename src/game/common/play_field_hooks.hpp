// What the actors and widgets inside the play field ask of it, without knowing the play field.
#pragma once

namespace game {

class PlayFieldHooks {
public:
    virtual ~PlayFieldHooks() = default;
    // The play field's needsToTilt: the blinking hints of the lane widgets may start.
    virtual bool allows_hints() const = 0;
    // Enemies turn back, lane widgets go, the clock stops (the avatar's death calls it).
    virtual void mirror_enemies() = 0;
};

}  // namespace game
