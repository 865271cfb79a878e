/*
 * Scrolls one child by moving it: an offset v puts the child at y = -v. The wheel, drags, focus
 * following and layout all go through set_v_scroll, which clamps, moves the child and emits
 * scrolled only on a change. The range comes from the child's current size, so the child must be
 * sized before the offset is clamped.
 */
#include "engine/ui/scroll_container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/focus_manager.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    mouse_filter = MouseFilter::Stop;
}

Control* ScrollContainer::content() const {
    for (const auto& child : children())
        if (auto* c = as_control(child.get()); c && c != leaving_child()) return c;
    return nullptr;
}

double ScrollContainer::max_v_scroll() const {
    const Control* c = content();
    if (!c) return 0.0;
    // A child 500 high in a container 200 high gives 300; a child that fits gives 0.
    return std::max(0.0, c->size().y - size().y);
}

void ScrollContainer::set_v_scroll(double offset) {
    // std::clamp would let NaN through into the child's position.
    if (std::isnan(offset)) return;
    const double v = std::clamp(offset, 0.0, max_v_scroll());
    Control* c = content();
    // Placed before the early return, so the child is put right even when the offset stays the
    // same.
    if (c) c->set_position({0.0, -v});
    if (v == v_scroll_) return;
    v_scroll_ = v;
    scrolled.emit(v_scroll_);
}

void ScrollContainer::sort_children() {
    Control* c = content();
    if (!c) return;
    // Sized first, because the clamping below reads this height through max_v_scroll.
    c->set_size({size().x, std::max(size().y, c->combined_minimum_size().y)});
    // The content may have shrunk under the offset.
    set_v_scroll(v_scroll_);
    c->set_position({0.0, -v_scroll_});
}

void ScrollContainer::ensure_control_visible(const Control& control) {
    // process() passes whatever control has the focus, which may lie outside this container.
    if (!is_ancestor_of(&control)) return;
    const Rect2 mine = screen_rect();
    const Rect2 r = control.screen_rect();
    // Below the view, the smaller distance wins so that a tall control shows its top. With a view
    // from 0 to 200 and a control from 150 to 450, the scroll grows by 150, not 250.
    if (r.position.y < mine.position.y)
        set_v_scroll(v_scroll_ - (mine.position.y - r.position.y));
    else if (r.end().y > mine.end().y)
        set_v_scroll(v_scroll_ + std::min(r.end().y - mine.end().y, r.position.y - mine.position.y));
}

void ScrollContainer::process(double) {
    if (!follow_focus || !tree()) return;
    Control* f = tree()->system<FocusManager>().focused();
    // Acting only when the focus changes lets the user scroll away from the focused control
    // without being pulled back each frame.
    if (f == last_focus_seen_.get()) return;
    last_focus_seen_ = f;
    if (f) ensure_control_visible(*f);
}

bool ScrollContainer::gui_pointer(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Press:
            if (event.button == MOUSE_WHEEL_UP || event.button == MOUSE_WHEEL_DOWN) {
                if (max_v_scroll() <= 0.0) return false;  // nothing to scroll: let it go on
                set_v_scroll(v_scroll_ + (event.button == MOUSE_WHEEL_UP ? -wheel_step : wheel_step));
                return true;
            }
            if (event.button != MOUSE_BUTTON_LEFT) return false;
            dragging_ = true;
            drag_start_y_ = event.position.y;
            drag_start_scroll_ = v_scroll_;
            return true;
        case PointerEvent::Kind::Motion:
            if (!dragging_) return false;
            // Counted from the press, not from the last motion, so clamping at an end adds up no
            // error. Pressed at y 100 with offset 50, a pointer at 70 gives 80.
            set_v_scroll(drag_start_scroll_ - (event.position.y - drag_start_y_));
            return true;
        case PointerEvent::Kind::Release:
            if (event.button != MOUSE_BUTTON_LEFT || !dragging_) return false;
            dragging_ = false;
            return true;
    }
    return false;
}

void ScrollContainer::draw(Canvas& canvas) const {
    // A thin bar on the right shows where the view is; nothing when everything fits.
    const double max = max_v_scroll();
    const Control* c = content();
    if (max <= 0.0 || !c) return;
    const double w = std::max(1.0, theme_constant("scrollbar_width"));
    const double h = size().y;
    // The bar takes the visible share of the height, but at least twice its width. With a height
    // of 200 and content of 500 it is 80 long, and at offset 150 of 300 it starts at 60.
    const double bar = std::max(w * 2.0, h * h / c->size().y);
    const double y = (h - bar) * (v_scroll_ / max);
    theme_style("scrollbar").draw(canvas, {{size().x - w, std::round(y)}, {w, std::round(bar)}});
}

}  // namespace engine
