// PixelCanvas: a small drawing kit for the game's own pixel art, working on an engine::Texture.
// Everything is integer-pixel and deterministic: the same calls always give the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace game {

// 0xRRGGBB with an alpha in [0, 1].
constexpr engine::Color hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
constexpr engine::Color TRANSPARENT{0.0, 0.0, 0.0, 0.0};

// Linear mix of two colours, t in [0, 1].
engine::Color mix(engine::Color a, engine::Color b, double t);

// Characters to colours for pixel grids. '.' and ' ' are always transparent (never drawn).
class Palette {
public:
    Palette() = default;
    Palette(std::initializer_list<std::pair<char, engine::Color>> entries);

    void set(char key, engine::Color color);
    std::optional<engine::Color> get(char key) const;

private:
    std::array<std::optional<engine::Color>, 128> colors_{};
};

// Deterministic noise for seeded variation; no global state.
class PixelRng {
public:
    explicit PixelRng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    // Whole number in [lo, hi]; hi < lo gives lo.
    int range(int lo, int hi);
    double unit();  // [0, 1)
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

// Hash of a position and seed into [0, 1): stable noise without carrying a generator around.
double cell_noise(int x, int y, uint32_t seed);

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height, engine::Color fill = TRANSPARENT);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

    engine::Color get(int x, int y) const { return image_.pixel(x, y); }
    // Replaces the pixel; ignored outside.
    void set(int x, int y, engine::Color c) { image_.set_pixel(x, y, c); }
    // Alpha-over onto the pixel.
    void blend(int x, int y, engine::Color c);
    bool opaque(int x, int y) const { return get(x, y).a > 0.0; }

    void fill(engine::Color c);
    void fill_rect(int x, int y, int w, int h, engine::Color c);
    void rect_outline(int x, int y, int w, int h, engine::Color c);
    void line(int x0, int y0, int x1, int y1, engine::Color c);
    // Pixels whose centre lies within `radius` of the segment: thick strokes at any angle.
    void stroke(double x0, double y0, double x1, double y1, double radius, engine::Color c);
    void fill_circle(int cx, int cy, int r, engine::Color c);
    void circle(int cx, int cy, int r, engine::Color c);
    // Axis-aligned ellipse filled inside the box centred at (cx, cy) with radii rx, ry.
    void fill_ellipse(int cx, int cy, int rx, int ry, engine::Color c);
    // Ordered 4x4 dither: fills the fraction `level` (0..1) of the pixels of the rectangle.
    void dither_rect(int x, int y, int w, int h, engine::Color c, double level);
    static bool dither_on(int x, int y, double level);

    // A grid of characters, one row per string, drawn with `palette` from (x, y).
    void draw_grid(int x, int y, const std::vector<std::string_view>& rows, const Palette& palette);
    // Recolours pixels of colour `from` to `to` (exact byte match).
    void replace(engine::Color from, engine::Color to);

    // Transparent pixels that touch an opaque one (4-neighbour; 8 with `corners`) get `c`.
    void outline(engine::Color c, bool corners = false);
    // Opaque edge pixels that face transparency downward or rightward get `shade` blended on.
    void inner_shade(engine::Color shade);

    PixelCanvas mirrored_h() const;
    PixelCanvas scaled(int factor) const;  // nearest neighbour; factor < 1 counts as 1
    // Alpha-over `src` with its top-left at (x, y).
    void blit(const PixelCanvas& src, int x, int y);
    // Same, but every opaque pixel of `src` is drawn in `tint` at the source alpha (for shadows).
    void blit_tinted(const PixelCanvas& src, int x, int y, engine::Color tint);
    // Multiplies every alpha by `a` (for faded frames).
    void fade(double a);

    const engine::Texture& image() const { return image_; }
    std::shared_ptr<const engine::Texture> to_texture() const;
    // A `width` x `height` texture that keeps no pixels: `paint` draws it again at each upload, so
    // a drawn session holds it on the GPU only. For art nothing reads back; `paint` must give the
    // same pixels every time.
    static std::shared_ptr<const engine::Texture> painted_when_uploaded(int width, int height,
                                                                        std::function<PixelCanvas()> paint);

private:
    engine::Texture image_;
};

}  // namespace game
