#include "game/levels/backdrop.hpp"

namespace game {

void Backdrop::ensure_painted() {
    if (texture() || !paint_) return;
    set_texture(paint_());
    paint_ = nullptr;
}

void Backdrop::draw(engine::Canvas& canvas) const {
    // Drawing is const, but painting on demand only fills in what the sprite always shows.
    const_cast<Backdrop*>(this)->ensure_painted();
    Sprite2D::draw(canvas);
}

}  // namespace game
