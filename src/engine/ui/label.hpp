// Label: plain text in a control, aligned in its rect, optionally wrapped at its width. The text
// is a text key when auto_translate is on (the default): the label shows its translation.
// Style variations ("KeyLabel") are theme types looked up in place of "Label". A thin control
// around a TextBlock, measured and drawn with the tree's font.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/render/text_align.hpp"
#include "engine/render/text_block.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = {});

    const std::string& text() const { return text_; }
    // Copied into the text kept, whose storage is reused: a number shown anew every frame does
    // not allocate.
    void set_text(std::string_view text);
    // What is shown: the translation of the text when auto_translate is on.
    std::string displayed_text() const;
    bool auto_translate() const { return auto_translate_; }
    void set_auto_translate(bool on);

    HorizontalAlignment horizontal_alignment() const { return h_align_; }
    void set_horizontal_alignment(HorizontalAlignment a) { h_align_ = a; }
    VerticalAlignment vertical_alignment() const { return v_align_; }
    void set_vertical_alignment(VerticalAlignment a) { v_align_ = a; }
    // Breaks lines at spaces to fit the width; the label then needs no width of its own.
    bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on);

    // 0: the theme's size.
    void set_font_size_override(int size);
    int font_size_override() const { return font_size_override_; }
    int font_size() const;
    void set_font_color_override(std::optional<Color> color) { color_override_ = color; }
    Color font_color() const;

    // The lines as drawn at the current width.
    std::vector<std::string> lines() const;
    // Where the shown text lies in the label's own coordinates: what a layout check compares.
    Rect2 text_rect() const;

    void enter_tree() override;
    void exit_tree() override;
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "Label"; }
    Vec2 content_minimum_size() const override;

private:
    // The block, brought up to date with the shown text, size and width.
    const TextBlock& block() const;
    TextPlacement placement() const;

    std::string text_;
    bool auto_translate_ = true;
    HorizontalAlignment h_align_ = HorizontalAlignment::Left;
    VerticalAlignment v_align_ = VerticalAlignment::Top;
    bool autowrap_ = false;
    int font_size_override_ = 0;
    std::optional<Color> color_override_;
    ScopedConnection locale_watch_;
    ScopedConnection font_watch_;
    mutable TextBlock block_;
};

}  // namespace engine
