/*
 * Keeps a number within a range and on a step grid, and maps it to and from a grabber on a track.
 * Pointer and keys both lead to set_value, which snaps through snapped() and emits value_changed
 * only on a real change. value_at and draw use the same travel, the width less the grabber, so the
 * grabber's centre stays under the pointer apart from snapping and the ends.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

HSlider::HSlider(std::string name) : Control(std::move(name)) {
    focus_mode = FocusMode::All;
    mouse_filter = MouseFilter::Stop;
}

void HSlider::set_range(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (min > max) std::swap(min, max);
    min_ = min;
    max_ = max;
    // The old value may now be out of range or off the grid; setting it again fixes that and can
    // emit value_changed.
    set_value(value_);
}

void HSlider::set_step(double step) {
    if (!std::isfinite(step)) return;
    step_ = std::max(0.0, step);
    set_value(value_);
}

double HSlider::snapped(double v) const {
    // NaN keeps the current value.
    if (std::isnan(v)) return value_;
    v = std::clamp(v, min_, max_);
    if (step_ > 0.0) {
        const double k = std::round((v - min_) / step_);
        const double grid = std::clamp(min_ + k * step_, min_, max_);
        // When the grid stops short of max, max still counts as a stop.
        v = max_ - v < std::abs(v - grid) ? max_ : grid;
    }
    return v;
}

void HSlider::set_value(double v) {
    const double s = snapped(v);
    if (s == value_) return;
    value_ = s;
    value_changed.emit(value_);
}

void HSlider::set_value_no_signal(double v) { value_ = snapped(v); }

double HSlider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

double HSlider::grabber_size() const {
    const double g = theme_constant("grabber_size");
    return g > 0.0 ? g : 16.0;
}

double HSlider::value_at(double local_x) const {
    const double g = grabber_size();
    const double track = std::max(1.0, size().x - g);
    // Half a grabber is taken off so the pointer marks its centre. With width 116, grabber 16 and
    // range 0 to 100, x 58 gives 50.
    const double r = std::clamp((local_x - g / 2.0) / track, 0.0, 1.0);
    return min_ + r * (max_ - min_);
}

bool HSlider::gui_pointer(const PointerEvent& event) {
    // The button test covers motion too, so a drag goes on only with motion events that carry the
    // left button.
    if (!editable || event.button != MOUSE_BUTTON_LEFT) return false;
    switch (event.kind) {
        case PointerEvent::Kind::Press:
            dragging_ = true;
            // Kept before the click moves the value, so a plain click that jumps the grabber
            // counts as a change in drag_ended, and a drag back to its start does not.
            drag_start_value_ = value_;
            drag_started.emit();
            set_value(value_at(event.local.x));
            return true;
        case PointerEvent::Kind::Motion:
            if (!dragging_) return false;
            set_value(value_at(event.local.x));
            return true;
        case PointerEvent::Kind::Release:
            if (!dragging_) return false;
            dragging_ = false;
            drag_ended.emit(value_ != drag_start_value_);
            return true;
    }
    return false;
}

bool HSlider::gui_key(const KeyEvent& event) {
    if (!editable || !event.pressed) return false;
    // Without a grid a key moves a hundredth of the range.
    const double by = step_ > 0.0 ? step_ : (max_ - min_) / 100.0;
    if (event.key == Key::Left) {
        set_value(value_ - by);
        return true;
    }
    if (event.key == Key::Right) {
        set_value(value_ + by);
        return true;
    }
    return false;
}

Vec2 HSlider::content_minimum_size() const {
    const double g = grabber_size();
    // Twice the grabber's width leaves it room to travel.
    return {g * 2.0, std::max(g, theme_constant("track_height"))};
}

void HSlider::draw(Canvas& canvas) const {
    const double g = grabber_size();
    const double th = std::max(2.0, theme_constant("track_height"));
    const double cy = std::round(size().y / 2.0);
    const Rect2 track{{0.0, cy - th / 2.0}, {size().x, th}};
    theme_style("track").draw(canvas, track);
    const double gx = std::round(ratio() * std::max(0.0, size().x - g));
    // The fill ends under the grabber's centre and is left out at the minimum.
    if (gx > 0.0) theme_style("fill").draw(canvas, {track.position, {gx + g / 2.0, th}});
    const StyleBox grab = theme_style(has_focus() || dragging_ ? "grabber_focus" : "grabber");
    grab.draw(canvas, {{gx, cy - g / 2.0}, {g, g}});
}

}  // namespace engine
