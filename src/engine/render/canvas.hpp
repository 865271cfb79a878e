// Canvas: what a canvas item draws, in its own coordinates. The renderer sets the item's
// transform (to screen pixels of the visible area) and its modulate before calling the
// item's draw(); every command becomes quads in a DrawList, batched by texture and effect.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// One vertex as the GPU sees it: screen position, texture coordinate, colour, and the strength of
// the shader effect (negative: no effect). Plain data, every field set by whoever writes it.
struct DrawVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float effect;
};

// Makes room in a vector without clearing it: vertices are written right after their room is
// made, and clearing it first would cost as much as writing them.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    UnclearedAllocator() = default;
    template <class U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using DrawVertices = std::vector<DrawVertex, UnclearedAllocator<DrawVertex>>;

// A run of quads that share one texture; one draw call each.
struct DrawBatch {
    const Texture* texture = nullptr;  // null: plain colour
    std::size_t first_vertex = 0;
    std::size_t vertex_count = 0;
};

struct DrawList {
    DrawVertices vertices;  // six per quad (two triangles)
    std::vector<DrawBatch> batches;
    // Textures the list refers to, kept alive until the list is drawn.
    std::vector<std::shared_ptr<const Texture>> textures;
    Color clear_color{0.0, 0.0, 0.0, 1.0};

    void clear() {
        vertices.clear();
        batches.clear();
        textures.clear();
    }
    std::size_t quad_count() const { return vertices.size() / 6; }
};

// Where a quad's corners sit on its texture, 0 to 1 across it.
struct TexCoords {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// The coordinates of `region` (in texture pixels) of a non-empty texture, mirrored as asked.
TexCoords texture_coords(const Texture& texture, const Rect2& region, bool flip_h = false, bool flip_v = false);

// One rectangle of a run of them drawn with Canvas::draw_quads.
struct CanvasQuad {
    Rect2 rect;
    Color color;
    TexCoords uv;  // unused for plain colour
};

class Canvas {
public:
    explicit Canvas(DrawList& list) : list_(list) {}

    // Set by the renderer for each item.
    void set_transform(const Transform2D& t) { transform_ = t; }
    const Transform2D& transform() const { return transform_; }
    // The canvas's own transform (camera or layer), for items that draw in canvas coordinates.
    void set_base_transform(const Transform2D& t) { base_ = t; }
    const Transform2D& base_transform() const { return base_; }
    void set_modulate(Color c) { modulate_ = c; }
    Color modulate() const { return modulate_; }
    // The shader effect's "intensity" for what follows; negative switches it off.
    void set_effect(double intensity) { effect_ = static_cast<float>(intensity); }
    // The area that is shown, in the list's coordinates. Once it is set, quads wholly outside it
    // are left out, and an opaque plain quad over all of it drops everything drawn before: the
    // pixels are the same, without drawing what nobody sees.
    void set_view(const Rect2& view) { view_ = view; }

    // A rectangle of plain colour.
    void draw_rect(const Rect2& rect, Color color);
    // `region` in texture pixels (the whole texture when absent), stretched over `rect`.
    void draw_texture(const std::shared_ptr<const Texture>& texture, const Rect2& rect,
                      std::optional<Rect2> region = std::nullopt, Color color = {}, bool flip_h = false,
                      bool flip_v = false);

    // Many rectangles of one texture (plain colour when null) in one go: the same vertices as
    // drawing each in turn with draw_texture (or draw_rect), for a fraction of the work.
    void draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads);
    // The same under a modulate of `tint` times the current one, which stays as it is.
    void draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads, Color tint);
    // The same once under each of `transforms` in turn, as setting each and drawing would, in one go
    // (a label's outline: its text at eight offsets). The canvas's transform stays as it is.
    void draw_quads(const std::shared_ptr<const Texture>& texture, std::span<const CanvasQuad> quads, Color tint,
                    std::span<const Transform2D> transforms);

    std::size_t draw_calls() const { return list_.batches.size(); }

private:
    // The quads that are not fully transparent, in the current batch or a new one for `texture`.
    void put_quads(const Texture* texture, std::span<const CanvasQuad> quads, const Color& modulate,
                   std::span<const Transform2D> transforms);
    void open_batch(const Texture* texture, std::size_t first_vertex);
    // Keeps `texture` alive with the list, once among the last few it kept.
    void keep(const std::shared_ptr<const Texture>& texture);
    // Appends `vertices` vertices, to be written over.
    void grow(std::size_t vertices);

    DrawList& list_;
    Transform2D transform_;
    Transform2D base_;
    Color modulate_;
    float effect_ = -1.0f;
    std::optional<Rect2> view_;
};

}  // namespace engine
