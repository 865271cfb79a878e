// Control: a rectangular interface element. It has a position relative to its parent control,
// a size that never falls below its minimum size, and a share of its container's space.
#pragma once

#include "engine/core/math.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene2d/canvas_item.hpp"

namespace engine {

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control") : CanvasItem(std::move(name)) {}

    Vec2 position() const { return position_; }
    void set_position(Vec2 p);
    Vec2 size() const { return size_; }
    // The size is raised to the minimum size where it is smaller.
    void set_size(Vec2 s);
    Rect2 rect() const { return {position_, size_}; }
    // Position on the layer (or screen) the control lives in.
    Vec2 global_position() const;
    Rect2 global_rect() const { return {global_position(), size_}; }

    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    void set_custom_minimum_size(Vec2 s);
    // The larger of the custom minimum and what the content needs.
    Vec2 combined_minimum_size() const;

    // How a container shares out spare space: controls that expand get it by their ratio.
    bool expand_horizontal = false;
    bool expand_vertical = false;
    double stretch_ratio = 1.0;

    Signal<> resized;
    Signal<> minimum_size_changed;

protected:
    // What the content needs (text, children of a container).
    virtual Vec2 content_minimum_size() const { return {}; }
    void notify_minimum_size_changed();

private:
    Vec2 position_;
    Vec2 size_;
    Vec2 custom_minimum_size_;
};

}  // namespace engine
