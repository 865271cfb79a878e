// Container: a control that places its child controls itself. It lays them out again when it is
// resized, when a child enters, and when a child's minimum size changes.
#pragma once

#include "engine/ui/control.hpp"

namespace engine {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    // Places the children now.
    virtual void sort_children() {}
    void ready() override { sort_children(); }

protected:
    // Gives `child` the rect (in this control's space), no smaller than its minimum.
    static void fit_child_in_rect(Control& child, const Rect2& rect);
    // The largest minimum size among the child controls.
    Vec2 children_minimum_size() const;
    // A child on its way out: still a child, but no longer laid out.
    const Node* leaving_child() const { return leaving_; }

private:
    const Node* leaving_ = nullptr;
};

}  // namespace engine
