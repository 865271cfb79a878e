// ShotJudge: judges at most one lane press a frame against the current target, the oldest enemy
// not answered yet, and says what it found: a hit (the target is answered) or a miss; and a press of
// the power-up key while the avatar is charged. It keeps the
// run's judged presses, hits and accuracy; what a hit or a miss leads to is its listeners' affair.
// It knows only the lane keys, the lanes' spawn points and the container the enemies walk in.
#pragma once

#include "engine/base/math.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "game/common/lanes.hpp"

namespace engine {
class InputState;
}  // namespace engine

namespace game {

class Enemy;

class ShotJudge {
public:
    // Both are read at every judgement, so later changes to them count; of the lane keys, the first
    // pressed in a frame is judged.
    ShotJudge(const LaneKeys& keys, const PerLane<engine::Vec2>& spawn_points)
        : keys_(keys), spawn_points_(spawn_points) {}

    // The container whose children tagged "targets" are the enemies still to answer, in age order.
    void set_enemies(engine::Node& container) { enemies_ = &container; }

    // Judges at most one lane press of this frame against the current target.
    void _process_input(const engine::InputState& input);
    // The power-up key pressed this frame while `charged`: power_up.
    void _process_power_up(const engine::InputState& input, bool charged);
    // The oldest enemy not answered yet: the first child of Enemies still tagged "targets".
    Enemy* find_closest_enemy() const;

    int shots() const { return shots_; }
    int hits() const { return hits_; }
    double accuracy() const { return accuracy_; }
    // A new run, a restart or leaving a paused run: nothing judged yet.
    void reset_counts() {
        shots_ = 0;
        hits_ = 0;
    }

    // A judged press hit `target` (already untagged), with the run's accuracy after it.
    engine::Signal<Enemy&, double> hit;
    // A judged press missed, with the lane key pressed and the run's accuracy after it.
    engine::Signal<const std::string&, double> missed;
    engine::Signal<> power_up;

private:
    const LaneKeys& keys_;
    const PerLane<engine::Vec2>& spawn_points_;
    engine::Handle<engine::Node> enemies_;
    int shots_ = 0;
    int hits_ = 0;
    double accuracy_ = 0.0;
};

}  // namespace game
