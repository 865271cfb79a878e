/*
 * Places laid-out text in a box and turns its glyphs into canvas quads. line_origin is the one
 * rule for where a line starts, shared by the bounds, the quad list and the drawing, so they
 * agree. GlyphSprites::rebuild stores quads relative to their line's start, and draw moves the
 * canvas to that start, so text can move without new quads. Drawing needs a rebuild from the same
 * layout first, and the font must stay alive meanwhile, since pages_ points into it.
 */
#include "engine/render/text_draw.hpp"

#include <cmath>
#include <limits>

#include "engine/render/font.hpp"

namespace engine {

namespace {

// The colour and vertical offset a code point is drawn with.
struct Look {
    Color color;
    double lift = 0.0;
};

Look look_of(std::size_t source_index, Color color, const TextStyles& styles) {
    Look look{color};
    // Without markup, or past the end of its styles, the glyph keeps the caller's colour and no
    // lift.
    if (!styles.markup || source_index >= styles.markup->styles.size()) return look;
    const MarkupStyle& s = styles.markup->styles[source_index];
    if (s.color) look.color = *s.color;
    if (s.wave) look.lift = wave_offset(s.wave_amp, s.wave_freq, styles.time, static_cast<int>(source_index));
    return look;
}

}  // namespace

// Horizontal slack is rounded before the origin is added, so a fractional origin.x stays
// fractional: a 45 wide line centred in 100 starts 28 in. Text wider than its box gets a negative
// offset and sticks out. The y is rounded once, after everything is summed, so errors do not build
// up: from 0, a line height of 18.4 puts lines at 0, 18, 37 and 55. A line out of range counts as
// zero wide.
Vec2 line_origin(const TextLayout& layout, int line, const TextPlacement& p) {
    const auto l = static_cast<std::size_t>(line);
    const double width = l < layout.line_widths().size() ? layout.line_widths()[l] : 0.0;
    double x = 0.0;
    if (p.horizontal == HorizontalAlignment::Center) x = std::round((p.box.x - width) * 0.5);
    if (p.horizontal == HorizontalAlignment::Right) x = std::round(p.box.x - width);
    const double total = layout.measure().y;
    double y = 0.0;
    if (p.vertical == VerticalAlignment::Center) y = (p.box.y - total) / 2.0;
    if (p.vertical == VerticalAlignment::Bottom) y = p.box.y - total;
    return {p.origin.x + x, std::round(p.origin.y + y + line * layout.line_height())};
}

Rect2 text_bounds(const TextLayout& layout, const TextPlacement& placement) {
    // Without this return the infinities below would end up in the result.
    if (layout.line_count() == 0) return {placement.origin, {}};
    // Starting inside out lets the first line set both corners, whatever the sign of its position.
    Vec2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 hi{-lo.x, -lo.y};
    for (int l = 0; l < layout.line_count(); ++l) {
        const Vec2 o = line_origin(layout, l, placement);
        const double width = layout.line_widths()[static_cast<std::size_t>(l)];
        lo = {std::min(lo.x, o.x), std::min(lo.y, o.y)};
        hi = {std::max(hi.x, o.x + width), std::max(hi.y, o.y + layout.line_height())};
    }
    return {lo, hi - lo};
}

namespace {

// The line's quads, relative to its line_origin.
void line_quads(const FontSize& fs, const TextLayout& layout, int line, std::vector<GlyphQuad>& out) {
    // Baseline and glyph corners are rounded relative to the line start: pen 10.4 with bearing 1.3
    // lands on 12.
    const double baseline = std::round(layout.ascent());
    for (const LaidGlyph& g : layout.glyphs()) {
        if (g.line != line || !g.ink) continue;
        const FontGlyph& fg = fs.glyph(g.code_point);
        // A glyph with no atlas page has nothing to draw, so there can be fewer quads than laid
        // glyphs; source_index is what ties a quad back to its style.
        if (fg.atlas < 0) continue;
        GlyphQuad q;
        q.code_point = fg.code_point;
        q.source_index = g.source_index;
        q.line = g.line;
        q.atlas = fg.atlas;
        q.rect = {{std::round(g.pen + fg.bearing.x), std::round(baseline + fg.bearing.y)}, fg.size};
        q.region = fg.region;
        out.push_back(q);
    }
}

void draw_line_blocks(Canvas& canvas, const TextLayout& layout, int line, Color color, const TextStyles& styles) {
    const double h = layout.line_height();
    for (const LaidGlyph& g : layout.glyphs()) {
        if (g.line != line || !g.ink) continue;
        const Look look = look_of(g.source_index, color, styles);
        const double a = g.advance;
        canvas.draw_rect({{g.pen + a * 0.1, look.lift + h * 0.15}, {a * 0.8, h * 0.7}}, look.color);
    }
}

}  // namespace

std::vector<GlyphQuad> glyph_quads(const Font& font, const TextLayout& layout, const TextPlacement& placement) {
    std::vector<GlyphQuad> out;
    const FontSize& fs = font.at(layout.font_size());
    for (int line = 0; line < layout.line_count(); ++line) {
        const std::size_t first = out.size();
        line_quads(fs, layout, line, out);
        const Vec2 start = line_origin(layout, line, placement);
        // Shifts just the quads appended for this line; earlier ones already have their own line's
        // start added.
        for (std::size_t i = first; i < out.size(); ++i) out[i].rect.position += start;
    }
    return out;
}

void GlyphSprites::rebuild(const Font* font, const TextLayout& layout) {
    font_ = font;
    font_size_ = layout.font_size();
    sprites_.clear();
    quads_.clear();
    // Reset before the early return, so without a font no pointer to the former font's pages
    // remains.
    pages_ = nullptr;
    if (!font) return;
    const FontSize& fs = font->at(font_size_);
    const auto& pages = fs.atlases();
    pages_ = &pages;
    thread_local std::vector<GlyphQuad> quads;
    sprites_.reserve(layout.glyphs().size());
    quads_.reserve(layout.glyphs().size());
    for (int line = 0; line < layout.line_count(); ++line) {
        quads.clear();
        line_quads(fs, layout, line, quads);
        // Quads are grouped by page within a line so that draw can send long runs. Glyphs on pages
        // 0, 1, 0 are stored as 0, 0, 1 and make two runs instead of three.
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (const GlyphQuad& q : quads)
                if (q.atlas == static_cast<int>(page)) {
                    // sprites_ and quads_ grow in step: entry i of both is the same glyph, which
                    // draw and draw_copies rely on.
                    sprites_.push_back({q.rect, q.source_index, line, q.atlas});
                    // Lifted by nothing, as a styled glyph without a wave is: -0 becomes 0.
                    Rect2 rect = q.rect;
                    rect.position.y += 0.0;
                    quads_.push_back({rect, Color{1.0, 1.0, 1.0, 1.0}, texture_coords(*pages[page], q.region)});
                }
    }
}

namespace {

// Transform2D::make(origin, 0, {1, 1}) without the trigonometry: the same bits.
Transform2D moved_to(Vec2 origin) {
    // -0.0 is what negating the sine of a zero angle gives; 0.0 would compare equal but differ in
    // its sign bit.
    return {{1.0, 0.0}, {-0.0, 1.0}, origin};
}

}  // namespace

void GlyphSprites::draw(Canvas& canvas, const TextLayout& layout, const TextPlacement& placement, Color color,
                        TextStyles styles) const {
    // Each line is drawn in its own space, moved to where it starts.
    const Transform2D saved = canvas.transform();
    // One colour for every glyph: the white quads under the colour times the modulate, which
    // gives the same products as tinting each quad (a product by 1 is exact).
    const bool plain = !styles.markup;
    // Kept between calls so drawing text allocates nothing once warm.
    thread_local std::vector<CanvasQuad> quads;
    // Runs on across the lines without being reset, which works because rebuild stored the sprites
    // in line order.
    std::size_t next = 0;
    for (int line = 0; line < layout.line_count(); ++line) {
        // Starts from the saved transform each time, so the moves of earlier lines do not add up.
        canvas.set_transform(saved * moved_to(line_origin(layout, line, placement)));
        if (!font_) {
            draw_line_blocks(canvas, layout, line, color, styles);
            continue;
        }
        // One run of quads per atlas page of the line.
        while (next < sprites_.size() && sprites_[next].line == line) {
            const int page = sprites_[next].page;
            const std::size_t first = next;
            while (next < sprites_.size() && sprites_[next].line == line && sprites_[next].page == page) ++next;
            const auto& texture = (*pages_)[static_cast<std::size_t>(page)];
            if (plain) {
                // The cached quads go out uncopied, tinted by the colour argument.
                canvas.draw_quads(texture, std::span<const CanvasQuad>(quads_).subspan(first, next - first), color);
                continue;
            }
            // Styled quads are made afresh on each draw, because the wave's lift depends on
            // styles.time; just the texture coordinates come from the cache.
            quads.clear();
            for (std::size_t i = first; i < next; ++i) {
                const Look look = look_of(sprites_[i].source_index, color, styles);
                Rect2 rect = sprites_[i].rect;
                rect.position.y += look.lift;
                quads.push_back({rect, look.color, quads_[i].uv});
            }
            canvas.draw_quads(texture, quads);
        }
    }
    canvas.set_transform(saved);
}

void GlyphSprites::draw_copies(Canvas& canvas, const TextLayout& layout, const TextPlacement& placement,
                               std::span<const Vec2> offsets, Color color) const {
    // Pages rise within a line, so if the first and last sprite share a page, so does everything
    // between. That holds for a single line only, hence the line count check.
    const bool one_run =
        font_ && layout.line_count() == 1 && !sprites_.empty() && sprites_.front().page == sprites_.back().page;
    if (!one_run) {
        for (const Vec2& d : offsets) {
            TextPlacement moved = placement;
            moved.origin += d;
            draw(canvas, layout, moved, color);
        }
        return;
    }
    const Transform2D saved = canvas.transform();
    // Kept between calls so drawing text allocates nothing once warm.
    thread_local std::vector<Transform2D> transforms;
    transforms.clear();
    for (const Vec2& d : offsets) {
        TextPlacement moved = placement;
        // The offset is added before line_origin rounds, so a copy lands where a separate draw
        // would put it: y 10.4 moved by 0.3 rounds to 11, not 10.
        moved.origin += d;
        transforms.push_back(saved * moved_to(line_origin(layout, 0, moved)));
    }
    // The transforms already include the saved one, and the canvas's own was not changed, so there
    // is nothing to restore.
    canvas.draw_quads((*pages_)[static_cast<std::size_t>(sprites_.front().page)], quads_, color, transforms);
}

void draw_text(Canvas& canvas, const Font* font, const TextLayout& layout, const TextPlacement& placement, Color color,
               TextStyles styles) {
    // Shared by the thread's calls for its storage; the rebuild on each call replaces the font and
    // pages of the last one before they could be used.
    thread_local GlyphSprites sprites;
    sprites.rebuild(font, layout);
    sprites.draw(canvas, layout, placement, color, styles);
}

}  // namespace engine
