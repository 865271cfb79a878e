// The two arena backdrops, painted by code from seeded tiles: a torch-lit castle hall and a dark
// rune field. Each is one texture drawn centred on the arena node at ARENA_SCALE, so it covers
// 3200x1800 world pixels around the node (the node sits at the visible centre moved 40 down):
// enough for the run camera's zoom of 0.4 (2880x1620) with room for camera shake.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/texture.hpp"

namespace game {

constexpr int ARENA_SCALE = 5;
constexpr int ARENA_TEXELS_W = 640;
constexpr int ARENA_TEXELS_H = 360;

// Same bytes on every call; build once at load time and share.
std::shared_ptr<const engine::Texture> castle_arena_texture();
std::shared_ptr<const engine::Texture> dark_arena_texture();

// Things painted into the backdrop that the arena node may bring to life with particles or a
// glow sprite: positions are relative to the arena node, in world pixels.
struct ArenaDecoration {
    enum class Kind { Torch, Banner, Gate, Rune, Portal };
    Kind kind = Kind::Torch;
    engine::Vec2 local{};
};
std::vector<ArenaDecoration> castle_decorations();
std::vector<ArenaDecoration> dark_decorations();

// Texel of the backdrop to arena-local world pixels, and back.
constexpr engine::Vec2 arena_local_of_texel(double tx, double ty) {
    return {(tx - ARENA_TEXELS_W / 2.0) * ARENA_SCALE, (ty - ARENA_TEXELS_H / 2.0) * ARENA_SCALE};
}
constexpr engine::Vec2 arena_texel_of_local(engine::Vec2 local) {
    return {local.x / ARENA_SCALE + ARENA_TEXELS_W / 2.0, local.y / ARENA_SCALE + ARENA_TEXELS_H / 2.0};
}

}  // namespace game
