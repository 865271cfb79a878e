/*
 * Holds the size, theme and input plumbing that widgets build on. A size request passes through
 * set_size(), which raises it to the combined minimum and emits resized on a real change; whatever
 * alters the minimum goes through notify_minimum_size_changed(), which grows the control if needed
 * and then tells its listeners. Theme lookups climb the ancestors first and the tree's ThemeServer
 * last. Focus, hover and events are kept by the tree's FocusManager, so those methods do nothing
 * or return false outside a tree.
 */
#include "engine/ui/control.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/focus_manager.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/theme_server.hpp"

namespace engine {

void Control::set_position(Vec2 p) {
    position_ = p;
    // Node2D children and the renderer follow the control through the canvas transform.
    set_local_transform(Transform2D::make(p, 0.0, {1.0, 1.0}));
}

void Control::set_size(Vec2 s) {
    const Vec2 min = combined_minimum_size();
    s.x = std::max(s.x, min.x);
    s.y = std::max(s.y, min.y);
    // Compared after the raise, so asking for less than the minimum on a control already at its
    // minimum emits nothing. This also ends the chain when a resized handler leads back here.
    if (s == size_) return;
    size_ = s;
    resized.emit();
}

Vec2 Control::global_position() const { return global_transform().origin; }

namespace {
// Screen transform: items on a CanvasLayer are already in screen space (unless the layer follows
// the camera); world items go through the camera.
Transform2D screen_transform_of(const Control& c) {
    const CanvasLayer* layer = c.canvas_layer();
    // Outside a tree there is no Viewport to ask, so the global transform has to do.
    if (!c.tree() || (layer && !layer->follow_viewport())) return c.global_transform();
    return c.tree()->system<Viewport>().canvas_transform() * c.global_transform();
}
}  // namespace

Vec2 Control::screen_to_local(Vec2 screen) const { return screen_transform_of(*this).affine_inverse().xform(screen); }

Rect2 Control::screen_rect() const {
    const Transform2D t = screen_transform_of(*this);
    // All four corners are needed: under a rotation any of them can be the leftmost or the
    // topmost.
    const Vec2 corners[4] = {t.xform({0, 0}), t.xform({size_.x, 0}), t.xform(size_), t.xform({0, size_.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == custom_minimum_size_) return;
    custom_minimum_size_ = s;
    notify_minimum_size_changed();
}

Vec2 Control::combined_minimum_size() const {
    const Vec2 content = content_minimum_size();
    return {std::max(custom_minimum_size_.x, content.x), std::max(custom_minimum_size_.y, content.y)};
}

void Control::notify_minimum_size_changed() {
    const Vec2 min = combined_minimum_size();
    // Passing the old size makes set_size() clamp it again: a width of 50 against a new minimum of
    // 80 becomes 80. A falling minimum does not shrink the control.
    if (size_.x < min.x || size_.y < min.y) set_size(size_);
    minimum_size_changed.emit();
}

void Control::set_theme(std::shared_ptr<const Theme> theme) {
    theme_ = std::move(theme);
    notify_minimum_size_changed();
}

const Theme& Control::theme() const {
    // The walk starts at the control itself, so its own theme wins. Nodes that are not controls
    // are stepped over and do not cut the inheritance.
    for (const Node* n = this; n; n = n->parent())
        if (const auto* c = as_control(n); c && c->theme_) return *c->theme_;
    return tree() ? tree()->system<ThemeServer>().theme() : ThemeServer::builtin();
}

void Control::set_theme_type_variation(std::string variation) {
    type_variation_ = std::move(variation);
    notify_minimum_size_changed();
}

std::string_view Control::theme_type_used() const {
    if (type_variation_.empty()) return theme_type();
    return type_variation_;
}

// A variation the theme does not know falls back to the widget's own type.
Color Control::theme_color(std::string_view name) const {
    const Theme& t = theme();
    return t.color(t.has_type(theme_type_used()) ? theme_type_used() : theme_type(), name);
}
double Control::theme_constant(std::string_view name) const {
    const Theme& t = theme();
    return t.constant(t.has_type(theme_type_used()) ? theme_type_used() : theme_type(), name);
}
int Control::theme_font_size(std::string_view name) const {
    const Theme& t = theme();
    return t.font_size(t.has_type(theme_type_used()) ? theme_type_used() : theme_type(), name);
}
StyleBox Control::theme_style(std::string_view name) const {
    const Theme& t = theme();
    return t.style(t.has_type(theme_type_used()) ? theme_type_used() : theme_type(), name);
}

bool Control::has_focus() const { return tree() && tree()->system<FocusManager>().focused() == this; }

void Control::grab_focus() {
    if (tree()) tree()->system<FocusManager>().set_focus(this);
}

void Control::release_focus() {
    // A true has_focus() implies a tree, so tree() needs no check of its own.
    if (has_focus()) tree()->system<FocusManager>().set_focus(nullptr);
}

bool Control::can_take_focus() const { return focus_mode != FocusMode::None && is_visible_in_tree(); }

bool Control::is_hovered() const { return tree() && tree()->system<FocusManager>().hovered() == this; }

bool Control::input(const InputEvent& event) {
    if (!focus_manager_) {
        if (!tree()) return false;
        focus_manager_ = &tree()->system<FocusManager>();
        // Each control does this on its first event, setting the same manager again. The gate is
        // what lets the tree ask once for a run of controls.
        tree()->set_input_gate(focus_manager_);
        input_follows_gate();
    }
    if (focus_manager_->passes_every_control(event)) return false;
    return focus_manager_->route(*this, event);
}

void Control::leaving_tree() {
    // The next tree has its own manager, so the cached pointer must not outlast the stay in this
    // one.
    focus_manager_ = nullptr;
}

}  // namespace engine
