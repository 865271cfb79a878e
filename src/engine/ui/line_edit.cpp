/*
 * Edits one line of text held as UTF-32 code points, so the caret, max_length and erasing count
 * code points and UTF-8 appears only where text enters or leaves. Typing, Backspace and Delete end
 * in changed(), which restarts the blink and emits text_changed; set_text emits nothing. caret_x
 * turns a column into a distance, and both clicks and drawing rely on it. draw also moves
 * scroll_x_ to keep the caret in view, and gui_pointer reads that offset, so a click is matched to
 * the scroll of the last draw.
 */
#include "engine/ui/line_edit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/font_server.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    focus_mode = FocusMode::All;
    mouse_filter = MouseFilter::Stop;
    // The blink clock stands still without the focus, so it restarts here to show the caret at
    // once when the focus comes back.
    focus_entered.connect(*this, [this] { restart_blink(); });
}

std::string LineEdit::text() const { return utf8_encode(text_); }

void LineEdit::set_text(std::string_view text) {
    text_ = utf8_decode(text);
    if (max_length > 0 && text_.size() > max_length) text_.resize(max_length);
    caret_ = text_.size();
}

void LineEdit::changed() {
    restart_blink();
    text_changed.emit(text());
}

void LineEdit::insert_text(std::u32string_view input) {
    if (!editable) return;
    std::u32string clean;
    // Newline and tab fall under 0x20 and are dropped, which keeps typed text on one line.
    // Surrogates and values above 0x10FFFF are not characters and could not be encoded as valid
    // UTF-8.
    for (char32_t c : input)
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
            clean.push_back(c);
    if (max_length > 0) {
        // The text can already be over the limit when max_length is lowered later. With 7
        // characters and a limit of 5 the unsigned subtraction would wrap to a huge number, so the
        // room is 0 instead.
        const std::size_t room = text_.size() < max_length ? max_length - text_.size() : 0;
        if (clean.size() > room) clean.resize(room);
    }
    // Input that was filtered out or found no room emits no text_changed.
    if (clean.empty()) return;
    text_.insert(caret_, clean);
    caret_ += clean.size();
    changed();
}

void LineEdit::set_caret_column(std::size_t column) {
    caret_ = std::min(column, text_.size());
    restart_blink();
}

bool LineEdit::caret_visible() const {
    // One cycle is two periods, 1.0 s: at 0.3 s the caret shows, at 0.7 s it is hidden, at 1.2 s
    // it shows again.
    return has_focus() && std::fmod(blink_time_, 2.0 * CARET_BLINK_PERIOD) < CARET_BLINK_PERIOD;
}

void LineEdit::process(double delta) {
    if (has_focus()) blink_time_ += delta;
}

bool LineEdit::gui_key(const KeyEvent& event) {
    if (!event.pressed) return false;
    switch (event.key) {
        case Key::Enter:
        case Key::KpEnter:
            // A held Enter submits once; its repeats are still consumed.
            if (!event.echo) text_submitted.emit(text());
            return true;
        case Key::Backspace:
            // At the start of the text, or when not editable, nothing changes and no signal goes
            // out, yet the key counts as handled.
            if (editable && caret_ > 0) {
                text_.erase(caret_ - 1, 1);
                --caret_;
                changed();
            }
            return true;
        case Key::Delete:
            if (editable && caret_ < text_.size()) {
                text_.erase(caret_, 1);
                changed();
            }
            return true;
        // The column is unsigned, so stepping left from 0 must be caught here; stepping right past
        // the end is clamped by set_caret_column.
        case Key::Left: set_caret_column(caret_ > 0 ? caret_ - 1 : 0); return true;
        case Key::Right: set_caret_column(caret_ + 1); return true;
        case Key::Home: set_caret_column(0); return true;
        case Key::End: set_caret_column(text_.size()); return true;
        default: return false;
    }
}

double LineEdit::caret_x(std::size_t column) const {
    const TextFace face = face_for(*this);
    const int fs = theme_font_size();
    double x = 0.0;
    // A column past the end gives the width of the whole text.
    for (std::size_t i = 0; i < column && i < text_.size(); ++i) x += pen_advance(*face.metrics, text_[i], fs);
    return x;
}

bool LineEdit::gui_pointer(const PointerEvent& event) {
    if (event.kind != PointerEvent::Kind::Press || event.button != MOUSE_BUTTON_LEFT) return false;
    // The caret goes to the gap nearest the click.
    const Rect2 area = theme_style("normal").content_rect({{}, size()});
    // The click is moved into text coordinates: less the box's padding, plus what is scrolled off.
    // With gaps at 0, 10 and 20, an x of 14 is 4 from the second gap and picks column 1; a tie
    // keeps the left gap.
    const double x = event.local.x - area.position.x + scroll_x_;
    std::size_t best = 0;
    double best_d = std::abs(x);
    for (std::size_t i = 1; i <= text_.size(); ++i) {
        const double d = std::abs(caret_x(i) - x);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    set_caret_column(best);
    return true;
}

Vec2 LineEdit::content_minimum_size() const {
    // Room for four wide letters and one line. The text itself does not count, so typing never
    // changes the minimum size.
    const FontMetrics& m = *face_for(*this).metrics;
    return Vec2{m.advance(U'M', theme_font_size()) * 4.0, m.line_height(theme_font_size())} +
           theme_style("normal").padding_size();
}

void LineEdit::draw(Canvas& canvas) const {
    const bool focused = has_focus();
    const StyleBox box = theme_style(focused ? "focus" : "normal");
    box.draw(canvas, {{}, size()});
    const Rect2 area = box.content_rect({{}, size()});
    const TextFace face = face_for(*this);
    const int fs = theme_font_size();
    const double lh = face.metrics->line_height(fs);
    const double y = std::round(area.position.y + (area.size.y - lh) / 2.0);

    // Keep the caret in view when the text is wider than the field.
    const double cx = caret_x(caret_);
    // The 2.0 is the caret's width, kept inside the right edge. With an area 100 wide and the
    // caret at 130, the scroll becomes 32 and the caret covers 98 to 100.
    if (cx - scroll_x_ > area.size.x - 2.0) scroll_x_ = cx - area.size.x + 2.0;
    if (cx < scroll_x_) scroll_x_ = cx;
    if (scroll_x_ < 0.0) scroll_x_ = 0.0;

    if (text_.empty()) {
        if (!placeholder_text.empty()) {
            Color c = theme_color("font_color");
            c.a *= 0.5;
            draw_text(canvas, face.font, TextLayout(*face.metrics, fs, placeholder_text), {{area.position.x, y}}, c);
        }
    } else {
        // Only the characters that fit are drawn, as the canvas has no clipping.
        std::size_t first = 0;
        while (first < text_.size() && caret_x(first + 1) <= scroll_x_ + 0.5) ++first;
        // On the left only characters wholly scrolled off are skipped; on the right a character
        // must end inside the area, give or take half a unit. With characters 10 wide, a scroll of
        // 32 and an area of 100, indices 3 to 12 are drawn.
        std::size_t last = first;
        while (last < text_.size() && caret_x(last + 1) - scroll_x_ <= area.size.x + 0.5) ++last;
        const std::u32string_view shown = std::u32string_view(text_).substr(first, last - first);
        draw_text(canvas, face.font, TextLayout(*face.metrics, fs, utf8_encode(shown)),
                  {{area.position.x + caret_x(first) - scroll_x_, y}}, theme_color("font_color"));
    }
    if (caret_visible())
        canvas.draw_rect({{std::round(area.position.x + cx - scroll_x_), y}, {2.0, lh}}, theme_color("caret_color"));
}

}  // namespace engine
