// ScrollContainer: shows one child control (its first) through its own rect, scrolled
// vertically. The child is as wide as the container and at least as tall; the scroll offset
// stays within [0, child height - container height]. The wheel and a drag scroll it, and it
// follows the keyboard focus onto controls inside it.
#pragma once

#include "engine/core/signal.hpp"
#include "engine/ui/container.hpp"

namespace engine {

class ScrollContainer : public Container {
public:
    static constexpr double DEFAULT_WHEEL_STEP = 40.0;

    explicit ScrollContainer(std::string name = "ScrollContainer");

    double get_v_scroll() const { return v_scroll_; }
    // Clamped to the scrollable range.
    void set_v_scroll(double offset);
    double max_v_scroll() const;
    double wheel_step = DEFAULT_WHEEL_STEP;
    bool follow_focus = true;

    Signal<double> scrolled;

    // Scrolls the least needed to show `control` (a descendant).
    void ensure_control_visible(const Control& control);

    void sort_children() override;
    bool gui_pointer(const PointerEvent& event) override;
    void process(double delta) override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "ScrollContainer"; }
    // It can be smaller than its content: that is the point of it.
    Vec2 content_minimum_size() const override { return {children_minimum_size().x, 0.0}; }

private:
    Control* content() const;

    double v_scroll_ = 0.0;
    bool dragging_ = false;
    double drag_start_y_ = 0.0;
    double drag_start_scroll_ = 0.0;
    Handle<Control> last_focus_seen_;
};

}  // namespace engine
