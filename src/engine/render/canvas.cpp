#include "engine/render/canvas.hpp"

#include <algorithm>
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
    put_quads(nullptr, {&q, 1});
}

void Canvas::draw_texture(const std::shared_ptr<const Texture>& texture, const Rect2& rect, std::optional<Rect2> region,
                          Color color, bool flip_h, bool flip_v) {
    if (!texture || texture->empty()) return;
    const TexCoords uv = region ? texture_coords(*texture, *region, flip_h, flip_v)
                                : texture_coords(*texture, {{0.0, 0.0}, texture->size()}, flip_h, flip_v);
    if (list_.textures.empty() || list_.textures.back() != texture) list_.textures.push_back(texture);
    const CanvasQuad q{rect, color, uv};
    put_quads(texture.get(), {&q, 1});
}

void Canvas::draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads) {
    if (quads.empty() || (texture && texture->empty())) return;
    if (texture && (list_.textures.empty() || list_.textures.back() != texture)) list_.textures.push_back(texture);
    put_quads(texture.get(), quads);
}

namespace {

// The four corners of `rect` under `t`: p, (e.x, p.y), e and (p.x, e.y). Each product of the
// transform serves two of them and is summed in the order Transform2D::xform sums it, so the
// result is the same to the last bit.
struct Corners {
    DrawVertex v[4];
};

Corners corners(const Transform2D& t, const Rect2& rect, const TexCoords& uv, const Color& c, float effect) {
    const Vec2 p = rect.position, e = rect.end();
    const double xpx = t.x.x * p.x, xex = t.x.x * e.x, ypx = t.y.x * p.y, yex = t.y.x * e.y;
    const double xpy = t.x.y * p.x, xey = t.x.y * e.x, ypy = t.y.y * p.y, yey = t.y.y * e.y;
    const float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b),
                a = static_cast<float>(c.a);
    const auto corner = [&](double x, double y, float u, float v) {
        return DrawVertex{static_cast<float>(x), static_cast<float>(y), u, v, r, g, b, a, effect};
    };
    return {{corner(xpx + ypx + t.origin.x, xpy + ypy + t.origin.y, uv.u0, uv.v0),
             corner(xex + ypx + t.origin.x, xey + ypy + t.origin.y, uv.u1, uv.v0),
             corner(xex + yex + t.origin.x, xey + yey + t.origin.y, uv.u1, uv.v1),
             corner(xpx + yex + t.origin.x, xpy + yey + t.origin.y, uv.u0, uv.v1)}};
}

// Two triangles.
void put(DrawVertex* w, const Corners& c) {
    w[0] = c.v[0];
    w[1] = c.v[1];
    w[2] = c.v[2];
    w[3] = c.v[0];
    w[4] = c.v[2];
    w[5] = c.v[3];
}

struct Bounds {
    float x0, y0, x1, y1;
};

Bounds bounds_of(const Corners& c) {
    Bounds b{c.v[0].x, c.v[0].y, c.v[0].x, c.v[0].y};
    for (const DrawVertex& v : c.v) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

bool outside(const Bounds& b, const Rect2& view) {
    return b.x1 <= view.position.x || b.y1 <= view.position.y || b.x0 >= view.end().x || b.y0 >= view.end().y;
}

bool covers(const Bounds& b, const Rect2& view) {
    return b.x0 <= view.position.x && b.y0 <= view.position.y && b.x1 >= view.end().x && b.y1 >= view.end().y;
}

}  // namespace

void Canvas::put_quads(const Texture* texture, std::span<const CanvasQuad> quads) {
    static constexpr TexCoords PLAIN{0.0f, 0.0f, 0.0f, 0.0f};
    // Room for all of them at once, given back after for those too faint to draw.
    DrawVertices& out = list_.vertices;
    std::size_t start = out.size();
    grow(6 * quads.size());
    DrawVertex* w = out.data() + start;
    // Only a rectangle kept square to the screen can cover it exactly; the effect changes alpha.
    const bool may_cover = view_ && !texture && effect_ < 0.0f && transform_.x.y == 0.0 && transform_.y.x == 0.0;
    for (const CanvasQuad& q : quads) {
        const Color c = q.color * modulate_;
        if (c.a <= 0.0) continue;
        const Corners quad = corners(transform_, q.rect, texture ? q.uv : PLAIN, c, effect_);
        if (view_) {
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
        put(w, quad);
        w += 6;
    }
    const auto written = static_cast<std::size_t>(w - (out.data() + start));
    out.resize(start + written);
    if (written > 0) list_.batches.back().vertex_count += written;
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
