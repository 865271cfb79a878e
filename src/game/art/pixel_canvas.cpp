/*
 * Paints pixel art in memory on an engine::Texture, with the palette and noise helpers that feed
 * the drawing. The shape, dither, grid and blit routines all end in blend, which drops pixels
 * outside the canvas and composites by alpha, so call order decides what lies on top and
 * translucent colours build up where calls overlap. Passes that look at neighbouring pixels read a
 * copy taken first, so they judge the picture as it was before the pass. A finished canvas leaves
 * either as a copied texture or through a callback that paints it again later.
 */
#include "game/art/pixel_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace game {

// Alpha is mixed along with the colour channels, so mixing towards TRANSPARENT also pulls the
// colour towards black: white at t = 0.5 becomes mid grey at half alpha.
engine::Color mix(engine::Color a, engine::Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Goes through set, so a repeated key keeps its last colour and entries for '.' or ' ' are
// dropped.
Palette::Palette(std::initializer_list<std::pair<char, engine::Color>> entries) {
    for (const auto& [key, color] : entries) set(key, color);
}

void Palette::set(char key, engine::Color color) {
    // char may be signed; the cast turns negative values into 128..255, which the size check then
    // rejects instead of indexing before the array.
    const auto i = static_cast<unsigned char>(key);
    if (i < colors_.size() && key != '.' && key != ' ') colors_[i] = color;
}

std::optional<engine::Color> Palette::get(char key) const {
    const auto i = static_cast<unsigned char>(key);
    return i < colors_.size() ? colors_[i] : std::nullopt;
}

uint64_t PixelRng::next() {
    // splitmix64: tiny, fast and the same on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// With lo = 3 and hi = 6 the span is 4, so the remainder 0..3 gives 3..6. When hi <= lo the
// generator is not advanced, which shifts the values that later calls get.
int PixelRng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    return lo + static_cast<int>(next() % span);
}

// The top 53 bits, as many as a double holds exactly, are scaled by 2^-53. The largest result is
// just below 1, so chance(1.0) always holds and chance(0.0) never does.
double PixelRng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// Works in unsigned arithmetic, where overflow wraps by definition, so negative coordinates are
// fine. Keeping 24 bits and dividing by 2^24 holds the result below 1.
double cell_noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFFu) / 16777216.0;
}

// The size is clamped, so width() and height() can differ from what was asked: a width of 0 gives
// one column.
PixelCanvas::PixelCanvas(int width, int height, engine::Color fill)
    : image_(engine::make_image(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096), fill)) {}

void PixelCanvas::blend(int x, int y, engine::Color c) {
    if (!contains(x, y) || c.a <= 0.0) return;
    if (c.a >= 1.0) {
        set(x, y, c);
        return;
    }
    const engine::Color d = get(x, y);
    const double out_a = c.a + d.a * (1.0 - c.a);
    if (out_a <= 0.0) return;
    // Colours are stored without alpha multiplied in, hence the division by out_a. White at alpha
    // 0.5 over opaque black gives out_a = 1 and channels of 0.5; over an empty pixel out_a is 0.5
    // and 0.5 / 0.5 keeps it pure white.
    const auto ch = [&](double s, double t) { return (s * c.a + t * d.a * (1.0 - c.a)) / out_a; };
    set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), out_a});
}

// Blends rather than overwrites: a translucent colour tints what is there, and a fully transparent
// one changes nothing, so this cannot clear a canvas.
void PixelCanvas::fill(engine::Color c) { fill_rect(0, 0, width(), height(), c); }

void PixelCanvas::fill_rect(int x, int y, int w, int h, engine::Color c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width()), y1 = std::min(y + h, height());
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void PixelCanvas::rect_outline(int x, int y, int w, int h, engine::Color c) {
    if (w <= 0 || h <= 0) return;
    fill_rect(x, y, w, 1, c);
    if (h > 1) fill_rect(x, y + h - 1, w, 1, c);
    // The sides leave out the top and bottom rows so that a translucent colour is blended only
    // once at the corners. For h of 1 or 2 the side height is zero or less and nothing is drawn.
    fill_rect(x, y + 1, 1, h - 2, c);
    if (w > 1) fill_rect(x + w - 1, y + 1, 1, h - 2, c);
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, engine::Color c) {
    // Bresenham, so diagonals stay one pixel wide.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // From (0,0) to (3,1) err starts at 3 - 1 = 2 and the walk paints (0,0), (1,0), (2,1), (3,1),
    // both ends included.
    int err = dx + dy;
    // Bounds the walk: a line stops after 20000 pixels, counting those that fall off the canvas.
    for (int guard = 0; guard < 20000; ++guard) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void PixelCanvas::stroke(double x0, double y0, double x1, double y1, double radius, engine::Color c) {
    const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - radius - 1));
    const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + radius + 1));
    const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - radius - 1));
    const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + radius + 1));
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = std::max(by0, 0); y <= std::min(by1, height() - 1); ++y)
        for (int x = std::max(bx0, 0); x <= std::min(bx1, width() - 1); ++x) {
            // Distances are measured from pixel centres, so the end points are in continuous
            // coordinates: (3.5, 3.5) is the middle of pixel (3, 3).
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // t is the nearest point along the segment; clamping it gives round ends. For (0,0) to
            // (10,0), pixel (12,0) projects to 1.25, is held at 1 and is measured from the end
            // point. A zero-length segment becomes a dot.
            const double t = len2 > 0.0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= radius * radius) blend(x, y, c);
        }
}

void PixelCanvas::fill_circle(int cx, int cy, int r, engine::Color c) { fill_ellipse(cx, cy, r, r, c); }

void PixelCanvas::circle(int cx, int cy, int r, engine::Color c) {
    if (r <= 0) {
        blend(cx, cy, c);
        return;
    }
    // Pixels whose centre lies within half a pixel of the radius: an even, closed ring.
    for (int y = -r - 1; y <= r + 1; ++y)
        for (int x = -r - 1; x <= r + 1; ++x) {
            const double d = std::sqrt(double(x * x + y * y));
            if (std::abs(d - r) < 0.5) blend(cx + x, cy + y, c);
        }
}

void PixelCanvas::fill_ellipse(int cx, int cy, int rx, int ry, engine::Color c) {
    if (rx < 0 || ry < 0) return;
    // The extra half pixel makes the shape 2 * rx + 1 wide with blunt tips. With both radii 1, the
    // corner gives 1/2.25 + 1/2.25 = 0.89, so the result is a full 3x3 block; radii of 0 give one
    // pixel.
    const double ax = rx + 0.5, ay = ry + 0.5;
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if ((x * x) / (ax * ax) + (y * y) / (ay * ay) <= 1.0) blend(cx + x, cy + y, c);
}

bool PixelCanvas::dither_on(int x, int y, double level) {
    static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The double modulo keeps negative coordinates in 0..3: -1 maps to 3. Level 0.5 passes
    // thresholds 0 to 7, half the cells; level 0 passes none and level 1 all.
    const int t = BAYER[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
    return (t + 0.5) / 16.0 < level;
}

// The pattern is tied to canvas coordinates, not to the rectangle's corner, so neighbouring
// rectangles of the same level join without a seam.
void PixelCanvas::dither_rect(int x, int y, int w, int h, engine::Color c, double level) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height()); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width()); ++xx)
            if (dither_on(xx, yy, level)) blend(xx, yy, c);
}

void PixelCanvas::draw_grid(int x, int y, const std::vector<std::string_view>& rows, const Palette& palette) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].size(); ++k)
            if (auto c = palette.get(rows[r][k])) blend(x + static_cast<int>(k), y + static_cast<int>(r), *c);
}

void PixelCanvas::replace(engine::Color from, engine::Color to) {
    // Turns `from` into stored bytes so the comparison is not upset by rounding of doubles. Alpha
    // is compared too, so the same colour at another alpha is left alone.
    const engine::Texture probe = engine::make_image(1, 1, from);
    for (std::size_t i = 0; i + 3 < image_.rgba.size(); i += 4)
        if (std::equal(probe.rgba.begin(), probe.rgba.end(), image_.rgba.begin() + static_cast<std::ptrdiff_t>(i))) {
            image_.set_pixel(static_cast<int>(i / 4) % width(), static_cast<int>(i / 4) / width(), to);
        }
}

void PixelCanvas::outline(engine::Color c, bool corners) {
    // Without the copy, freshly written outline pixels would count as opaque and the outline would
    // spread across the canvas in scan order.
    const PixelCanvas before = *this;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            if (before.opaque(x, y)) continue;
            bool touch = before.opaque(x - 1, y) || before.opaque(x + 1, y) || before.opaque(x, y - 1) ||
                         before.opaque(x, y + 1);
            if (!touch && corners)
                touch = before.opaque(x - 1, y - 1) || before.opaque(x + 1, y - 1) || before.opaque(x - 1, y + 1) ||
                        before.opaque(x + 1, y + 1);
            if (touch) set(x, y, c);
        }
}

void PixelCanvas::inner_shade(engine::Color shade) {
    const PixelCanvas before = *this;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (before.opaque(x, y) && (!before.opaque(x + 1, y) || !before.opaque(x, y + 1))) blend(x, y, shade);
}

PixelCanvas PixelCanvas::mirrored_h() const {
    PixelCanvas out(width(), height());
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) out.set(width() - 1 - x, y, get(x, y));
    return out;
}

PixelCanvas PixelCanvas::scaled(int factor) const {
    factor = std::clamp(factor, 1, 16);
    // The constructor's 4096 limit applies here as well: 1000 columns at factor 16 yield 4096,
    // showing only the first 256 source columns.
    PixelCanvas out(width() * factor, height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, get(x / factor, y / factor));
    return out;
}

void PixelCanvas::blit(const PixelCanvas& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.get(sx, sy));
}

void PixelCanvas::blit_tinted(const PixelCanvas& src, int x, int y, engine::Color tint) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const double a = src.get(sx, sy).a;
            if (a > 0.0) blend(x + sx, y + sy, {tint.r, tint.g, tint.b, tint.a * a});
        }
}

void PixelCanvas::fade(double a) {
    a = std::clamp(a, 0.0, 1.0);
    // Starts at 3 to step through the alpha bytes only. Repeated fades multiply: 255 at 0.5
    // becomes 128, then 64.
    for (std::size_t i = 3; i < image_.rgba.size(); i += 4)
        image_.rgba[i] = static_cast<uint8_t>(std::lround(image_.rgba[i] * a));
}

// Copies the image, so drawing on the canvas afterwards does not change the texture handed out.
std::shared_ptr<const engine::Texture> PixelCanvas::to_texture() const {
    return std::make_shared<const engine::Texture>(image_);
}

std::shared_ptr<const engine::Texture> PixelCanvas::painted_when_uploaded(int width, int height,
                                                                          std::function<PixelCanvas()> paint) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    // Runs after this function has returned, perhaps more than once, so whatever `paint` captures
    // must still be alive then. Only the bytes are passed on, so the canvas must be exactly
    // `width` x `height`.
    texture->paint = [paint = std::move(paint)] { return paint().image().rgba; };
    return texture;
}

}  // namespace game
