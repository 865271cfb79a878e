#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

TexCoords texture_coords(const Texture& texture, const Rect2& region, bool flip_h, bool flip_v) {
    double u0 = region.position.x / texture.width, v0 = region.position.y / texture.height;
    double u1 = region.end().x / texture.width, v1 = region.end().y / texture.height;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    return {static_cast<float>(u0), static_cast<float>(v0), static_cast<float>(u1), static_cast<float>(v1)};
}

void Canvas::draw_rect(const Rect2& rect, Color color) {
    const CanvasQuad q{rect, color, {}};
    put_quads(nullptr, {&q, 1}, modulate_, {&transform_, 1});
}

void Canvas::draw_texture(const std::shared_ptr<const Texture>& texture, const Rect2& rect, std::optional<Rect2> region,
                          Color color, bool flip_h, bool flip_v) {
    if (!texture || texture->empty()) return;
    // The whole texture is 0 to 1 exactly (0 / w and w / w), so it needs no divisions.
    const TexCoords uv =
        region ? texture_coords(*texture, *region, flip_h, flip_v)
               : TexCoords{flip_h ? 1.0f : 0.0f, flip_v ? 1.0f : 0.0f, flip_h ? 0.0f : 1.0f, flip_v ? 0.0f : 1.0f};
    keep(texture);
    const CanvasQuad q{rect, color, uv};
    put_quads(texture.get(), {&q, 1}, modulate_, {&transform_, 1});
}

void Canvas::draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads) {
    if (quads.empty() || (texture && texture->empty())) return;
    if (texture) keep(texture);
    put_quads(texture.get(), quads, modulate_, {&transform_, 1});
}

void Canvas::draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads, Color tint) {
    draw_quads(texture, quads, tint, {&transform_, 1});
}

void Canvas::draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads, Color tint,
                        std::span<const Transform2D> transforms) {
    if (quads.empty() || transforms.empty() || (texture && texture->empty())) return;
    if (texture) keep(texture);
    put_quads(texture.get(), quads, tint * modulate_, transforms);
}

namespace {

// The per-quad steps belong inside the loops that call them: two loops call them, and left to
// itself the compiler would then call them.
#if defined(__GNUC__) || defined(__clang__)
#define LK_INLINE [[gnu::always_inline]] inline
#else
#define LK_INLINE inline
#endif

// A quad's corners as floats, in the order p, (e.x, p.y), e, (p.x, e.y).
struct Corners {
    float x[4], y[4];
};

// The corners of `rect` under `t`. Each product of the transform serves two of them and is summed
// in the order Transform2D::xform sums it, so the result is the same to the last bit.
LK_INLINE Corners corners(const Transform2D& t, const Rect2& rect) {
    const Vec2 p = rect.position, e = rect.end();
    const double xpx = t.x.x * p.x, xex = t.x.x * e.x, ypx = t.y.x * p.y, yex = t.y.x * e.y;
    const double xpy = t.x.y * p.x, xey = t.x.y * e.x, ypy = t.y.y * p.y, yey = t.y.y * e.y;
    return {{static_cast<float>(xpx + ypx + t.origin.x), static_cast<float>(xex + ypx + t.origin.x),
             static_cast<float>(xex + yex + t.origin.x), static_cast<float>(xpx + yex + t.origin.x)},
            {static_cast<float>(xpy + ypy + t.origin.y), static_cast<float>(xey + ypy + t.origin.y),
             static_cast<float>(xey + yey + t.origin.y), static_cast<float>(xpy + yey + t.origin.y)}};
}

struct Bounds {
    float x0, y0, x1, y1;
};

float min_of(float a, float b) {
    return std::min(a, b);
}
float max_of(float a, float b) {
    return std::max(a, b);
}

// Folded from the first corner on, as std::min and std::max fold.
LK_INLINE Bounds bounds_of(const Corners& c) {
    return {
        min_of(min_of(min_of(c.x[0], c.x[1]), c.x[2]), c.x[3]), min_of(min_of(min_of(c.y[0], c.y[1]), c.y[2]), c.y[3]),
        max_of(max_of(max_of(c.x[0], c.x[1]), c.x[2]), c.x[3]), max_of(max_of(max_of(c.y[0], c.y[1]), c.y[2]), c.y[3])};
}

LK_INLINE bool outside(const Bounds& b, const Rect2& view) {
    return b.x1 <= view.position.x || b.y1 <= view.position.y || b.x0 >= view.end().x || b.y0 >= view.end().y;
}

LK_INLINE bool covers(const Bounds& b, const Rect2& view) {
    return b.x0 <= view.position.x && b.y0 <= view.position.y && b.x1 >= view.end().x && b.y1 >= view.end().y;
}

// Two triangles, (0, 1, 2) and (0, 2, 3); the colour and effect are the same in all six.
// Written field group by field group, so no vertex is put together on the stack first.
LK_INLINE void put(DrawVertex* w, const Corners& c, const TexCoords& uv, const float (&rgba)[4], float effect) {
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    const auto vertex = [&](DrawVertex& out, int k) {
        const float head[4] = {c.x[k], c.y[k], u[k], v[k]};
        std::memcpy(&out.x, head, sizeof head);
        std::memcpy(&out.r, rgba, sizeof rgba);
        out.effect = effect;
    };
    vertex(w[0], 0);
    vertex(w[1], 1);
    vertex(w[2], 2);
    vertex(w[3], 0);
    vertex(w[4], 2);
    vertex(w[5], 3);
}

// The run's extremes in its own space, and whether every coordinate is finite.
struct Extent {
    double lo_x, lo_y, hi_x, hi_y;
    bool finite;
};

Extent extent_of(std::span<const CanvasQuad> quads) {
    double lo_x = quads[0].rect.position.x, lo_y = quads[0].rect.position.y, hi_x = lo_x, hi_y = lo_y;
    double probe = 0.0;  // stays zero while every coordinate is finite
    for (const CanvasQuad& q : quads) {
        const Vec2 p = q.rect.position, e = q.rect.end();
        probe += (p.x + p.y + e.x + e.y) * 0.0;
        lo_x = std::min({lo_x, p.x, e.x});
        hi_x = std::max({hi_x, p.x, e.x});
        lo_y = std::min({lo_y, p.y, e.y});
        hi_y = std::max({hi_y, p.y, e.y});
    }
    return {lo_x, lo_y, hi_x, hi_y, probe == 0.0};
}

// Whether every corner of the run lies well inside `view`, worked out from the run's extremes
// in its own space: a corner's products and sums never decrease as a coordinate grows (never
// increase, for a negative factor), so the corners made from the extremes bound every quad's.
// The margin (a pixel, more far out) keeps that true through the rounding to float and whatever
// way the compiler fuses the products.
bool run_inside(const Transform2D& t, const Extent& run, const Rect2& view) {
    if (!run.finite) return false;
    const auto span_of = [](double k, double lo, double hi, double& low, double& high) {
        low = k * (k >= 0.0 ? lo : hi);
        high = k * (k >= 0.0 ? hi : lo);
    };
    double xx0, xx1, yx0, yx1, xy0, xy1, yy0, yy1;
    span_of(t.x.x, run.lo_x, run.hi_x, xx0, xx1);
    span_of(t.y.x, run.lo_y, run.hi_y, yx0, yx1);
    span_of(t.x.y, run.lo_x, run.hi_x, xy0, xy1);
    span_of(t.y.y, run.lo_y, run.hi_y, yy0, yy1);
    const double x0 = xx0 + yx0 + t.origin.x, x1 = xx1 + yx1 + t.origin.x;
    const double y0 = xy0 + yy0 + t.origin.y, y1 = xy1 + yy1 + t.origin.y;
    const auto margin = [](double edge) { return 1.0 + std::abs(edge) * 1e-6; };
    const Vec2 v0 = view.position, v1 = view.end();
    return x0 > v0.x + margin(v0.x) && y0 > v0.y + margin(v0.y) && x1 < v1.x - margin(v1.x) && y1 < v1.y - margin(v1.y);
}

// A quad's colour under the run's tint, as its vertices take it, and whether it shows at all.
struct Tinted {
    float rgba[4];
    bool shows;
};

}  // namespace

void Canvas::put_quads(const Texture* texture, std::span<const CanvasQuad> quads, const Color& modulate,
                       std::span<const Transform2D> transforms) {
    static constexpr TexCoords PLAIN{0.0f, 0.0f, 0.0f, 0.0f};
    // Room for all of them at once, given back after for those too faint to draw.
    DrawVertices& out = list_.vertices;
    std::size_t start = out.size();
    grow(6 * quads.size() * transforms.size());
    DrawVertex* w = out.data() + start;
    const Color tint_of_run = modulate;
    // The extremes serve every transform; a quad alone is tested as cheaply on its own.
    const bool by_extent = view_ && quads.size() > 1;
    const Extent extent = by_extent ? extent_of(quads) : Extent{};
    // Textured runs under several transforms (outlined text) take each quad's colour once: a
    // texture never covers the view, so nothing needs the colour in double after.
    thread_local std::vector<Tinted> tinted;
    const bool colours_once = texture && transforms.size() > 1;
    if (colours_once) {
        tinted.resize(std::max(tinted.size(), quads.size()));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Color c = quads[i].color * tint_of_run;
            tinted[i] = {
                {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)},
                !(c.a <= 0.0)};
        }
        for (const Transform2D& t : transforms) {
            const bool check_view = view_ && (!by_extent || !run_inside(t, extent, *view_));
            for (std::size_t i = 0; i < quads.size(); ++i) {
                const Tinted& c = tinted[i];
                if (!c.shows) continue;
                const Corners quad = corners(t, quads[i].rect);
                if (check_view && outside(bounds_of(quad), *view_)) continue;
                if (w == out.data() + start) open_batch(texture, start);
                put(w, quad, quads[i].uv, c.rgba, effect_);
                w += 6;
            }
        }
        transforms = {};
    }
    for (const Transform2D& t : transforms) {
        // Only a rectangle kept square to the screen can cover it exactly; the effect changes alpha.
        const bool may_cover = view_ && !texture && effect_ < 0.0f && t.x.y == 0.0 && t.y.x == 0.0;
        // A run well inside the view has nothing to leave out and covers nothing.
        const bool check_view = view_ && !quads.empty() && (!by_extent || !run_inside(t, extent, *view_));
        for (const CanvasQuad& q : quads) {
            const Color c = q.color * tint_of_run;
            if (c.a <= 0.0) continue;
            const Corners quad = corners(t, q.rect);
            if (check_view) {
                const Bounds b = bounds_of(quad);
                if (outside(b, *view_)) continue;
                if (may_cover && c.a >= 1.0 && covers(b, *view_)) {
                    // Everything before is hidden, and the quad itself is the colour the frame is
                    // cleared to: the list starts again after it.
                    list_.batches.clear();
                    list_.clear_color = Color{c.r, c.g, c.b, 1.0};
                    start = 0;
                    w = out.data();
                    continue;
                }
            }
            if (w == out.data() + start) open_batch(texture, start);
            const float rgba[4] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                                   static_cast<float>(c.a)};
            put(w, quad, texture ? q.uv : PLAIN, rgba, effect_);
            w += 6;
        }
    }
    const auto written = static_cast<std::size_t>(w - (out.data() + start));
    out.resize(start + written);
    if (written > 0) list_.batches.back().vertex_count += written;
}

void Canvas::keep(const std::shared_ptr<const Texture>& texture) {
    // Sprites of a few textures drawn in turn (an enemy's frames, its shadow) find theirs among the
    // last few kept, without a copy of the handle (an atomic count) each.
    const auto& kept = list_.textures;
    const std::size_t n = kept.size(), look = std::min<std::size_t>(n, 4);
    for (std::size_t i = n; i > n - look; --i)
        if (kept[i - 1].get() == texture.get()) return;
    list_.textures.push_back(texture);
}

void Canvas::open_batch(const Texture* texture, std::size_t first_vertex) {
    // A new batch only when the texture changes: plain colour and one texture per run.
    if (list_.batches.empty() || list_.batches.back().texture != texture)
        list_.batches.push_back({texture, first_vertex, 0});
}

void Canvas::grow(std::size_t vertices) {
    // Doubling, so a frame's list reaches its size in a few steps and then stays there.
    DrawVertices& out = list_.vertices;
    if (out.capacity() - out.size() < vertices) out.reserve(std::max(out.capacity() * 2, out.size() + vertices));
    out.resize(out.size() + vertices);
}

}  // namespace engine
