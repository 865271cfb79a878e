// Button: a clickable, focusable control with a caption (a text key when auto_translate is on).
// `pressed` fires when a press that began on the button is released over it, or when Enter or
// Space is pressed while it has the focus. With toggle_mode each activation flips
// button_pressed() and fires `toggled` too. A disabled button ignores all input.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/render/text_align.hpp"
#include "engine/render/text_block.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class Button : public Control {
public:
    explicit Button(std::string name = "Button", std::string text = {});

    const std::string& text() const { return text_; }
    // Copied into the text kept, whose storage is reused: a number shown anew every frame does
    // not allocate.
    void set_text(std::string_view text);
    std::string displayed_text() const;
    bool auto_translate() const { return auto_translate_; }
    void set_auto_translate(bool on);
    HorizontalAlignment alignment() const { return alignment_; }
    void set_alignment(HorizontalAlignment a) { alignment_ = a; }

    bool disabled() const { return disabled_; }
    void set_disabled(bool disabled);
    bool toggle_mode = false;
    // The toggled state; set_pressed emits `toggled` when it changes.
    bool button_pressed() const { return toggled_on_; }
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on) { toggled_on_ = on; }
    // Held down by the pointer right now.
    bool is_held() const { return held_; }

    // The look it is drawn with: "disabled", "pressed", "hover" or "normal".
    std::string_view draw_state() const;

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

    bool can_take_focus() const override { return !disabled_ && Control::can_take_focus(); }
    bool gui_pointer(const PointerEvent& event) override;
    bool gui_key(const KeyEvent& event) override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "Button"; }
    Vec2 content_minimum_size() const override;
    void activate();
    // Where the caption goes; a check box keeps room for its box.
    virtual Rect2 caption_rect() const;
    // The shown caption, laid out again only when its text, size or font changes; no lines when
    // there is no caption.
    const TextLayout& caption_layout(const TextFace& face) const;

private:

    std::string text_;
    mutable TextBlock caption_;
    bool auto_translate_ = true;
    HorizontalAlignment alignment_ = HorizontalAlignment::Center;
    bool disabled_ = false;
    bool toggled_on_ = false;
    bool held_ = false;
};

}  // namespace engine
