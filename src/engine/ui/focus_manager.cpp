/*
 * Keeps handles to the focused control, the hovered one and the holder of a left press, and
 * decides from them what an event does. route() sorts by type: keys, and pad events turned into
 * keys, go to route_key(), characters to route_character(), and mouse and touch events become one
 * PointerEvent for route_pointer(). A call answers just for the control being offered the event;
 * false lets the offer go on. Hidden controls lose their handles in validate(), run at each step
 * and before keys and characters, and leaving ones in node_exiting().
 */
#include "engine/ui/focus_manager.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

void collect_focusable(Node& node, std::vector<Control*>& out) {
    // Returning before the children drops the whole subtree of a hidden item. Nodes that are not
    // canvas items are simply walked through.
    if (auto* item = dynamic_cast<CanvasItem*>(&node); item && !item->visible()) return;
    if (auto* c = as_control(&node); c && c->focus_mode == FocusMode::All && c->can_take_focus())
        out.push_back(c);
    for (const auto& child : node.children()) collect_focusable(*child, out);
}

Vec2 center_of(const Rect2& r) { return r.position + r.size * 0.5; }

}  // namespace

void FocusManager::set_focus(Control* control) {
    if (control && !control->can_take_focus()) return;
    Control* old = focused_.get();
    if (old == control) return;
    // Stored before the signals go out, so a handler that asks focused() or calls set_focus()
    // itself works on the new state.
    focused_ = control;
    if (old) old->focus_exited.emit();
    // A handler of focus_exited may have moved the focus on already.
    if (control && focused_.get() == control) control->focus_entered.emit();
}

void FocusManager::set_hovered(Control* control) {
    Control* old = hovered_.get();
    if (old == control) return;
    hovered_ = control;
    if (old) old->mouse_exited.emit();
    if (control && hovered_.get() == control) control->mouse_entered.emit();
}

void FocusManager::validate() {
    // The base can_take_focus() also fails once focus_mode is None, so turning that off ends the
    // focus as hiding does.
    if (Control* f = focused_.get(); f && !f->can_take_focus()) set_focus(nullptr);
    if (Control* h = hovered_.get(); h && !h->is_visible_in_tree()) set_hovered(nullptr);
    if (Control* g = holder_.get(); g && !g->is_visible_in_tree()) holder_.reset();
}

std::vector<Control*> FocusManager::focusable_controls(SceneTree& tree) const {
    std::vector<Control*> out;
    collect_focusable(tree.root(), out);
    return out;
}

bool FocusManager::focus_next(SceneTree& tree, bool backwards) {
    const std::vector<Control*> all = focusable_controls(tree);
    if (all.empty()) return false;
    // The start when the focused control is not in the list: nothing is focused, or it is a
    // FocusMode::Click control.
    std::size_t index = backwards ? all.size() - 1 : 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != focused_.get()) continue;
        // Adding the size before taking one away keeps the unsigned index from underflowing: with
        // 3 controls, going back from 0 gives (0 + 3 - 1) % 3 = 2.
        index = backwards ? (i + all.size() - 1) % all.size() : (i + 1) % all.size();
        break;
    }
    set_focus(all[index]);
    return true;
}

bool FocusManager::focus_toward(SceneTree& tree, Vec2 direction) {
    Control* current = focused_.get();
    const bool vertical = direction.y != 0.0;
    if (!current) return focus_next(tree, direction.x < 0.0 || direction.y < 0.0);
    const Vec2 from = center_of(current->screen_rect());
    Control* best = nullptr;
    double best_score = std::numeric_limits<double>::infinity();
    for (Control* c : focusable_controls(tree)) {
        if (c == current) continue;
        const Vec2 d = center_of(c->screen_rect()) - from;
        // The signed distance ahead: for Up, a control 40 units higher has d.y = -40, and times -1
        // that is 40. Controls behind come out negative.
        const double along = vertical ? d.y * direction.y : d.x * direction.x;
        const double across = vertical ? std::abs(d.x) : std::abs(d.y);
        // The half unit of slack leaves out controls centred level with the current one, such as
        // its neighbours in a row when Up is pressed.
        if (along <= 0.5) continue;
        // Straight ahead beats diagonal: sideways distance counts double.
        const double score = along + 2.0 * across;
        // A control 60 straight ahead scores 60, and one 30 ahead but 20 aside scores 70, so the
        // farther one wins. On a tie the earlier in tree order stays.
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    if (best) {
        set_focus(best);
        return true;
    }
    // Lists wrap round at their ends, as menus usually do.
    if (vertical) return focus_next(tree, direction.y < 0.0);
    return false;
}

bool FocusManager::navigate(SceneTree& tree, const KeyEvent& key) {
    // The hold stops navigation alone: the focused control's gui_key() has already had the key by
    // now.
    if (!key.pressed || navigation_held_) return false;
    switch (key.key) {
        case Key::Tab: {
            const bool shift = tree.input().is_key_pressed(Key::LeftShift) ||
                               tree.input().is_key_pressed(Key::RightShift);
            return focus_next(tree, shift);
        }
        case Key::Up: return focus_toward(tree, {0.0, -1.0});
        case Key::Down: return focus_toward(tree, {0.0, 1.0});
        // Left and Right need a focus to start from. moves_focus_from_nothing() names the keys
        // that do not, and must change together with this switch, or passes_every_control() would
        // hold back keys that move the focus.
        case Key::Left: return focused_ ? focus_toward(tree, {-1.0, 0.0}) : false;
        case Key::Right: return focused_ ? focus_toward(tree, {1.0, 0.0}) : false;
        default: return false;
    }
}

bool FocusManager::route_key(Control& control, const KeyEvent& key) {
    validate();
    Control* focus = focused_.get();
    if (focus && focus != &control) return false;  // the focused control gets its turn
    // From here the focus is this control or nothing. With no focus, the first control offered the
    // key does the navigating.
    if (focus && focus->gui_key(key)) return true;
    // Asked after gui_key(), whose handler may have taken the control out of the tree.
    if (!control.tree()) return false;
    return navigate(*control.tree(), key);
}

bool FocusManager::route_character(Control& control, const CharacterEvent& typed) {
    validate();
    Control* focus = focused_.get();
    if (focus != &control || !focus->is_visible_in_tree()) return false;
    // The view covers the event's single character and points into the event, so a handler must
    // copy what it keeps.
    return focus->gui_text(std::u32string_view(&typed.character, 1));
}

bool FocusManager::route_pointer(Control& control, PointerEvent event) {
    // A held pointer goes to its holder whoever sees the event first, until the release.
    if (Control* holder = holder_.get()) {
        // The new press drops the stale hold and is then routed by position below. Presses of
        // other buttons, wheel steps included, are routed that way too but leave the hold alone.
        if (event.kind == PointerEvent::Kind::Press && event.button == MOUSE_BUTTON_LEFT) {
            holder_.reset();  // a press without its release (lost focus of the window)
        } else if (event.kind != PointerEvent::Kind::Press) {
            // Measured in the holder's space, so a drag outside its rect gives coordinates below
            // zero or beyond its size.
            event.local = holder->screen_to_local(event.position);
            holder->gui_pointer(event);
            // Cleared after the handler, so pointer_holder() still names the control while it
            // handles the release. Releases of other buttons reach the holder without ending the
            // hold.
            if (event.kind == PointerEvent::Kind::Release && event.button == MOUSE_BUTTON_LEFT) holder_.reset();
            return true;
        }
    }
    if (control.mouse_filter == MouseFilter::Ignore || !control.is_visible_in_tree()) return false;
    event.local = control.screen_to_local(event.position);
    const Vec2 size = control.size();
    // The left and top edges belong to the control, the right and bottom ones do not: of two
    // controls 100 wide side by side, x = 100 falls in the second alone.
    const bool inside = event.local.x >= 0.0 && event.local.y >= 0.0 && event.local.x < size.x && event.local.y < size.y;
    const bool stop = control.mouse_filter == MouseFilter::Stop;
    if (!inside) {
        if (event.kind == PointerEvent::Kind::Motion && hovered_.get() == &control) set_hovered(nullptr);
        // The press still returns false, so the control that really lies under the pointer gets
        // it. A control with MouseFilter::Ignore never comes this far.
        if (event.kind == PointerEvent::Kind::Press && event.button == MOUSE_BUTTON_LEFT &&
            focused_.get() == &control && control.releases_focus_on_outside_press())
            set_focus(nullptr);
        return false;
    }
    switch (event.kind) {
        case PointerEvent::Kind::Motion: {
            set_hovered(&control);
            control.gui_pointer(event);
            return stop;
        }
        case PointerEvent::Kind::Press: {
            const bool wheel = event.button >= MOUSE_WHEEL_UP && event.button <= MOUSE_WHEEL_RIGHT;
            if (wheel) return control.gui_pointer(event);  // unhandled steps reach the scroll list below
            // Focus comes before the handler, so gui_pointer() already finds the control focused
            // if it can be.
            if (event.button == MOUSE_BUTTON_LEFT && control.focus_mode != FocusMode::None) control.grab_focus();
            const bool handled = control.gui_pointer(event);
            // Only a handled left press takes the hold. A Stop control whose handler returns false
            // blocks the press but gets no drag or release from outside its rect.
            if (handled && event.button == MOUSE_BUTTON_LEFT) holder_ = &control;
            return stop || handled;
        }
        case PointerEvent::Kind::Release: {
            const bool handled = control.gui_pointer(event);
            return stop || handled;
        }
    }
    return false;
}

Key FocusManager::gamepad_key(const InputEvent& event, const InputState& input) {
    if (const auto* pad = std::get_if<GamepadButtonEvent>(&event)) {
        // A pad button gives a key on its press alone, so gui_key() gets no matching release.
        if (!pad->pressed) return Key::Unknown;
        switch (pad->button) {
            case GamepadButton::DpadUp:
                return Key::Up;
            case GamepadButton::DpadDown:
                return Key::Down;
            case GamepadButton::DpadLeft:
                return Key::Left;
            case GamepadButton::DpadRight:
                return Key::Right;
            case GamepadButton::South:
                return Key::Enter;
            default:
                return Key::Unknown;
        }
    }
    const auto* axis = std::get_if<GamepadAxisEvent>(&event);
    if (!axis || (axis->axis != GamepadAxis::LeftX && axis->axis != GamepadAxis::LeftY)) return Key::Unknown;
    // One step per push: only the event that carries the stick past the mark, or across to the
    // other side, moves the focus.
    const double before = input.gamepad_axis_before(axis->device, axis->axis);
    // Both positions are reduced to -1, 0 or 1 and compared. A stick read at 0.3, 0.6 and 0.8
    // steps once, at 0.6; going from 0.6 to -0.7 steps the other way at once, and a return to the
    // middle readies the next push.
    const int was = before >= STICK_NAVIGATION ? 1 : before <= -STICK_NAVIGATION ? -1 : 0;
    const int now = axis->value >= STICK_NAVIGATION ? 1 : axis->value <= -STICK_NAVIGATION ? -1 : 0;
    if (now == 0 || now == was) return Key::Unknown;
    if (axis->axis == GamepadAxis::LeftX) return now > 0 ? Key::Right : Key::Left;
    return now > 0 ? Key::Down : Key::Up;
}

bool FocusManager::route(Control& control, const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return route_key(control, *key);
    if (std::holds_alternative<GamepadButtonEvent>(event) || std::holds_alternative<GamepadAxisEvent>(event)) {
        if (!control.tree()) return false;
        const Key key = gamepad_key(event, control.tree()->input());
        return key != Key::Unknown && route_key(control, KeyEvent{key, true, false});
    }
    if (const auto* typed = std::get_if<CharacterEvent>(&event)) return route_character(control, *typed);
    PointerEvent p;
    if (const auto* b = std::get_if<MouseButtonEvent>(&event)) {
        p.kind = b->pressed ? PointerEvent::Kind::Press : PointerEvent::Kind::Release;
        p.button = b->button;
        p.position = b->position;
        // Wheel releases carry nothing a control needs.
        if (!b->pressed && b->button >= MOUSE_WHEEL_UP && b->button <= MOUSE_WHEEL_RIGHT) return false;
    } else if (const auto* m = std::get_if<MouseMotionEvent>(&event)) {
        p.kind = PointerEvent::Kind::Motion;
        p.position = m->position;
    } else if (const auto* t = std::get_if<TouchEvent>(&event)) {
        // Only the first finger drives the interface; the others are left to the nodes below it.
        if (t->id != 0) return false;
        // The button keeps its default, the left one, so a finger focuses and holds a control just
        // as a left click does.
        p.kind = t->phase == TouchPhase::Down   ? PointerEvent::Kind::Press
                 : t->phase == TouchPhase::Up ? PointerEvent::Kind::Release
                                              : PointerEvent::Kind::Motion;
        p.position = t->position;
    } else {
        return false;
    }
    return route_pointer(control, p);
}

// Catches controls that were hidden while no input came in.
void FocusManager::process_step(SceneTree&, double, double) { validate(); }

void FocusManager::node_exiting(Node& node) {
    // Goes through the setters, not a plain reset, so the leaving control still emits focus_exited
    // and mouse_exited.
    if (focused_.get() == &node) set_focus(nullptr);
    if (hovered_.get() == &node) set_hovered(nullptr);
    if (holder_.get() == &node) holder_.reset();
}

}  // namespace engine
