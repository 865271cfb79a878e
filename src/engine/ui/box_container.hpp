// BoxContainer: lays its child controls out in a column (vertical) or a row. Each child gets its
// minimum size along the axis; spare space goes to the children that expand, by stretch ratio.
// Across the axis every child fills the container.
#pragma once

#include "engine/ui/control.hpp"

namespace engine {

class BoxContainer : public Control {
public:
    BoxContainer(std::string name, bool vertical);

    bool vertical() const { return vertical_; }
    double separation() const { return separation_; }
    void set_separation(double s);

    // Places the children now (also done when the size, a child or a child's minimum changes).
    void sort_children();

    void ready() override { sort_children(); }

protected:
    Vec2 content_minimum_size() const override;

private:
    void watch(Node* child);

    bool vertical_;
    // A child on its way out, left out of the layout while it still is a child.
    const Node* leaving_ = nullptr;
    double separation_ = 0.0;
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};

}  // namespace engine
