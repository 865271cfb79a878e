// Area2D: a region of the world that reports other areas entering and leaving it. Overlaps are
// found by the tree's AreaSystem on each fixed step; A detects B when A is monitoring, B is
// monitorable, and A's mask shares a bit with B's layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/shape.hpp"

namespace engine {

class AreaSystem;

class Area2D : public Node2D {
public:
    explicit Area2D(std::string name = "Area2D");
    ~Area2D() override;

    // --- shapes, in this node's local space. Changes take effect on the next fixed step.
    std::size_t add_shape(Shape shape);
    // False when `index` is out of range.
    bool set_shape(std::size_t index, Shape shape);
    void clear_shapes();
    const std::vector<Shape>& shapes() const { return shapes_; }
    bool set_shape_disabled(std::size_t index, bool disabled);
    bool is_shape_disabled(std::size_t index) const { return index < disabled_.size() && disabled_[index] != 0; }

    // --- detection. Turning something off ends the overlaps it affects on the next fixed step.
    bool monitoring() const { return monitoring_; }
    void set_monitoring(bool monitoring) { monitoring_ = monitoring; }
    bool monitorable() const { return monitorable_; }
    void set_monitorable(bool monitorable) { monitorable_ = monitorable; }
    uint32_t collision_layer() const { return collision_layer_; }
    void set_collision_layer(uint32_t bits) { collision_layer_ = bits; }
    uint32_t collision_mask() const { return collision_mask_; }
    void set_collision_mask(uint32_t bits) { collision_mask_ = bits; }
    // Whether this area would report `other` when they overlap.
    bool can_detect(const Area2D& other) const {
        return &other != this && monitoring_ && other.monitorable_ && (collision_mask_ & other.collision_layer_) != 0;
    }

    // --- current overlaps: the areas this one has reported entering and not yet leaving.
    std::vector<Area2D*> get_overlapping_areas() const;
    bool has_overlapping_areas() const;
    bool overlaps_area(const Area2D* other) const;

    Signal<Area2D*> area_entered;
    Signal<Area2D*> area_exited;

    void enter_tree() override;

private:
    friend class AreaSystem;

    void leaving_tree() final;

    std::vector<Shape> shapes_;
    // Flags for the shapes up to the last one disabled; shapes past its end are enabled, so an
    // area that never disables one has no second list to read.
    std::vector<uint8_t> disabled_;
    // Counts changes to the shapes, so the system knows when its placed copies are out of date.
    uint32_t shape_changes_ = 0;
    bool monitoring_ = true;
    bool monitorable_ = true;
    uint32_t collision_layer_ = 1;
    uint32_t collision_mask_ = 1;
    AreaSystem* system_ = nullptr;  // set while registered
    uint32_t slot_ = 0;
};

}  // namespace engine
