// What the menu layer asks of the play field to start, pause and leave runs, without knowing
// the play field.
#pragma once

#include <string>
#include <string_view>

namespace game {

class RunControl {
public:
    virtual ~RunControl() = default;
    // The run clock is shown and counting: from the end of the countdown to the avatar's death.
    virtual bool run_clock_running() const = 0;
    virtual bool is_zooming() const = 0;
    virtual bool is_paused() const = 0;
    virtual void set_paused(bool paused) = 0;
    virtual void start_run(std::string_view mode) = 0;
    // The current animation of the run's avatar ("" without one).
    virtual std::string avatar_animation() const = 0;
};

}  // namespace game
