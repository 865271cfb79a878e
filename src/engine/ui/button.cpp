/*
 * Turns pointer and key events into activations and draws the state that results. A left press
 * sets held_, and a release over the button or a fresh key press ends in activate(), which flips
 * the toggle if needed and then emits. Measuring and drawing share caption_layout(), so the space
 * asked for matches the text shown.
 */
#include "engine/ui/button.hpp"

#include <cmath>

#include "engine/render/font_server.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/translation.hpp"

namespace engine {

Button::Button(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {
    focus_mode = FocusMode::All;
    mouse_filter = MouseFilter::Stop;
}

void Button::set_text(std::string_view text) {
    // Setting the same text again costs no new measuring of the layout.
    if (text == text_) return;
    text_.assign(text);
    notify_minimum_size_changed();
}

std::string Button::displayed_text() const { return auto_translate_ ? translate_for(*this, text_) : text_; }

void Button::set_auto_translate(bool on) {
    auto_translate_ = on;
    notify_minimum_size_changed();
}

void Button::set_disabled(bool disabled) {
    disabled_ = disabled;
    if (disabled_) {
        // Clearing the hold means that a release arriving after the button is enabled again does
        // not activate it.
        held_ = false;
        release_focus();
    }
}

void Button::set_pressed(bool on) {
    // Emitting only on a real change lets a toggled handler call set_pressed() with the same value
    // without looping.
    if (on == toggled_on_) return;
    toggled_on_ = on;
    toggled.emit(on);
}

void Button::activate() {
    if (disabled_) return;
    // The flip comes first, so pressed handlers read the new toggled state, and toggled fires
    // before pressed.
    if (toggle_mode) set_pressed(!toggled_on_);
    pressed.emit();
}

bool Button::gui_pointer(const PointerEvent& event) {
    if (disabled_ || event.button != MOUSE_BUTTON_LEFT) return false;
    const bool inside = Rect2{{}, size()}.contains(event.local);
    switch (event.kind) {
        case PointerEvent::Kind::Press:
            held_ = true;
            button_down.emit();
            return true;
        case PointerEvent::Kind::Release:
            // A release whose press did not start here is left unhandled.
            if (!held_) return false;
            held_ = false;
            button_up.emit();
            // Dragging off before letting go cancels the activation, though button_up has still
            // fired.
            if (inside) activate();
            return true;
        case PointerEvent::Kind::Motion: return held_;
    }
    return false;
}

bool Button::gui_key(const KeyEvent& event) {
    if (disabled_ || !event.pressed) return false;
    if (event.key != Key::Enter && event.key != Key::KpEnter && event.key != Key::Space) return false;
    // A held key repeats, but one press is one activation.
    if (!event.echo) activate();
    // Repeats are still consumed, so they do not pass on as unhandled keys.
    return true;
}

std::string_view Button::draw_state() const {
    // The order sets the priority: disabled hides a toggled-on look, and pressed wins over hover.
    if (disabled_) return "disabled";
    if (held_ || (toggle_mode && toggled_on_)) return "pressed";
    if (is_hovered()) return "hover";
    return "normal";
}

const TextLayout& Button::caption_layout(const TextFace& face) const {
    caption_.set_text(auto_translate_ ? translate_view_for(*this, text_) : std::string_view(text_));
    caption_.set_font_size(theme_font_size());
    return caption_.layout(face);
}

Vec2 Button::content_minimum_size() const {
    // The size comes from the normal style whatever the state, so hovering or pressing does not
    // change the layout.
    const StyleBox box = theme_style("normal");
    const Vec2 text = caption_layout(face_for(*this)).measure();
    return text + box.padding_size();
}

Rect2 Button::caption_rect() const { return theme_style("normal").content_rect({{}, size()}); }

void Button::draw(Canvas& canvas) const {
    const std::string_view state = draw_state();
    const Rect2 r{{}, size()};
    theme_style(state).draw(canvas, r);
    if (has_focus()) theme_style("focus").draw(canvas, r);

    const TextFace face = face_for(*this);
    const TextLayout& layout = caption_layout(face);
    if (layout.line_count() == 0) return;
    std::string color_name = "font_color";
    // The state name forms the theme key, as in "font_pressed_color"; the focus colour applies
    // only in the normal state.
    if (state != "normal") color_name = "font_" + std::string(state) + "_color";
    else if (has_focus()) color_name = "font_focus_color";
    const Rect2 area = caption_rect();
    const Vec2 text = layout.measure();
    double x = area.position.x;
    // For an area at x 10, 100 wide, and text 40 wide, centring gives 40 and right alignment gives
    // 70.
    if (alignment_ == HorizontalAlignment::Center) x += (area.size.x - text.x) / 2.0;
    if (alignment_ == HorizontalAlignment::Right) x += area.size.x - text.x;
    const double y = area.position.y + (area.size.y - text.y) / 2.0;
    draw_text(canvas, face.font, layout, {{std::round(x), std::round(y)}}, theme_color(color_name));
}

}  // namespace engine
