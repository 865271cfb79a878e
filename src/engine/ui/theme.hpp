// Theme: the look of interface widgets. Items are looked up by widget type ("Button") and item
// name ("font_color"); a type variation ("KeyLabel") names its base type, and anything the
// variation does not set comes from the base, then from the theme's fallbacks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace engine {

class Canvas;

struct StyleBox {
    Color background{0.0, 0.0, 0.0, 0.0};
    Color border{0.0, 0.0, 0.0, 0.0};
    int border_width = 0;
    // Corners are cut in whole-pixel steps, as a pixel-art panel would be drawn.
    int corner_radius = 0;
    // Space between the box's edge and its content.
    double padding_left = 0.0, padding_top = 0.0, padding_right = 0.0, padding_bottom = 0.0;

    void set_padding(double all) { padding_left = padding_top = padding_right = padding_bottom = all; }
    Vec2 padding_size() const { return {padding_left + padding_right, padding_top + padding_bottom}; }
    Rect2 content_rect(const Rect2& outer) const;
    bool is_empty() const { return background.a <= 0.0 && (border_width <= 0 || border.a <= 0.0); }
    void draw(Canvas& canvas, const Rect2& rect) const;
};

// "#RRGGBB" or "#RRGGBBAA" (the "#" optional); nothing for anything else.
bool parse_html_color(std::string_view text, Color& out);
Color html_color(std::string_view text, Color fallback = {});

class Theme {
public:
    void set_color(std::string_view type, std::string_view name, Color value);
    void set_constant(std::string_view type, std::string_view name, double value);
    void set_font_size(std::string_view type, std::string_view name, int value);
    void set_style(std::string_view type, std::string_view name, StyleBox value);
    // `variation` looks like `base` except where it sets its own items.
    void set_type_variation(std::string_view variation, std::string_view base);

    bool has_type(std::string_view type) const;
    std::string base_of(std::string_view type) const;

    Color color(std::string_view type, std::string_view name) const;
    double constant(std::string_view type, std::string_view name) const;
    int font_size(std::string_view type, std::string_view name = "font_size") const;
    StyleBox style(std::string_view type, std::string_view name) const;

    Color fallback_color{1.0, 1.0, 1.0, 1.0};
    int fallback_font_size = 16;

    // Deep navy panels, warm gold accents and white text: the look of a tree without a theme.
    static std::shared_ptr<const Theme> make_default();

private:
    template <class V>
    using Table = std::map<std::string, std::map<std::string, V, std::less<>>, std::less<>>;

    template <class V>
    const V* find(const Table<V>& table, std::string_view type, std::string_view name) const;

    Table<Color> colors_;
    Table<double> constants_;
    Table<int> font_sizes_;
    Table<StyleBox> styles_;
    std::map<std::string, std::string, std::less<>> variations_;
};

}  // namespace engine
