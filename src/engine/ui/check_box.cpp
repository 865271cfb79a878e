/*
 * Reuses the button's input handling and caption layout but replaces its size and its drawing.
 * box_size() feeds the minimum size, the caption's place and the box itself, so the three stay in
 * step. draw() paints the box, then the focus border, the mark and the caption, each over what
 * came before.
 */
#include "engine/ui/check_box.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.hpp"
#include "engine/render/font_server.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
    // With this on, each activation in Button flips the state that draw() shows as the mark.
    toggle_mode = true;
    set_alignment(HorizontalAlignment::Left);
}

double CheckBox::box_size() const {
    const double s = theme_constant("box_size");
    // A theme value of zero or less falls back to 24.
    return s > 0.0 ? s : 24.0;
}

Vec2 CheckBox::content_minimum_size() const {
    const Vec2 text = caption_layout(face_for(*this)).measure();
    // Without a caption no gap is added, so the minimum is just the box.
    const double gap = text.x > 0.0 ? theme_constant("separation") : 0.0;
    return {box_size() + gap + text.x, std::max(box_size(), text.y)};
}

Rect2 CheckBox::caption_rect() const {
    const double left = box_size() + theme_constant("separation");
    // A control narrower than the box and gap gets a caption area of zero width, not a negative
    // one.
    return {{left, 0.0}, {std::max(0.0, size().x - left), size().y}};
}

void CheckBox::draw(Canvas& canvas) const {
    const double s = box_size();
    const Rect2 box{{0.0, std::round((size().y - s) / 2.0)}, {s, s}};
    theme_style("box").draw(canvas, box);
    if (has_focus()) {
        StyleBox focus = theme_style("box");
        // A clear background lets the box already drawn show through, so this pass adds only the
        // border.
        focus.background = {0, 0, 0, 0};
        focus.border = theme_color("check_color");
        focus.border_width = std::max(focus.border_width, 2);
        focus.draw(canvas, box);
    }
    if (button_pressed()) {
        // A 24 wide box gives an inset of 6 and a mark 12 wide.
        const double inset = std::round(s * 0.25);
        Color mark = theme_color("check_color");
        if (disabled()) mark.a *= 0.5;
        canvas.draw_rect({{box.position.x + inset, box.position.y + inset}, {s - 2 * inset, s - 2 * inset}}, mark);
    }
    // The caption is drawn by the button, inside caption_rect, without the button's panel.
    const TextFace face = face_for(*this);
    const TextLayout& layout = caption_layout(face);
    if (layout.line_count() == 0) return;
    const Rect2 area = caption_rect();
    const Vec2 text = layout.measure();
    Color color = theme_color(disabled() ? "font_disabled_color" : is_hovered() || has_focus() ? "font_hover_color"
                                                                                                 : "font_color");
    draw_text(canvas, face.font, layout,
              {{area.position.x, std::round(area.position.y + (area.size.y - text.y) / 2.0)}}, color);
}

}  // namespace engine
