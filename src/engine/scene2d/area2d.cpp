/*
 * Holds an area's shapes and detection flags and leaves finding overlaps to the AreaSystem it is
 * registered with. Registration lasts from entering the tree to leaving it or being destroyed;
 * outside that, system_ is null and the queries report no overlaps.
 */
#include "engine/scene2d/area2d.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/area_system.hpp"

namespace engine {

Area2D::Area2D(std::string name) : Node2D(std::move(name)) {}

Area2D::~Area2D() {
    // No exit signals here: handlers would be given an area already being destroyed.
    if (system_) system_->remove(*this, false);
}

std::size_t Area2D::add_shape(Shape shape) {
    shapes_.push_back(shape);
    ++shape_changes_;
    return shapes_.size() - 1;
}

bool Area2D::set_shape(std::size_t index, Shape shape) {
    if (index >= shapes_.size()) return false;
    shapes_[index] = shape;
    ++shape_changes_;
    return true;
}

void Area2D::clear_shapes() {
    shapes_.clear();
    // Flags go by index, so one left behind would disable a shape added later.
    disabled_.clear();
    ++shape_changes_;
}

bool Area2D::set_shape_disabled(std::size_t index, bool disabled) {
    if (index >= shapes_.size()) return false;
    if (disabled_.size() <= index) {
        if (!disabled) return true;
        disabled_.resize(index + 1, 0);
    }
    disabled_[index] = disabled ? 1 : 0;
    ++shape_changes_;
    return true;
}

std::vector<Area2D*> Area2D::get_overlapping_areas() const {
    return system_ ? system_->overlapping(*this) : std::vector<Area2D*>{};
}

bool Area2D::has_overlapping_areas() const { return system_ && system_->has_overlaps(*this); }

bool Area2D::overlaps_area(const Area2D* other) const {
    // Slots are numbered per system, so they compare only within the same one.
    return system_ && other && other->system_ == system_ && system_->overlaps(*this, *other);
}

void Area2D::enter_tree() {
    Node2D::enter_tree();
    tree()->system<AreaSystem>().add(*this);
}

void Area2D::leaving_tree() {
    if (system_) system_->remove(*this, true);
}

}  // namespace engine
