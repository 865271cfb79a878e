// HSlider: a horizontal range control. The value stays within [min, max] and on the step grid
// counted from min (max itself is always reachable). Dragging or clicking along the track sets
// it; Left/Right move it one step while it has the focus.
#pragma once

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider");

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    // Reversed bounds are taken the right way round; non-finite numbers are ignored.
    void set_range(double min, double max);
    void set_min(double min) { set_range(min, max_); }
    void set_max(double max) { set_range(min_, max); }
    // 0 or less: no grid.
    void set_step(double step);
    // Snapped and clamped; emits value_changed when the value changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    double snapped(double value) const;
    // 0 at min, 1 at max.
    double ratio() const;

    bool editable = true;
    bool dragging() const { return dragging_; }

    Signal<double> value_changed;
    Signal<> drag_started;
    // Whether the drag changed the value.
    Signal<bool> drag_ended;

    bool can_take_focus() const override { return editable && Control::can_take_focus(); }
    bool gui_pointer(const PointerEvent& event) override;
    bool gui_key(const KeyEvent& event) override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "HSlider"; }
    Vec2 content_minimum_size() const override;

private:
    double grabber_size() const;
    double value_at(double local_x) const;

    double min_ = 0.0;
    double max_ = 100.0;
    double step_ = 1.0;
    double value_ = 0.0;
    bool dragging_ = false;
    double drag_start_value_ = 0.0;
};

}  // namespace engine
