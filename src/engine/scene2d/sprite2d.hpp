// Sprite2D: draws one texture, or one cell of a sprite sheet, or a region of it. A deferred
// texture is made when the sprite is first drawn (or its texture is asked for), so costly art a
// headless run never draws is never painted; until then the sprite measures by its given size.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/texture.hpp"
#include "engine/scene2d/node2d.hpp"

namespace engine {

class Sprite2D : public Node2D {
public:
    explicit Sprite2D(std::string name = "Sprite2D");

    const std::shared_ptr<const Texture>& texture() const;
    void set_texture(std::shared_ptr<const Texture> texture);
    // `make` returns a texture of `size` pixels (its own size counts once it is made).
    void set_deferred_texture(Vec2 size, std::function<std::shared_ptr<const Texture>()> make);

    // Centred on the node's origin (default) or with its top-left corner there.
    bool centered() const { return centered_; }
    void set_centered(bool centered) { centered_ = centered; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool flip) { flip_h_ = flip; }
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool flip) { flip_v_ = flip; }

    // Part of the texture to use, in pixels; the sheet cells below divide this part.
    const std::optional<Rect2>& region() const { return region_; }
    void set_region(std::optional<Rect2> region);

    // Sprite sheet cells, counted left to right, then top to bottom. Counts are at least 1 and
    // the frame is kept within the sheet.
    int hframes() const { return hframes_; }
    void set_hframes(int count);
    int vframes() const { return vframes_; }
    void set_vframes(int count);
    int frame() const { return frame_; }
    void set_frame(int frame);
    int frame_count() const { return hframes_ * vframes_; }

    // The texels drawn: the current cell of the region (or whole texture). Empty with no texture.
    Rect2 source_rect() const;
    // Where they land, in this node's local space (before flips, which only mirror the texels).
    Rect2 rect() const;

    void draw(Canvas& canvas) const override;

private:
    // The texture's size, or the deferred one's before it is made; zero without either.
    Vec2 texture_size() const;

    mutable std::shared_ptr<const Texture> texture_;
    mutable std::function<std::shared_ptr<const Texture>()> make_texture_;
    Vec2 deferred_size_{};
    bool centered_ = true;
    Vec2 offset_{};
    bool flip_h_ = false;
    bool flip_v_ = false;
    std::optional<Rect2> region_;
    int hframes_ = 1;
    int vframes_ = 1;
    int frame_ = 0;
};

}  // namespace engine
