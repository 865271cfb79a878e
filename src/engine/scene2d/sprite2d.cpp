/*
 * Resolves which part of a texture to draw and where it lands in local space. The texture may come
 * from a stored maker that runs once, on first demand, and texture_size() stands in with the
 * declared size until then. source_rect() cuts the region or whole texture into cells, rect()
 * sizes itself from that cell, and draw() passes both to the canvas.
 */
#include "engine/scene2d/sprite2d.hpp"

#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A sheet is never cut into more cells than this per side.
constexpr int MAX_CELLS = 4096;

}  // namespace

Sprite2D::Sprite2D(std::string name) : Node2D(std::move(name)) {}

const std::shared_ptr<const Texture>& Sprite2D::texture() const {
    if (make_texture_) {
        texture_ = make_texture_();
        // Dropping the maker makes this a one-time call: even a null result is kept and not asked
        // for again.
        make_texture_ = nullptr;
    }
    return texture_;
}

void Sprite2D::set_texture(std::shared_ptr<const Texture> texture) {
    texture_ = std::move(texture);
    make_texture_ = nullptr;
}

void Sprite2D::set_deferred_texture(Vec2 size, std::function<std::shared_ptr<const Texture>()> make) {
    texture_.reset();
    make_texture_ = std::move(make);
    deferred_size_ = std::isfinite(size.x) && std::isfinite(size.y) ? Vec2{std::max(0.0, size.x), std::max(0.0, size.y)}
                                                                     : Vec2{};
}

Vec2 Sprite2D::texture_size() const {
    if (texture_) return texture_->size();
    return make_texture_ ? deferred_size_ : Vec2{};
}

void Sprite2D::set_offset(Vec2 offset) {
    if (std::isfinite(offset.x) && std::isfinite(offset.y)) offset_ = offset;
}

void Sprite2D::set_region(std::optional<Rect2> region) {
    if (region) {
        const Rect2& r = *region;
        // A region with any non-finite part is ignored and the old one stays, while an empty
        // optional restores the whole texture.
        if (!std::isfinite(r.position.x) || !std::isfinite(r.position.y) || !std::isfinite(r.size.x) ||
            !std::isfinite(r.size.y))
            return;
        // A negative size means the same rectangle measured from its other corner.
        Rect2 fixed = r;
        if (fixed.size.x < 0.0) fixed = {{fixed.position.x + fixed.size.x, fixed.position.y}, {-fixed.size.x, fixed.size.y}};
        if (fixed.size.y < 0.0) fixed = {{fixed.position.x, fixed.position.y + fixed.size.y}, {fixed.size.x, -fixed.size.y}};
        region = fixed;
    }
    region_ = region;
}

void Sprite2D::set_hframes(int count) {
    hframes_ = std::clamp(count, 1, MAX_CELLS);
    // Fewer cells can leave the old frame index past the end, so it is clamped again.
    set_frame(frame_);
}

void Sprite2D::set_vframes(int count) {
    vframes_ = std::clamp(count, 1, MAX_CELLS);
    set_frame(frame_);
}

void Sprite2D::set_frame(int frame) { frame_ = std::clamp(frame, 0, frame_count() - 1); }

Rect2 Sprite2D::source_rect() const {
    if (!texture_ && !make_texture_) return {};
    const Rect2 area = region_ ? *region_ : Rect2{{}, texture_size()};
    const Vec2 cell{area.size.x / hframes_, area.size.y / vframes_};
    // With 4 columns and 2 rows on a 64 by 32 area, frame 6 is column 2, row 1, so its 16 by 16
    // cell starts at (32, 16).
    const Vec2 at{static_cast<double>(frame_ % hframes_) * cell.x, static_cast<double>(frame_ / hframes_) * cell.y};
    return {area.position + at, cell};
}

Rect2 Sprite2D::rect() const {
    const Vec2 size = source_rect().size;
    const Vec2 corner = centered_ ? offset_ - size * 0.5 : offset_;
    return {corner, size};
}

void Sprite2D::draw(Canvas& canvas) const {
    // This comes before rect() and source_rect() so that a deferred texture is measured by its
    // real size.
    const std::shared_ptr<const Texture>& tex = texture();
    if (!tex || tex->empty()) return;
    canvas.draw_texture(tex, rect(), source_rect(), self_modulate(), flip_h_, flip_v_);
}

}  // namespace engine
