// Control: a rectangular interface element. It has a position relative to its parent control,
// a size that never falls below its minimum size, and a share of its container's space. It also
// takes part in the interface's input: focus, hover and pointer presses, routed by FocusManager.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"
#include "engine/scene2d/canvas_item.hpp"

namespace engine {

class FocusManager;
class Theme;
struct StyleBox;

// Who may give a control the keyboard focus.
enum class FocusMode : uint8_t {
    None,   // never focused
    Click,  // by a press on it or grab_focus, not by keyboard navigation
    All,    // also by keyboard navigation
};

// What a control does with pointer events over its rect.
enum class MouseFilter : uint8_t {
    Ignore,  // does not see them; they go on to what lies below
    Pass,    // handles them, and they still go on
    Stop,    // handles them and stops them
};

// A mouse button, wheel step, motion or the first finger of a touch screen, as a control sees it.
struct PointerEvent {
    enum class Kind : uint8_t { Press, Release, Motion };
    Kind kind = Kind::Press;
    int button = MOUSE_BUTTON_LEFT;  // wheel steps are presses of buttons 4 to 7
    Vec2 position;                   // in the visible area
    Vec2 local;                      // in the control's own space
};

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control") : CanvasItem(std::move(name)) { set_kind(NodeKind::Control); }

    Vec2 position() const { return position_; }
    void set_position(Vec2 p);
    Vec2 size() const { return size_; }
    // The size is raised to the minimum size where it is smaller.
    void set_size(Vec2 s);
    Rect2 rect() const { return {position_, size_}; }
    // Position on the layer (or screen) the control lives in.
    Vec2 global_position() const;
    Rect2 global_rect() const { return {global_position(), size_}; }
    // From the visible area (where pointer events are) to this control's space.
    Vec2 screen_to_local(Vec2 screen) const;
    // The control's rect in the visible area (axis-aligned bounds).
    Rect2 screen_rect() const;

    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    void set_custom_minimum_size(Vec2 s);
    // The larger of the custom minimum and what the content needs.
    Vec2 combined_minimum_size() const;

    // How a container shares out spare space: controls that expand get it by their ratio.
    bool expand_horizontal = false;
    bool expand_vertical = false;
    double stretch_ratio = 1.0;
    // In a box: keep the minimum size across the box's axis, centred, instead of filling it.
    bool centre_across = false;

    Signal<> resized;
    Signal<> minimum_size_changed;

    // --- look
    // Null: the nearest ancestor control's theme, else the tree's (ThemeServer).
    void set_theme(std::shared_ptr<const Theme> theme);
    const std::shared_ptr<const Theme>& own_theme() const { return theme_; }
    const Theme& theme() const;
    // A named variation ("KeyLabel") of this control's theme type; empty: the type itself.
    const std::string& theme_type_variation() const { return type_variation_; }
    void set_theme_type_variation(std::string variation);
    // The theme type items are looked up under: the variation, else the widget's type.
    std::string_view theme_type_used() const;
    Color theme_color(std::string_view name) const;
    double theme_constant(std::string_view name) const;
    int theme_font_size(std::string_view name = "font_size") const;
    StyleBox theme_style(std::string_view name) const;

    // --- focus and pointer
    FocusMode focus_mode = FocusMode::None;
    MouseFilter mouse_filter = MouseFilter::Ignore;
    bool has_focus() const;
    // Takes the keyboard focus when the control can have it (in the tree, shown, focusable).
    void grab_focus();
    void release_focus();
    virtual bool can_take_focus() const;
    bool is_hovered() const;

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    // Routes the event through the tree's FocusManager to the right control. The tree passes a
    // control by while the focus manager says no control takes the event, so an override that
    // does more than this never calls it.
    bool input(const InputEvent& event) override;

    // Handlers the FocusManager calls; true means handled.
    virtual bool gui_pointer(const PointerEvent& /*event*/) { return false; }
    // Key events reach the focused control only.
    virtual bool gui_key(const KeyEvent& /*event*/) { return false; }
    // Characters typed while this control has the focus (layout-aware text, not keys).
    virtual bool gui_text(std::u32string_view /*text*/) { return false; }
    // A press elsewhere takes the focus away (text fields).
    virtual bool releases_focus_on_outside_press() const { return false; }

protected:
    // The widget's theme type ("Button", "Label").
    virtual std::string_view theme_type() const { return "Control"; }
    // What the content needs (text, children of a container).
    virtual Vec2 content_minimum_size() const { return {}; }
    void notify_minimum_size_changed();
    void leaving_tree() final;

private:
    // The tree's FocusManager, looked up on the first event after entering a tree: every control
    // is offered every event.
    FocusManager* focus_manager_ = nullptr;
    Vec2 position_;
    Vec2 size_;
    Vec2 custom_minimum_size_;
    std::shared_ptr<const Theme> theme_;
    std::string type_variation_;
};

// The node as a Control, or null: a dynamic_cast by the node's kind tag.
inline Control* as_control(Node* node) {
    return node && node->kind() == NodeKind::Control ? static_cast<Control*>(node) : nullptr;
}
inline const Control* as_control(const Node* node) {
    return node && node->kind() == NodeKind::Control ? static_cast<const Control*>(node) : nullptr;
}

}  // namespace engine
