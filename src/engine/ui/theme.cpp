#include "engine/ui/theme.hpp"

#include "engine/render/markup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.hpp"

namespace engine {

Rect2 StyleBox::content_rect(const Rect2& outer) const {
    const Vec2 pos{outer.position.x + padding_left, outer.position.y + padding_top};
    const Vec2 size{std::max(0.0, outer.size.x - padding_left - padding_right),
                    std::max(0.0, outer.size.y - padding_top - padding_bottom)};
    return {pos, size};
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    if (rect.size.x <= 0.0 || rect.size.y <= 0.0 || is_empty()) return;
    const double w = rect.size.x, h = rect.size.y;
    const int radius = std::clamp(corner_radius, 0, static_cast<int>(std::min(w, h) / 2.0));
    const double bw = std::clamp(static_cast<double>(border_width), 0.0, std::min(w, h) / 2.0);
    const bool has_border = bw > 0.0 && border.a > 0.0;
    // A stepped corner: row i from the corner is inset by radius - i pixels, so rounding is drawn
    // as horizontal strips; the rest is one rectangle.
    auto fill = [&](const Rect2& r, Color c) {
        if (radius == 0) {
            canvas.draw_rect(r, c);
            return;
        }
        const double rw = r.size.x, rh = r.size.y;
        const int steps = std::min(radius, static_cast<int>(std::min(rw, rh) / 2.0));
        for (int i = 0; i < steps; ++i) {
            const double inset = steps - i;
            canvas.draw_rect({{r.position.x + inset, r.position.y + i}, {rw - 2 * inset, 1.0}}, c);
            canvas.draw_rect({{r.position.x + inset, r.position.y + rh - 1 - i}, {rw - 2 * inset, 1.0}}, c);
        }
        if (rh - 2 * steps > 0) canvas.draw_rect({{r.position.x, r.position.y + steps}, {rw, rh - 2 * steps}}, c);
    };
    if (has_border) {
        fill(rect, border);
        if (background.a > 0.0) fill({{rect.position.x + bw, rect.position.y + bw}, {w - 2 * bw, h - 2 * bw}}, background);
    } else {
        fill(rect, background);
    }
}

bool parse_html_color(std::string_view text, Color& out) {
    // Theme files may leave out the '#'.
    const std::string with_hash = text.starts_with('#') ? std::string(text) : "#" + std::string(text);
    const std::optional<Color> parsed = parse_hex_color(with_hash);
    if (!parsed) return false;
    out = *parsed;
    return true;
}

Color html_color(std::string_view text, Color fallback) {
    Color c;
    return parse_html_color(text, c) ? c : fallback;
}

void Theme::set_color(std::string_view type, std::string_view name, Color value) {
    colors_[std::string(type)][std::string(name)] = value;
}
void Theme::set_constant(std::string_view type, std::string_view name, double value) {
    constants_[std::string(type)][std::string(name)] = value;
}
void Theme::set_font_size(std::string_view type, std::string_view name, int value) {
    font_sizes_[std::string(type)][std::string(name)] = std::max(1, value);
}
void Theme::set_style(std::string_view type, std::string_view name, StyleBox value) {
    styles_[std::string(type)][std::string(name)] = value;
}
void Theme::set_type_variation(std::string_view variation, std::string_view base) {
    // A variation of itself would loop forever in lookups.
    if (variation == base) return;
    variations_[std::string(variation)] = std::string(base);
}

bool Theme::has_type(std::string_view type) const {
    auto in = [&](const auto& t) { return t.find(type) != t.end(); };
    return variations_.find(type) != variations_.end() || in(colors_) || in(constants_) || in(font_sizes_) ||
           in(styles_);
}

std::string Theme::base_of(std::string_view type) const {
    auto it = variations_.find(type);
    return it == variations_.end() ? std::string() : it->second;
}

template <class V>
const V* Theme::find(const Table<V>& table, std::string_view type, std::string_view name) const {
    // Walk variation -> base; the hop limit guards against cycles built by hand.
    std::string current(type);
    for (int hops = 0; hops < 8 && !current.empty(); ++hops) {
        if (auto t = table.find(current); t != table.end())
            if (auto item = t->second.find(name); item != t->second.end()) return &item->second;
        current = base_of(current);
    }
    return nullptr;
}

Color Theme::color(std::string_view type, std::string_view name) const {
    const Color* c = find(colors_, type, name);
    return c ? *c : fallback_color;
}
double Theme::constant(std::string_view type, std::string_view name) const {
    const double* c = find(constants_, type, name);
    return c ? *c : 0.0;
}
int Theme::font_size(std::string_view type, std::string_view name) const {
    const int* s = find(font_sizes_, type, name);
    return s ? *s : fallback_font_size;
}
StyleBox Theme::style(std::string_view type, std::string_view name) const {
    const StyleBox* s = find(styles_, type, name);
    return s ? *s : StyleBox{};
}

std::shared_ptr<const Theme> Theme::make_default() {
    auto t = std::make_shared<Theme>();
    const Color white = html_color("#FFFFFF");
    const Color gold = html_color("#FFD65C");
    const Color navy = html_color("#141B33");
    const Color navy_light = html_color("#1F2A4D");
    const Color navy_hover = html_color("#2B3A66");
    const Color navy_pressed = html_color("#0D1224");
    const Color edge = html_color("#3A4A80");
    const Color muted = html_color("#7A84A6");

    auto box = [](Color bg, Color border, int width, int radius, double pad) {
        StyleBox s;
        s.background = bg;
        s.border = border;
        s.border_width = width;
        s.corner_radius = radius;
        s.set_padding(pad);
        return s;
    };

    t->set_color("Label", "font_color", white);
    t->set_font_size("Label", "font_size", 24);
    t->set_type_variation("KeyLabel", "Label");
    t->set_color("KeyLabel", "font_color", gold);
    t->set_font_size("KeyLabel", "font_size", 32);
    t->set_type_variation("TitleLabel", "Label");
    t->set_font_size("TitleLabel", "font_size", 40);
    t->set_color("TitleLabel", "font_color", gold);

    t->set_color("RichTextLabel", "default_color", white);
    t->set_font_size("RichTextLabel", "font_size", 24);

    t->set_color("Button", "font_color", white);
    t->set_color("Button", "font_hover_color", gold);
    t->set_color("Button", "font_pressed_color", gold);
    t->set_color("Button", "font_focus_color", gold);
    t->set_color("Button", "font_disabled_color", muted);
    t->set_font_size("Button", "font_size", 28);
    t->set_style("Button", "normal", box(navy_light, edge, 2, 4, 8));
    t->set_style("Button", "hover", box(navy_hover, gold, 2, 4, 8));
    t->set_style("Button", "pressed", box(navy_pressed, gold, 2, 4, 8));
    t->set_style("Button", "focus", box({0, 0, 0, 0}, gold, 2, 4, 8));
    t->set_style("Button", "disabled", box(navy, muted, 2, 4, 8));

    t->set_type_variation("CheckBox", "Button");
    t->set_color("CheckBox", "check_color", gold);
    t->set_constant("CheckBox", "box_size", 24);
    t->set_constant("CheckBox", "separation", 10);
    t->set_style("CheckBox", "box", box(navy_pressed, edge, 2, 2, 0));

    t->set_style("HSlider", "track", box(navy_pressed, edge, 2, 2, 0));
    t->set_style("HSlider", "fill", box(gold, {0, 0, 0, 0}, 0, 2, 0));
    t->set_style("HSlider", "grabber", box(white, gold, 2, 2, 0));
    t->set_style("HSlider", "grabber_focus", box(gold, white, 2, 2, 0));
    t->set_constant("HSlider", "track_height", 8);
    t->set_constant("HSlider", "grabber_size", 20);

    t->set_color("LineEdit", "font_color", white);
    t->set_color("LineEdit", "caret_color", gold);
    t->set_font_size("LineEdit", "font_size", 24);
    t->set_style("LineEdit", "normal", box(navy_pressed, edge, 2, 2, 6));
    t->set_style("LineEdit", "focus", box(navy_pressed, gold, 2, 2, 6));

    t->set_style("Panel", "panel", box(navy, edge, 2, 6, 12));
    t->set_style("PanelContainer", "panel", box(navy, edge, 2, 6, 12));
    t->set_style("ScrollContainer", "scrollbar", box(gold, {0, 0, 0, 0}, 0, 1, 0));
    t->set_constant("ScrollContainer", "scrollbar_width", 6);
    return t;
}

}  // namespace engine
