// Backdrop: an arena's floor sprite whose texture is painted the first time it is drawn, so a run
// that never shows an arena (or never draws at all, headless) never pays for painting it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.hpp"
#include "engine/scene2d/sprite2d.hpp"

namespace game {

class Backdrop : public engine::Sprite2D {
public:
    // `paint` returns the texture; it is called at most once per backdrop, on its first draw.
    using Painter = std::shared_ptr<const engine::Texture> (*)();

    Backdrop(std::string name, Painter paint) : Sprite2D(std::move(name)), paint_(paint) {}

    // Paints now if not painted yet (for callers that need the texture before a draw).
    void ensure_painted();

    void draw(engine::Canvas& canvas) const override;

private:
    Painter paint_ = nullptr;
};

}  // namespace game
