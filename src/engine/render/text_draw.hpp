// Drawing a TextLayout: its lines placed in a box, glyphs from a Font's atlases, or stand-in
// blocks when there is no font, so layouts and colours still show up in a draw list.
//
// Each line is aligned in the box on whole pixels, its top rounded to a whole pixel, and its
// glyphs sit on whole pixels from there, so text stays crisp at scale 1. The box's origin itself
// is not rounded: a world label centred on x = 0 keeps its half-pixel.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/markup.hpp"
#include "engine/render/text_align.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

class Font;

struct TextPlacement {
    Vec2 origin{};  // the box's top-left corner
    // The box's size: lines are aligned in its width, the block of lines in its height.
    Vec2 box{};
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
};

// Where the pen of `line` starts and where the top of that line is.
Vec2 line_origin(const TextLayout& layout, int line, const TextPlacement& placement);
// The box the placed lines cover (pen widths by line heights); empty at the origin for no lines.
Rect2 text_bounds(const TextLayout& layout, const TextPlacement& placement);

struct GlyphQuad {
    char32_t code_point = 0;       // as shown (U+FFFD for anything the font lacks)
    std::size_t source_index = 0;  // which code point of the decoded text it came from
    int line = 0;
    int atlas = -1;  // index into the FontSize's atlases
    Rect2 rect{};    // where it goes
    Rect2 region{};  // what it shows, in atlas pixels
};

// The atlas quads of every glyph with ink. `layout` should be made with `font` (or its metrics).
std::vector<GlyphQuad> glyph_quads(const Font& font, const TextLayout& layout, const TextPlacement& placement = {});

// Style of each code point of the layout's text (from parse_markup), and the wave's time.
struct TextStyles {
    const MarkupText* markup = nullptr;
    double time = 0.0;
};

// A layout's atlas quads made once, so text drawn again and again (a label every frame, its
// outline eight times over) only writes its vertices. Made for one layout and font; make it
// again when either changes.
class GlyphSprites {
public:
    // With no font there are no quads: the text draws as blocks.
    void rebuild(const Font* font, const TextLayout& layout);
    const Font* font() const { return font_; }
    // Draws the layout it was made for, as draw_text does.
    void draw(Canvas& canvas, const TextLayout& layout, const TextPlacement& placement, Color color,
              TextStyles styles = {}) const;
    // Draws it once with the placement moved by each of `offsets` in turn, as draw() would each
    // time; a line of one atlas page goes out as one run for all of them.
    void draw_copies(Canvas& canvas, const TextLayout& layout, const TextPlacement& placement,
                     std::span<const Vec2> offsets, Color color) const;

private:
    // Sprites go line by line and, within a line, atlas page by page.
    struct Sprite {
        Rect2 rect;  // from its line's origin
        std::size_t source_index = 0;
        int line = 0;
        int page = 0;
    };
    const Font* font_ = nullptr;
    int font_size_ = 0;
    // The size's atlas pages: a baked size keeps the same pages for as long as its font lives.
    const std::vector<std::shared_ptr<const Texture>>* pages_ = nullptr;
    std::vector<Sprite> sprites_;
    // Each sprite's quad from its line's origin, in white: text of one colour is drawn from
    // these as they stand, its colour folded into the canvas's modulate.
    std::vector<CanvasQuad> quads_;
};

// Draws the layout tinted `color`; a styled code point takes its span's colour and wave offset.
// With a font, each line goes out one atlas page after another (one batch per page for a line);
// without one, a block inside each glyph's cell.
void draw_text(Canvas& canvas, const Font* font, const TextLayout& layout, const TextPlacement& placement, Color color,
               TextStyles styles = {});

}  // namespace engine
