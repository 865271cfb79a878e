// The game's own sprites, drawn by code: the avatar, both enemies, projectiles, particles, the
// speed-up badge, the lights panels, the splash logo and the menu colours.
// Every function builds fresh, deterministic images (same bytes on every call); build once at
// load time and share the result. Sprites have transparent backgrounds and face right.
#pragma once

#include <array>
#include <memory>

#include "engine/render/texture.hpp"
#include "engine/scene2d/sprite_frames.hpp"

namespace game {

// Draw scales (world pixels per texel). The run camera zooms out to 0.4, so one texel of an actor
// is two screen pixels there.
constexpr int ACTOR_SCALE = 5;     // avatar, slime, mage: 48x48 frames -> 240x240 world pixels
constexpr int BULLET_SCALE = 4;    // bullet: 24x10 -> 96x40, drawn centred, rotated to its heading
constexpr int PARTICLE_SCALE = 4;  // spark and soft dot: 8x8 -> 32x32
constexpr int SPEED_UP_SCALE = 2;  // badge: 112x32 -> 224x64
constexpr int LOGO_SCALE = 3;      // splash logo: 200x120 -> 600x360
constexpr int AVATAR_FRAME = 48;   // side of every actor frame, texels; draw them centred

// Shockwave ring: a 256x256 ring whose band is centred RING_RADIUS_TEXELS from the middle.
// Draw it centred at scale = collision radius / RING_RADIUS_TEXELS.
constexpr int RING_TEXTURE_SIDE = 256;
constexpr double RING_RADIUS_TEXELS = 120.0;

// Animation rates: shooting poses 16 fps, no loop (0.25 s); powerUp 16 fps no loop (0.25 s);
// powerUpBackwards 12 fps no loop; DEFAULT 6 fps loop; DEATH 10 fps no loop; RESPAWN 12 fps no loop.
// Enemies: "walk", slime 10 fps loop, mage 8 fps loop.
std::shared_ptr<const engine::SpriteFrames> avatar_frames();
std::shared_ptr<const engine::SpriteFrames> slime_frames();
std::shared_ptr<const engine::SpriteFrames> mage_frames();
constexpr const char* ENEMY_WALK = "walk";

// Burst colours for each enemy's death particles (light to dark).
constexpr std::array<uint32_t, 3> SLIME_BURST_COLORS{0xA6F07A, 0x5CC84A, 0x2F8F3A};
constexpr std::array<uint32_t, 3> MAGE_BURST_COLORS{0xFF8AE6, 0xA070E0, 0x4B2A7A};

std::shared_ptr<const engine::Texture> bullet_texture();     // points along +x
std::shared_ptr<const engine::Texture> shockwave_texture();  // RING_TEXTURE_SIDE square
std::shared_ptr<const engine::Texture> spark_texture();      // 8x8 white-gold star; modulate to tint
std::shared_ptr<const engine::Texture> soft_dot_texture();   // 8x8 white round dot with soft edge

std::shared_ptr<const engine::Texture> speed_up_texture();

// The six lights panels, in child order (left column top, middle, bottom; right column top,
// middle, bottom), at their screen sizes 470x241, 470x175, 470x231. Together with the 213-pixel
// gap between x 470 and 683 they span 1153x647: the darkness grows toward the outer edges.
// Painted on the first call and shared afterwards.
constexpr int LIGHTS_PANEL_COUNT = 6;
std::array<std::shared_ptr<const engine::Texture>, LIGHTS_PANEL_COUNT> lights_panel_textures();

std::shared_ptr<const engine::Texture> splash_logo_texture();

// Menu theme, as plain colours.
struct MenuPalette {
    engine::Color backdrop{};  // full-screen dim behind menus
    engine::Color panel{};
    engine::Color panel_border{};
    engine::Color panel_shadow{};
    engine::Color button_normal{};
    engine::Color button_hover{};
    engine::Color button_pressed{};
    engine::Color button_focus{};  // focus ring
    engine::Color button_border{};
    engine::Color text{};
    engine::Color text_muted{};
    engine::Color text_on_button{};
    engine::Color accent{};  // titles, highlights
    engine::Color record{};  // the gold of records
    engine::Color danger{};
};
MenuPalette menu_palette();

}  // namespace game
