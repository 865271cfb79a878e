/*
 * Shows a text and keeps its minimum size in step with what shapes it. The setters and the locale
 * and font signals end in notify_minimum_size_changed(), which has content_minimum_size() measure
 * again. Measuring, lines(), text_rect() and draw() all go through block(), which first brings the
 * one stored TextBlock up to date, so they work from the same text, font size and wrap width.
 */
#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font_server.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/translation.hpp"

namespace engine {

Label::Label(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {
    resized.connect(*this, [this] {
        // Wrapped text grows or shrinks in height with the width.
        if (autowrap_) notify_minimum_size_changed();
    });
}

void Label::set_text(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    notify_minimum_size_changed();
}

std::string Label::displayed_text() const { return auto_translate_ ? translate_for(*this, text_) : text_; }

void Label::set_auto_translate(bool on) {
    auto_translate_ = on;
    notify_minimum_size_changed();
}

void Label::set_autowrap(bool on) {
    autowrap_ = on;
    notify_minimum_size_changed();
}

void Label::set_font_size_override(int size) {
    // Zero means no override, so a negative size also returns the label to the theme's font size.
    font_size_override_ = std::max(0, size);
    notify_minimum_size_changed();
}

int Label::font_size() const { return font_size_override_ > 0 ? font_size_override_ : theme_font_size(); }

Color Label::font_color() const { return color_override_ ? *color_override_ : theme_color("font_color"); }

void Label::enter_tree() {
    Control::enter_tree();
    locale_watch_ = tree()->system<TranslationServer>().locale_changed.connect(
        *this, [this] { notify_minimum_size_changed(); });
    font_watch_ = tree()->system<FontServer>().font_changed.connect(*this, [this] { notify_minimum_size_changed(); });
    // Entering can change the theme and language in effect, so an earlier measurement may no
    // longer hold.
    notify_minimum_size_changed();
}

void Label::exit_tree() {
    // enter_tree() connects anew each time; without this, a label that came back would be notified
    // twice.
    locale_watch_.disconnect();
    font_watch_.disconnect();
}

const TextBlock& Label::block() const {
    block_.set_text(auto_translate_ ? translate_view_for(*this, text_) : std::string_view(text_));
    block_.set_font_size(font_size());
    block_.set_wrap_width(autowrap_ ? size().x : 0.0);
    return block_;
}

std::vector<std::string> Label::lines() const {
    const TextLayout& layout = block().layout(face_for(*this));
    std::vector<std::string> out;
    for (int l = 0; l < layout.line_count(); ++l) out.push_back(layout.line_text(l));
    return out;
}

Vec2 Label::content_minimum_size() const {
    // Wrapped text takes the width it is given.
    if (autowrap_) return {0.0, block().measure(face_for(*this)).y};
    return block().measure(face_for(*this));
}

TextPlacement Label::placement() const {
    TextPlacement placement;
    placement.box = size();
    placement.horizontal = h_align_;
    placement.vertical = v_align_;
    return placement;
}

Rect2 Label::text_rect() const {
    return text_bounds(block().layout(face_for(*this)), placement());
}

void Label::draw(Canvas& canvas) const {
    block().draw(canvas, face_for(*this), placement(), font_color());
}

}  // namespace engine
