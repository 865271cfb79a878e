#include "engine/render/canvas.hpp"

#include <algorithm>
#include <utility>

namespace engine {

void Canvas::draw_rect(const Rect2& rect, Color color) {
    const Vec2 p = rect.position, e = rect.end();
    const Vec2 corners[4] = {p, {e.x, p.y}, e, {p.x, e.y}};
    const Vec2 uv[4] = {};
    quad(nullptr, corners, uv, color);
}

void Canvas::draw_texture(const std::shared_ptr<const Texture>& texture, const Rect2& rect, std::optional<Rect2> region,
                          Color color, bool flip_h, bool flip_v) {
    if (!texture || texture->empty()) return;
    const Rect2 r = region.value_or(Rect2{{0.0, 0.0}, texture->size()});
    double u0 = r.position.x / texture->width, v0 = r.position.y / texture->height;
    double u1 = r.end().x / texture->width, v1 = r.end().y / texture->height;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    const Vec2 p = rect.position, e = rect.end();
    const Vec2 corners[4] = {p, {e.x, p.y}, e, {p.x, e.y}};
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    if (list_.textures.empty() || list_.textures.back() != texture) list_.textures.push_back(texture);
    quad(texture.get(), corners, uv, color);
}

void Canvas::quad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color) {
    const Color c = color * modulate_;
    if (c.a <= 0.0) return;
    // A new batch only when the texture changes: plain colour and one texture per run.
    if (list_.batches.empty() || list_.batches.back().texture != texture)
        list_.batches.push_back({texture, list_.vertices.size(), 0});
    // Each corner is transformed once though two of them are written twice.
    float x[4], y[4], u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = transform_.xform(corners[i]);
        x[i] = static_cast<float>(s.x);
        y[i] = static_cast<float>(s.y);
        u[i] = static_cast<float>(uv[i].x);
        v[i] = static_cast<float>(uv[i].y);
    }
    const float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b),
                a = static_cast<float>(c.a);
    static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
    // Appended one by one into room made first: growing by resize would clear them before.
    std::vector<DrawVertex>& out = list_.vertices;
    if (out.capacity() - out.size() < 6) out.reserve(std::max(out.capacity() * 2, out.size() + 6));
    for (int k = 0; k < 6; ++k) {
        const int i = ORDER[k];
        out.push_back({x[i], y[i], u[i], v[i], r, g, b, a, effect_});
    }
    list_.batches.back().vertex_count += 6;
}

}  // namespace engine
