// BoxContainer: lays its child controls out in a column (vertical) or a row. Each child gets its
// minimum size along the axis; spare space goes to the children that expand, by stretch ratio.
// Across the axis every child fills the container.
#pragma once

#include "engine/ui/container.hpp"

namespace engine {

class BoxContainer : public Container {
public:
    BoxContainer(std::string name, bool vertical);

    bool vertical() const { return vertical_; }
    double separation() const { return separation_; }
    void set_separation(double s);

    void sort_children() override;

protected:
    Vec2 content_minimum_size() const override;

private:
    bool vertical_;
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
