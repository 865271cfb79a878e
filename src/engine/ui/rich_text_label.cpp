/*
 * Shows marked-up text by splitting it in two: the plain text goes to a TextBlock for measuring
 * and layout, and the parsed markup joins it only when drawing. Both come from markup(), which
 * parses again only when the source text or its translation differs from the last one. Changes of
 * text, size, locale or font just report a new minimum size; the cache and block catch up when
 * next read.
 */
#include "engine/ui/rich_text_label.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font_server.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/translation.hpp"

namespace engine {

RichTextLabel::RichTextLabel(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {}

void RichTextLabel::set_text(std::string_view text) {
    // The same text set again costs no new layout.
    if (text == text_) return;
    text_.assign(text);
    notify_minimum_size_changed();
}

void RichTextLabel::set_auto_translate(bool on) {
    auto_translate_ = on;
    notify_minimum_size_changed();
}

void RichTextLabel::set_font_size_override(int size) {
    font_size_override_ = std::max(0, size);
    notify_minimum_size_changed();
}

int RichTextLabel::font_size() const { return font_size_override_ > 0 ? font_size_override_ : theme_font_size(); }
Color RichTextLabel::default_color() const { return theme_color("default_color"); }

const MarkupText& RichTextLabel::markup() const {
    const std::string_view source = auto_translate_ ? translate_view_for(*this, text_) : std::string_view(text_);
    // The comparison is by content, so a locale change is noticed here without a signal. The flag
    // covers the first call, when nothing has been parsed yet.
    if (!cache_valid_ || source != cache_source_) {
        parse_markup_into(source, cache_);
        cache_source_ = source;
        cache_valid_ = true;
    }
    return cache_;
}

void RichTextLabel::enter_tree() {
    Control::enter_tree();
    locale_watch_ = tree()->system<TranslationServer>().locale_changed.connect(
        *this, [this] { notify_minimum_size_changed(); });
    font_watch_ = tree()->system<FontServer>().font_changed.connect(*this, [this] { notify_minimum_size_changed(); });
    // The locale or font may have changed while the label was out of the tree and its watches were
    // disconnected.
    notify_minimum_size_changed();
}

void RichTextLabel::exit_tree() {
    locale_watch_.disconnect();
    font_watch_.disconnect();
}

const TextBlock& RichTextLabel::block() const {
    block_.set_text(markup().text);
    block_.set_font_size(font_size());
    return block_;
}

Vec2 RichTextLabel::content_minimum_size() const {
    return block().layout(face_for(*this)).measure();
}

TextPlacement RichTextLabel::placement() const {
    TextPlacement placement;
    placement.box = size();
    placement.horizontal = h_align_;
    return placement;
}

Rect2 RichTextLabel::text_rect() const {
    return text_bounds(block().layout(face_for(*this)), placement());
}

void RichTextLabel::draw(Canvas& canvas) const {
    // Both block() and markup() may refresh the cache, in either order: the first call parses and
    // the second finds the same source, so the pointer matches the text laid out.
    block().draw(canvas, face_for(*this), placement(), default_color(), {&markup(), time_});
}

}  // namespace engine
