/*
 * Fills a theme with colours, font sizes, style boxes and constants, each filed under a control
 * type and an item name. The colours come from the palette passed in, so another palette gives the
 * same shapes in other colours. A variation names its base type and sets just what differs from
 * it. menu_theme() keeps one theme, made from the default palette, for everyone to share.
 */
#include "game/ui/menu_theme.hpp"

namespace game {

namespace {

// The numbers in the calls below read as border width, corner radius and padding: 3, 4, 10 is a
// border of 3, corners of 4 and padding of 10.
engine::StyleBox box(engine::Color bg, engine::Color border, int border_width, int radius, double pad) {
    engine::StyleBox s;
    s.background = bg;
    s.border = border;
    s.border_width = border_width;
    s.corner_radius = radius;
    s.set_padding(pad);
    return s;
}

// Fully transparent, for a background or border that must not show.
constexpr engine::Color CLEAR{0.0, 0.0, 0.0, 0.0};

// Scales the alpha the colour already has rather than replacing it: 0.8 faded by 0.5 gives 0.4.
// The colour is a copy, so the palette keeps its own.
engine::Color faded(engine::Color c, double alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

// Each call builds a new theme; it is handed out as const, so those who share it cannot restyle
// each other's controls.
std::shared_ptr<const engine::Theme> make_menu_theme(const MenuPalette& p) {
    auto t = std::make_shared<engine::Theme>();
    // The fallbacks repeat the colour and size of Label below; change them together.
    t->fallback_color = p.text;
    t->fallback_font_size = 24;

    t->set_color("Label", "font_color", p.text);
    t->set_font_size("Label", "font_size", 24);
    t->set_type_variation("TitleLabel", "Label");
    t->set_color("TitleLabel", "font_color", p.record);
    t->set_font_size("TitleLabel", "font_size", 40);
    t->set_type_variation("HeaderLabel", "Label");
    t->set_color("HeaderLabel", "font_color", p.accent);
    t->set_font_size("HeaderLabel", "font_size", 28);
    t->set_type_variation("MutedLabel", "Label");
    t->set_color("MutedLabel", "font_color", p.text_muted);
    t->set_font_size("MutedLabel", "font_size", 18);
    // The key to press in a run: a light letter on a dark cap ringed in gold, readable on both
    // arenas at a glance.
    t->set_type_variation("KeyLabel", "Label");
    t->set_color("KeyLabel", "font_color", p.text);
    t->set_font_size("KeyLabel", "font_size", 56);
    t->set_style("KeyLabel", "normal", box(faded(p.panel, 0.92), p.record, 3, 6, 12));
    // The controls screen's marks of where each action's lane lies.
    t->set_type_variation("RemapLabel", "Label");
    t->set_color("RemapLabel", "font_color", p.record);
    t->set_font_size("RemapLabel", "font_size", 32);
    // The tutorial's hint, over the arena during a run.
    t->set_type_variation("HintLabel", "Label");
    // Only the size is set here and only the colour in RecordLabel; the rest is left to Label.
    t->set_font_size("HintLabel", "font_size", 26);
    t->set_type_variation("RecordLabel", "Label");
    t->set_color("RecordLabel", "font_color", p.record);

    // A type of its own, not a variation of Label, and its colour item is called default_color, so
    // both entries are needed.
    t->set_color("RichTextLabel", "default_color", p.text);
    t->set_font_size("RichTextLabel", "font_size", 24);

    // Buttons: a dark edge, the focus ring in the warm gold; text stays readable on every state.
    // A box's border is filled under its background, so the focus box carries a background too.
    t->set_color("Button", "font_color", p.text_on_button);
    t->set_color("Button", "font_hover_color", p.text_on_button);
    // The pressed background takes the general text colour, the same pair that LineEdit uses
    // below.
    t->set_color("Button", "font_pressed_color", p.text);
    t->set_color("Button", "font_focus_color", p.text_on_button);
    t->set_color("Button", "font_disabled_color", p.text_muted);
    t->set_font_size("Button", "font_size", 28);
    // All five states share border width, radius and padding, so a button keeps its size and its
    // caption stays put when the state changes. A change to one belongs in all five.
    t->set_style("Button", "normal", box(p.button_normal, p.button_border, 3, 4, 10));
    t->set_style("Button", "hover", box(p.button_hover, p.button_border, 3, 4, 10));
    t->set_style("Button", "pressed", box(p.button_pressed, p.button_border, 3, 4, 10));
    t->set_style("Button", "focus", box(p.button_hover, p.button_focus, 3, 4, 10));
    t->set_style("Button", "disabled", box(faded(p.button_pressed, 0.6), p.button_border, 3, 4, 10));
    t->set_type_variation("DangerButton", "Button");
    // Only the resting look is red flagged by the danger colour; the other states stay those of
    // Button.
    t->set_style("DangerButton", "normal", box(p.danger, p.button_border, 3, 4, 10));

    // Compact controls for dense screens (record rows, the gallery).
    t->set_type_variation("SmallButton", "Button");
    t->set_font_size("SmallButton", "font_size", 18);
    // Every state is set again because the measures sit in each box: a state left out would bring
    // back Button's padding of 10 in place of 5, and the control would change size.
    t->set_style("SmallButton", "normal", box(p.button_normal, p.button_border, 2, 3, 5));
    t->set_style("SmallButton", "hover", box(p.button_hover, p.button_border, 2, 3, 5));
    t->set_style("SmallButton", "pressed", box(p.button_pressed, p.button_border, 2, 3, 5));
    t->set_style("SmallButton", "focus", box(p.button_hover, p.button_focus, 2, 3, 5));
    t->set_style("SmallButton", "disabled", box(faded(p.button_pressed, 0.6), p.button_border, 2, 3, 5));

    t->set_type_variation("CheckBox", "Button");
    t->set_color("CheckBox", "check_color", p.button_focus);
    t->set_constant("CheckBox", "box_size", 26);
    t->set_constant("CheckBox", "separation", 12);
    // At rest nothing is drawn around the caption, but the padding of 6 still keeps its room.
    // States not set here come from Button.
    t->set_style("CheckBox", "normal", box(CLEAR, CLEAR, 0, 0, 6));
    t->set_style("CheckBox", "hover", box(faded(p.button_normal, 0.35), CLEAR, 0, 4, 6));
    t->set_style("CheckBox", "pressed", box(faded(p.button_pressed, 0.5), CLEAR, 0, 4, 6));
    t->set_style("CheckBox", "box", box(p.button_pressed, p.panel_border, 2, 2, 0));

    // A variation of a variation: what is not set here comes from CheckBox, such as the separation
    // of 12, and then from Button.
    t->set_type_variation("SmallCheckBox", "CheckBox");
    t->set_font_size("SmallCheckBox", "font_size", 18);
    t->set_constant("SmallCheckBox", "box_size", 20);

    t->set_style("HSlider", "track", box(p.button_pressed, p.button_border, 2, 2, 0));
    t->set_style("HSlider", "fill", box(p.accent, CLEAR, 0, 2, 0));
    t->set_style("HSlider", "grabber", box(p.text, p.button_border, 2, 2, 0));
    t->set_style("HSlider", "grabber_focus", box(p.button_focus, p.button_border, 2, 2, 0));
    t->set_constant("HSlider", "track_height", 10);
    // The grabber is larger than the track is high: centred on it, it stands out by (22 - 10) / 2
    // = 6 on either side.
    t->set_constant("HSlider", "grabber_size", 22);

    t->set_color("LineEdit", "font_color", p.text);
    t->set_color("LineEdit", "caret_color", p.button_focus);
    t->set_font_size("LineEdit", "font_size", 24);
    t->set_style("LineEdit", "normal", box(p.button_pressed, p.button_border, 2, 2, 8));
    // Differs from the normal box in the border colour alone, so the text does not move when the
    // field takes the focus.
    t->set_style("LineEdit", "focus", box(p.button_pressed, p.button_focus, 2, 2, 8));

    // Panel and PanelContainer get the same box so that both look alike; keep the two lines equal.
    t->set_style("Panel", "panel", box(p.panel, p.panel_border, 3, 6, 14));
    t->set_style("PanelContainer", "panel", box(p.panel, p.panel_border, 3, 6, 14));
    t->set_style("ScrollContainer", "scrollbar", box(p.panel_border, CLEAR, 0, 1, 0));
    t->set_constant("ScrollContainer", "scrollbar_width", 6);
    return t;
}

const std::shared_ptr<const engine::Theme>& menu_theme() {
    // Built at the first call and kept until the program ends, so a later change of palette does
    // not reach it. For other colours call make_menu_theme with a palette.
    static const std::shared_ptr<const engine::Theme> theme = make_menu_theme();
    return theme;
}

}  // namespace game
