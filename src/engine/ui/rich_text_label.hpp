// RichTextLabel: text with inline markup (see engine/render/markup.hpp): colour spans and the
// wave effect, which advances with the label's own time. Unknown tags are shown as written. The
// text is a text key when auto_translate is on; the markup of its translation is rendered. Laid
// out and drawn by a TextBlock, like every label.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/markup.hpp"
#include "engine/render/text_align.hpp"
#include "engine/render/text_block.hpp"
#include "engine/ui/control.hpp"

namespace engine {

class RichTextLabel : public Control {
public:
    explicit RichTextLabel(std::string name = "RichTextLabel", std::string text = {});

    const std::string& text() const { return text_; }
    // Copied into the text kept, whose storage is reused: a number shown anew every frame does
    // not allocate.
    void set_text(std::string_view text);
    // The shown text with the tags taken out.
    std::string parsed_text() const { return markup().text; }
    const MarkupText& markup() const;
    bool auto_translate() const { return auto_translate_; }
    void set_auto_translate(bool on);

    HorizontalAlignment horizontal_alignment() const { return h_align_; }
    void set_horizontal_alignment(HorizontalAlignment a) { h_align_ = a; }
    // 0: the theme's size.
    void set_font_size_override(int size);
    int font_size() const;
    Color default_color() const;
    // Where the shown text lies in the label's own coordinates: what a layout check compares.
    Rect2 text_rect() const;

    // Seconds the wave has run; advanced by process().
    double time() const { return time_; }
    void set_time(double t) { time_ = t; }

    void enter_tree() override;
    void exit_tree() override;
    void process(double delta) override { time_ += delta; }
    void draw(Canvas& canvas) const override;

protected:
    std::string_view theme_type() const override { return "RichTextLabel"; }
    Vec2 content_minimum_size() const override;

private:
    // The block, brought up to date with the shown text and size.
    const TextBlock& block() const;
    TextPlacement placement() const;

    std::string text_;
    bool auto_translate_ = true;
    HorizontalAlignment h_align_ = HorizontalAlignment::Left;
    int font_size_override_ = 0;
    double time_ = 0.0;
    ScopedConnection locale_watch_;
    ScopedConnection font_watch_;
    // Parsed once per distinct source (text or its translation).
    mutable MarkupText cache_;
    mutable std::string cache_source_;
    mutable bool cache_valid_ = false;
    mutable TextBlock block_;
};

}  // namespace engine
