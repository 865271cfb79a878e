// AreaSystem: finds overlapping Area2D pairs on each fixed step and reports the changes. One per
// tree, via tree.system<AreaSystem>(); areas join it on entering the tree and leave on exit.
//
// Broad phase: sort and sweep. Each step the areas' world bounds are sorted along the axis on
// which their centres are most spread out and swept with a list of open intervals; only pairs
// whose bounds also meet on the other axis, and where at least one side can detect the other,
// reach the exact shape tests.
//
// Between steps the system keeps what seldom changes: each area's shapes as placed in the world
// (until its global transform or its shapes change), whether it can process (until the tree's
// structure changes), and the sweep order, which a step only has to touch up.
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
        // Can process; a paused area's overlaps are kept as they are. Worked out again when the
        // tree's structure changed.
        bool active = false;
        bool listed = false;  // has an entry in order_
        // Placed and in the sweep this step: active, seeking or showing a layer, with a shape.
        bool taking_part = false;
        // This step's detection: the mask while monitoring, the layer while monitorable (else 0),
        // so the sweep tells who sees whom without reading the areas.
        uint32_t seeks = 0;
        uint32_t shows = 0;
        // The enabled shapes that could be placed, and their bounds; kept while the global
        // transform version and the area's shape changes are the ones they were placed from.
        // The first inside the slot, so the common area of one shape is read without a second
        // block; then the rest, of which the first placed_count - 1 are this placement's.
        PlacedShape first_placed{};
        std::vector<PlacedShape> more_placed;
        uint32_t placed_count = 0;
        PlacedShape& placed(uint32_t i) { return i == 0 ? first_placed : more_placed[i - 1]; }
        const PlacedShape& placed(uint32_t i) const { return i == 0 ? first_placed : more_placed[i - 1]; }
        uint64_t placed_transform = 0;  // 0: nothing placed yet
        uint32_t placed_shapes = 0;
        Vec2 min{};
        Vec2 max{};
    };
    // An area taking part in the sweep, with its bounds along and across the sweep axis.
    struct Entry {
        double lo = 0.0;
        double hi = 0.0;
        double cross_lo = 0.0;
        double cross_hi = 0.0;
        uint32_t slot = 0;
        uint32_t seeks = 0;
        uint32_t shows = 0;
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
    // Grows the per-step buffers with the number of slots, so a step reaching a new peak of
    // overlaps without a new area does not allocate.
    void reserve_buffers();
    // Drops the area and its overlaps; with `notify`, areas that saw it get area_exited.
    void remove(Area2D& area, bool notify);
    std::vector<Area2D*> overlapping(const Area2D& area) const;
    bool has_overlaps(const Area2D& area) const;
    bool overlaps(const Area2D& observer, const Area2D& other) const;

    void place_areas(const SceneTree& tree);
    // Places the area's shapes under its global transform of version `transform`.
    static void place(Slot& slot, uint64_t transform);
    void sort_entries();
    void sweep();
    void sweep_by_kind();
    // An entry of the sweep meeting an open one whose bounds meet its own: tests the pair.
    void meet(const Entry& ea, const Entry& eb);
    static bool areas_overlap(const Slot& a, const Slot& b);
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

    // The tree's structure version the active flags were worked out for; 0: work them out.
    uint64_t checked_structure_ = 0;
    // The areas taking part, in sweep order as of the last step (by lo, then slot).
    std::vector<Entry> order_;
    std::size_t newcomers_ = 0;  // at the end of order_, listed by this step's place_areas
    std::vector<Entry> merged_;  // where sort_entries merges them in, kept for its room
    static constexpr std::size_t MERGE_FROM = 64;
    bool sorted_along_x_ = true;
    // Counted and summed in slot order by place_areas, to choose the sweep axis.
    std::size_t taking_part_ = 0;
    double sum_x_ = 0.0, sum_y_ = 0.0, sq_x_ = 0.0, sq_y_ = 0.0;

    // Areas that can see or be seen alike (the layers they look for and show) share a kind; the
    // sweep keeps an open list per kind and visits only the kinds an area can meet, so a crowd
    // of shots that never see each other is not walked by each shot. Past MAX_KINDS the rest
    // share a last kind that meets every kind.
    struct Kind {
        uint32_t seeks = 0;  // the mask while monitoring
        uint32_t shows = 0;  // the layer while monitorable
        bool meets_all = false;
    };
    static constexpr std::size_t MAX_KINDS = 8;
    // With fewer areas than this, telling kinds apart costs more than it saves: one open list.
    static constexpr std::size_t KINDS_FROM = 64;
    uint32_t kind_of(const Entry& entry);
    bool kinds_meet(uint32_t a, uint32_t b) const;

    // Per-step buffers, kept between steps so a step does not allocate.
    std::vector<Kind> kinds_;
    std::vector<uint8_t> meets_;               // kinds_ x kinds_
    std::vector<uint32_t> entry_kind_;         // per entry of order_
    std::vector<std::vector<uint32_t>> open_;  // per kind: indices into order_
    std::vector<uint64_t> next_;
    std::vector<Change> exits_;
    std::vector<Change> enters_;

    bool delivering_ = false;
    StepStats stats_{};
};

}  // namespace engine
