/*
 * Keeps a label's source text in step with the block that lays it out and draws it, and places
 * that block around the node's origin. A change of text or of the markup switch goes through
 * refresh_block(), which hands the block either the source or the text parsed from it. Measuring
 * and drawing share placement(), so the reported boxes follow the same alignment as the drawn
 * text.
 */
#include "engine/scene2d/label2d.hpp"

namespace engine {

Label2D::Label2D(std::string name, std::string text) : Node2D(std::move(name)), source_(std::move(text)) {
    block_.set_text(source_);
}

// Copied into the label's own string, whose room is kept: a clock's text changes without allocating.
void Label2D::set_text(std::string_view text) {
    if (text == source_) return;
    source_.assign(text);
    refresh_block();
}

void Label2D::set_markup_enabled(bool on) {
    if (on == markup_enabled_) return;
    markup_enabled_ = on;
    refresh_block();
}

void Label2D::refresh_block() {
    if (markup_enabled_) {
        parse_markup_into(source_, markup_);
        block_.set_text(markup_.text);
    } else {
        // Drops the last parse, which draw() passes on only while markup is on.
        markup_ = {};
        block_.set_text(source_);
    }
}

// The box is as wide as the widest line, so only its origin depends on the alignment: for a width
// of 80, x is 0 for Left, -40 for Center and -80 for Right.
TextPlacement Label2D::placement(const TextLayout& layout) const {
    const double width = layout.measure().x;
    TextPlacement p;
    p.box = {width, 0.0};
    p.horizontal = alignment_;
    if (alignment_ == HorizontalAlignment::Center) p.origin.x = -width * 0.5;
    if (alignment_ == HorizontalAlignment::Right) p.origin.x = -width;
    return p;
}

// Refills one shared vector on each call, so a list returned earlier changes with the next call;
// copy it to keep it.
const std::vector<Glyph>& Label2D::glyphs() const {
    const TextLayout& l = layout();
    const TextPlacement p = placement(l);
    glyphs_.clear();
    for (const LaidGlyph& g : l.glyphs()) {
        if (!g.ink) continue;
        const Vec2 start = line_origin(l, g.line, p);
        glyphs_.push_back({g.code_point, {start.x + g.pen, start.y}, {g.advance, l.line_height()}, g.line});
    }
    return glyphs_;
}

Rect2 Label2D::rect() const {
    const TextLayout& l = layout();
    return {placement(l).origin, l.measure()};
}

void Label2D::draw(Canvas& canvas) const {
    const TextFace face = face_for(*this);
    if (!face.font || block_.text().empty()) return;
    const TextPlacement p = placement(block_.layout(face));
    if (outline_size_ > 0) {
        const double o = outline_size_;
        const Vec2 around[] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}};
        // Drawn before the text, so the text lies over its outline.
        block_.draw_copies(canvas, face, p, around, outline_color_);
    }
    if (markup_enabled_)
        block_.draw(canvas, face, p, self_modulate(), {&markup_, 0.0});
    else
        block_.draw(canvas, face, p, self_modulate());
}

}  // namespace engine
