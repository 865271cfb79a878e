// make_icon: draws the program's icon with the game's own art (the avatar's first frame on a
// rounded tile in the menu's colours) and writes it as a PNG. Usage: make_icon OUT.png SIDE
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/desktop/png_file.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/pixel_canvas.hpp"

namespace {

game::PixelCanvas canvas_of(const engine::Texture& t) {
    game::PixelCanvas c(t.width, t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) c.set(x, y, t.pixel(x, y));
    return c;
}

// A square at (at, at) with corners rounded by `r`, so the icon does not read as a screenshot.
void rounded_tile(game::PixelCanvas& c, int at, int side, int r, engine::Color fill) {
    c.fill_rect(at + r, at, side - 2 * r, side, fill);
    c.fill_rect(at, at + r, side, side - 2 * r, fill);
    for (const int cx : {at + r, at + side - 1 - r})
        for (const int cy : {at + r, at + side - 1 - r}) c.fill_circle(cx, cy, r, fill);
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc == 3 ? std::atoi(argv[2]) : 0;
    if (side < game::AVATAR_FRAME || side > 1024) {
        std::fprintf(stderr, "usage: make_icon OUT.png SIDE (%d to 1024)\n", game::AVATAR_FRAME);
        return 2;
    }
    const auto frames = game::avatar_frames();
    if (!frames || frames->animations().empty() || frames->animations().front().frames.empty()) return 1;
    // The menu's panel colours are translucent over the arena; an icon stands on its own.
    game::MenuPalette palette = game::menu_palette();
    palette.panel.a = palette.panel_border.a = 1.0;
    game::PixelCanvas icon(side, side);
    const int radius = side / 8, border = std::max(1, side / 64);
    rounded_tile(icon, 0, side, radius, palette.panel_border);
    rounded_tile(icon, border, side - 2 * border, radius - border, palette.panel);
    // Whole-number scaling only: the art's pixels stay square.
    const int scale = side / game::AVATAR_FRAME;
    const game::PixelCanvas avatar = canvas_of(*frames->animations().front().frames.front().texture).scaled(scale);
    icon.blit(avatar, (side - avatar.width()) / 2, (side - avatar.height()) / 2);
    std::string error;
    if (!engine::save_png(argv[1], icon.image(), &error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
