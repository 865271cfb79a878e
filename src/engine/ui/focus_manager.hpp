// FocusManager: the interface's input state for one tree (tree.system<FocusManager>()): which
// control has the keyboard focus, which one the pointer is over, and which one holds the pointer
// after a press (so a drag or a release outside still reaches it). Controls hand every event to
// route(); keys go to the focused control first, then drive navigation: Tab / Shift+Tab through
// focusable controls in tree order, the arrow keys by position on screen. A gamepad drives the
// same keys: the d-pad and the left stick are the arrows, the south button (A) is Enter. Typed
// text goes to the focused control only.
#pragma once

#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class FocusManager : public TreeSystem, public InputGate {
public:
    Control* focused() const { return focused_.get(); }
    // Null clears the focus. A control that cannot take the focus is refused.
    void set_focus(Control* control);
    Control* hovered() const { return hovered_.get(); }
    // The control that got the last press and still holds the pointer, if any.
    Control* pointer_holder() const { return holder_.get(); }

    // Focusable controls (FocusMode::All, shown, in the tree) in tree order.
    std::vector<Control*> focusable_controls(SceneTree& tree) const;
    // Tab order: the next (or previous) focusable control, wrapping round. From nothing, the
    // first (or last).
    bool focus_next(SceneTree& tree, bool backwards);
    // The nearest focusable control in `direction` (one axis) on screen; Up/Down fall back to the
    // tab order when nothing lies that way.
    bool focus_toward(SceneTree& tree, Vec2 direction);

    // While held (a screen that takes every key for itself), keys and pad buttons that reach no
    // focused control move no focus.
    void hold_navigation(bool held) { navigation_held_ = held; }
    bool navigation_held() const { return navigation_held_; }

    // How far the left stick must be pushed to move the focus, once per push.
    static constexpr double STICK_NAVIGATION = 0.5;

    // Called by Control::input for each control the tree offers the event to, top-most first.
    bool route(Control& control, const InputEvent& event);
    // True when routing `event` to any control would change nothing and return false: a key that
    // moves no focus while nothing is focused, hovered or held (never set since the last clear).
    // The keys of a played run, offered to every control, are answered here without a visit.
    bool passes_every_control(const InputEvent& event) const {
        const auto* key = std::get_if<KeyEvent>(&event);
        return key && !focused_.anchor_address() && !hovered_.anchor_address() && !holder_.anchor_address() &&
               !moves_focus_from_nothing(*key);
    }
    // The tree asks this once for a run of controls instead of offering the event to each.
    bool passes(const InputEvent& event) const override { return passes_every_control(event); }

    void process_step(SceneTree& tree, double delta, double real_delta) override;
    void node_exiting(Node& node) override;

private:
    bool route_key(Control& control, const KeyEvent& key);
    // The arrow or Enter key a pad event stands for; Key::Unknown for none.
    static Key gamepad_key(const InputEvent& event, const InputState& input);
    bool route_character(Control& control, const CharacterEvent& typed);
    bool route_pointer(Control& control, PointerEvent event);
    bool navigate(SceneTree& tree, const KeyEvent& key);
    // Whether navigate() can move the focus when nothing has it (Left and Right need a focus).
    bool moves_focus_from_nothing(const KeyEvent& key) const {
        return key.pressed && !navigation_held_ && (key.key == Key::Tab || key.key == Key::Up || key.key == Key::Down);
    }
    void set_hovered(Control* control);
    // Drops a focus or hover whose control was hidden.
    void validate();

    Handle<Control> focused_;
    Handle<Control> hovered_;
    Handle<Control> holder_;
    bool navigation_held_ = false;
};

}  // namespace engine
