// AreaSystem: finds overlapping Area2D pairs on each fixed step and reports the changes. One per
// tree, via tree.system<AreaSystem>(); areas join it on entering the tree and leave on exit.
//
// Broad phase: sort and sweep. Each step the areas' world bounds are sorted along the axis on
// which their centres are most spread out and swept with a list of open intervals; only pairs
// whose bounds also meet on the other axis, and where at least one side can detect the other,
// reach the exact shape tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/shape.hpp"

namespace engine {

class Area2D;

class AreaSystem : public TreeSystem {
public:
    // What the last step did, to see the broad phase at work.
    struct StepStats {
        std::size_t areas = 0;          // taking part in the step
        std::size_t exact_tests = 0;    // area pairs that reached the exact shape tests
        std::size_t overlaps = 0;       // directed pairs overlapping after the step
    };

    AreaSystem() = default;
    ~AreaSystem() override;
    AreaSystem(const AreaSystem&) = delete;
    AreaSystem& operator=(const AreaSystem&) = delete;

    void physics_step(SceneTree& tree, double delta) override;

    std::size_t area_count() const { return slots_.size() - free_.size(); }
    const StepStats& last_step_stats() const { return stats_; }

private:
    friend class Area2D;

    struct Slot {
        Area2D* area = nullptr;
        uint32_t generation = 0;
        // Filled by each step:
        bool active = false;  // can process; a paused area's overlaps are kept as they are
        uint32_t first_shape = 0;
        uint32_t shape_count = 0;
        Vec2 min{};
        Vec2 max{};
    };
    // One side's change of overlap; the generations tell whether both areas are still the ones
    // the step saw when it is delivered.
    struct Change {
        uint32_t observer = 0;
        uint32_t other = 0;
        uint32_t observer_generation = 0;
        uint32_t other_generation = 0;
    };

    void add(Area2D& area);
    // Drops the area and its overlaps; with `notify`, areas that saw it get area_exited.
    void remove(Area2D& area, bool notify);
    std::vector<Area2D*> overlapping(const Area2D& area) const;
    bool has_overlaps(const Area2D& area) const;
    bool overlaps(const Area2D& observer, const Area2D& other) const;

    void place_areas();
    void sweep();
    bool areas_overlap(const Slot& a, const Slot& b) const;
    void diff();
    void deliver_exit(const Change& change);
    void deliver_enter(const Change& change);
    bool alive(uint32_t slot, uint32_t generation) const {
        return slot < slots_.size() && slots_[slot].area && slots_[slot].generation == generation;
    }
    Change change_for(uint64_t key) const;

    static uint64_t key(uint32_t observer, uint32_t other) { return (uint64_t{observer} << 32) | other; }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    // Directed pairs (observer, other) that have been reported entering, sorted.
    std::vector<uint64_t> current_;

    // Per-step buffers, kept between steps so a step does not allocate.
    std::vector<PlacedShape> placed_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> open_;
    std::vector<uint64_t> next_;
    std::vector<Change> exits_;
    std::vector<Change> enters_;

    bool delivering_ = false;
    StepStats stats_{};
};

}  // namespace engine
