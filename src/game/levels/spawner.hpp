// Spawner: puts the enemies of a run on the field. The spawn stage of the frame loop accumulates
// game time and, each time the interval of the current mode has passed, sends an enemy to the next
// lane of the current pattern; the two kinds alternate pattern by pattern. It also keeps the
// pattern pool of the run and the history that the next choice avoids.
#pragma once

#include <map>
#include <vector>

#include "engine/core/anchor.hpp"
#include "engine/scene2d/node2d.hpp"
#include "game/common/lanes.hpp"

namespace game {

class ResourceCache;
class RunClock;
class TutorialSlot;
class Global;
struct Services;

class Spawner {
public:
    // The lanes' spawn points are read at every spawn, so an arena's new points count.
    Spawner(Services& services, Global& global, ResourceCache& templates, const PerLane<engine::Vec2>& spawn_points,
            TutorialSlot& tutorials)
        : services_(services),
          global_(global),
          templates_(templates),
          spawn_points_(spawn_points),
          tutorials_(tutorials) {}

    // Where the enemies go: `enemies` inside `field` (whose coordinates the spawn points are in),
    // spawned only while `clock` counts, walking at the point where `avatar` stands (none: the origin).
    void set_field(engine::Node2D& field, engine::Node2D& enemies, const RunClock& clock,
                   const engine::Handle<engine::Node2D>& avatar) {
        field_ = &field;
        enemies_ = &enemies;
        clock_ = &clock;
        avatar_ = &avatar;
    }

    // Accumulates the frame's time and spawns (or runs a tutorial tick) when the interval passed.
    void _spawn_stage(double delta);
    void spawn_next_enemy();
    // An empty or used-up pattern gives way to a new one, and the other enemy kind comes.
    void renew_used_up_pattern();
    // One enemy of the current kind at the spawn point of the pattern's next lane, walking at
    // `speed` toward the avatar; without `with_lane_key` it carries no lane key.
    void spawn_at_next_lane(double speed, bool with_lane_key);

    // Rebuilds the pool of layout 3 from the base patterns and the unlocked extra ones.
    void set_all_patterns();
    // The next pattern into current_pattern, from pattern_index 0; recorded in the history.
    void generate_new_pattern();
    Pattern mirror_pattern(const Pattern& pattern) const;
    // The next request makes a new choice (restart, respawn, leaving a paused run).
    void clear_current_pattern() { current_pattern_.clear(); }
    // Only the start-up of the play field forgets the patterns handed out before.
    void clear_pattern_history() { patternHistory_.clear(); }

    double spawn_timer() const { return spawn_timer_; }
    int current_enemy_type() const { return current_enemy_type_; }
    const Pattern& current_pattern() const { return current_pattern_; }
    int pattern_index() const { return pattern_index_; }
    const std::map<int, std::vector<Pattern>>& totalPatterns() const { return totalPatterns_; }
    const std::vector<Pattern>& patternHistory() const { return patternHistory_; }

private:
    Services& services_;
    Global& global_;
    ResourceCache& templates_;
    const PerLane<engine::Vec2>& spawn_points_;
    TutorialSlot& tutorials_;
    engine::Handle<engine::Node2D> field_;
    engine::Handle<engine::Node2D> enemies_;
    const RunClock* clock_ = nullptr;
    const engine::Handle<engine::Node2D>* avatar_ = nullptr;
    std::map<int, std::vector<Pattern>> totalPatterns_{{1, {}}, {2, {}}, {3, {}}};
    std::vector<Pattern> patternHistory_;
    // Index into scene_paths::ENEMIES; nothing resets it, so the alternation runs on across runs.
    int current_enemy_type_ = 0;
    double spawn_timer_ = 0.0;
    Pattern current_pattern_;
    int pattern_index_ = 0;
};

}  // namespace game
