// LineEdit: a one-line text field. Typed characters (CharacterEvents) go to insert_text while the
// field has the focus; editing keys come as KeyEvents: Backspace, Delete, Left, Right, Home, End,
// and Enter, which submits. The caret blinks while the field has the focus.
#pragma once

#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class LineEdit : public Control {
public:
    static constexpr double CARET_BLINK_PERIOD = 0.5;  // seconds shown, then as long hidden

    explicit LineEdit(std::string name = "LineEdit");

    std::string text() const;
    const std::u32string& text32() const { return text_; }
    // Replaces the text without emitting text_changed; the caret goes to the end.
    void set_text(std::string_view text);
    std::string placeholder_text;
    // 0: no limit; longer input is cut.
    std::size_t max_length = 0;
    bool editable = true;

    // Inserts at the caret; control characters are dropped.
    void insert_text(std::u32string_view text);
    std::size_t caret_column() const { return caret_; }
    void set_caret_column(std::size_t column);
    bool caret_visible() const;

    Signal<std::string> text_changed;
    Signal<std::string> text_submitted;

    bool releases_focus_on_outside_press() const override { return true; }
    bool gui_pointer(const PointerEvent& event) override;
    bool gui_key(const KeyEvent& event) override;
    bool gui_text(std::u32string_view text) override {
        insert_text(text);
        return true;
    }
    void process(double delta) override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "LineEdit"; }
    Vec2 content_minimum_size() const override;

private:
    void changed();
    void restart_blink() { blink_time_ = 0.0; }
    double caret_x(std::size_t column) const;

    std::u32string text_;
    std::size_t caret_ = 0;
    double blink_time_ = 0.0;
    mutable double scroll_x_ = 0.0;
};

}  // namespace engine
