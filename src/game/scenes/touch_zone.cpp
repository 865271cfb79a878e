/*
 * Turns touches, and optionally left mouse clicks, into a held input action, and drives the
 * highlight that blinks over the zone. Pointer ids gather in one set: the action is pressed when
 * the first id enters and released when the last one leaves. Events reach input, which hit-tests
 * them against the shape and passes the id to finger_down or finger_up. The blink runs separately
 * through tilt and stop_tilt, and needs create_rect to have made the rectangle first.
 */
#include "game/scenes/touch_zone.hpp"

#include <cmath>
#include <variant>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"

namespace game {

namespace {

engine::Property<engine::Color> rect_color(engine::ColorRect* rect) {
    return engine::make_property<engine::Color>(
        rect, [](engine::ColorRect& r) { return r.color; },
        [](engine::ColorRect& r, const engine::Color& c) { r.color = c; });
}

}  // namespace

TouchZone::TouchZone(bool mouse_as_touch) : Node2D("TouchZone"), mouse_as_touch_(mouse_as_touch) {}

bool TouchZone::is_circle() const { return shape && std::holds_alternative<engine::CircleShape>(*shape); }

void TouchZone::create_rect() {
    // The previous highlight is queued for freeing first, so a repeated call replaces it.
    if (color) color->queue_free();
    engine::Vec2 size{};
    if (shape) {
        if (const auto* rect = std::get_if<engine::RectShape>(&*shape))
            size = rect->size;
        else if (const auto* circle = std::get_if<engine::CircleShape>(&*shape))
            size = {circle->radius, circle->radius};
    }
    auto rect = std::make_unique<engine::ColorRect>("Color", HIDDEN);
    rect->set_size(size);
    // Half the size back from the origin centres the rectangle: 100 by 60 goes to (-50, -30).
    rect->set_position(size * -0.5);
    color = add(std::move(rect));
}

void TouchZone::resize() {
    if (!shape) return;
    auto* rect = std::get_if<engine::RectShape>(&*shape);
    const auto* slot = dynamic_cast<const engine::Control*>(parent());
    if (!rect || !slot) return;
    rect->size = slot->size();
    set_position(slot->size() * 0.5);
}

void TouchZone::tilt() {
    if (!field_allows_tilt()) return;
    if (is_tilting) return;
    // Set before the highlight is checked, so a zone without one still counts as tilting until
    // stop_tilt.
    is_tilting = true;
    drop_tilt_tween();
    if (!color) return;
    start_blink(*this, rect_color(color.get()), HIDDEN, LIT);
}

void TouchZone::stop_tilt() {
    if (!is_tilting) return;
    is_tilting = false;
    // The tween goes first, so that HIDDEN is the last colour written.
    drop_tilt_tween();
    if (color) color->color = HIDDEN;
}

bool TouchZone::contains_screen_point(engine::Vec2 screen) const {
    if (!shape || !is_inside_tree()) return false;
    const engine::Vec2 local = to_local(screen);
    if (const auto* circle = std::get_if<engine::CircleShape>(&*shape))
        return (local - circle->offset).length() <= std::abs(circle->radius);
    const auto& rect = std::get<engine::RectShape>(*shape);
    const engine::Vec2 d = local - rect.offset;
    // Edges count as inside, and the absolute value lets a negative size work: width 80 or -80
    // accepts d.x from -40 to 40.
    return std::abs(d.x) <= std::abs(rect.size.x) * 0.5 && std::abs(d.y) <= std::abs(rect.size.y) * 0.5;
}

void TouchZone::finger_down(int id) {
    // Read before the insert, so a second finger does not press the action again.
    const bool was_held = is_held();
    fingers_.insert(id);
    if (!was_held && tree() && !action.empty()) tree()->input().action_press(action);
}

void TouchZone::finger_up(int id) {
    // Erasing an unknown id returns 0, so lifting a finger that never held this zone releases
    // nothing.
    if (!fingers_.erase(id)) return;
    if (!is_held() && tree() && !action.empty()) tree()->input().action_release(action);
}

bool TouchZone::input(const engine::InputEvent& event) {
    if (const auto* touch = std::get_if<engine::TouchEvent>(&event)) {
        const bool inside = contains_screen_point(touch->position);
        switch (touch->phase) {
            case engine::TouchPhase::Down:
                if (!inside) return false;
                finger_down(touch->id);
                return true;
            case engine::TouchPhase::Move:
                // A finger sliding onto the zone presses it; sliding off lets go.
                if (inside && !fingers_.count(touch->id)) finger_down(touch->id);
                if (!inside && fingers_.count(touch->id)) finger_up(touch->id);
                return false;
            case engine::TouchPhase::Up:
                finger_up(touch->id);
                return false;
        }
        return false;
    }
    if (!mouse_as_touch_) return false;
    if (const auto* button = std::get_if<engine::MouseButtonEvent>(&event)) {
        if (button->button != engine::MOUSE_BUTTON_LEFT) return false;
        // Release comes before the position test, so letting go outside the shape still frees the
        // zone.
        if (!button->pressed) {
            finger_up(MOUSE_FINGER);
            return false;
        }
        if (!contains_screen_point(button->position)) return false;
        finger_down(MOUSE_FINGER);
        return true;
    }
    return false;
}

void TouchZone::exit_tree() {
    // A zone freed under a finger must not leave its action held for good.
    if (is_held() && tree() && !action.empty()) tree()->input().action_release(action);
    // Cleared after the release, since is_held reads this set; a late finger_up then finds no id
    // and cannot release twice.
    fingers_.clear();
    Node2D::exit_tree();
}

}  // namespace game
