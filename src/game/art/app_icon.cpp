#include "game/art/app_icon.hpp"

#include <algorithm>
#include <cmath>

#include "game/art/actor_art.hpp"
#include "game/art/pixel_canvas.hpp"

namespace game {

namespace {

PixelCanvas canvas_of(const engine::Texture& art) {
    const engine::Texture t = art.painted();
    PixelCanvas c(t.width, t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) c.set(x, y, t.pixel(x, y));
    return c;
}

// A square at (at, at) with corners rounded by `r`, so the icon does not read as a screenshot.
void rounded_tile(PixelCanvas& c, int at, int side, int r, engine::Color fill) {
    c.fill_rect(at + r, at, side - 2 * r, side, fill);
    c.fill_rect(at, at + r, side, side - 2 * r, fill);
    for (const int cx : {at + r, at + side - 1 - r})
        for (const int cy : {at + r, at + side - 1 - r}) c.fill_circle(cx, cy, r, fill);
}

// The tile and the avatar at a whole scale; `side` is at least the frame size.
engine::Texture drawn_icon(int side) {
    // The menu's panel colours are translucent over the arena; an icon stands on its own.
    MenuPalette palette = menu_palette();
    palette.panel.a = palette.panel_border.a = 1.0;
    PixelCanvas icon(side, side);
    const int radius = side / 8, border = std::max(1, side / 64);
    rounded_tile(icon, 0, side, radius, palette.panel_border);
    rounded_tile(icon, border, side - 2 * border, radius - border, palette.panel);
    const auto frames = avatar_frames();
    if (frames && !frames->animations().empty() && !frames->animations().front().frames.empty()) {
        const int scale = side / AVATAR_FRAME;
        const PixelCanvas avatar = canvas_of(*frames->animations().front().frames.front().texture).scaled(scale);
        icon.blit(avatar, (side - avatar.width()) / 2, (side - avatar.height()) / 2);
    }
    return icon.image();
}

// Area-weighted averaging with premultiplied alpha, so edges do not pick up dark fringes.
engine::Texture averaged_down(const engine::Texture& src, int side) {
    engine::Texture out;
    out.width = out.height = side;
    out.rgba.assign(out.byte_count(), 0);
    const double step = static_cast<double>(src.width) / side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0, a = 0, weight = 0;
            const double x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
            for (int sy = static_cast<int>(y0); sy < std::ceil(y1) && sy < src.height; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < std::ceil(x1) && sx < src.width; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const engine::Color c = src.pixel(sx, sy);
                    r += c.r * c.a * w;
                    g += c.g * c.a * w;
                    b += c.b * c.a * w;
                    a += c.a * w;
                    weight += w;
                }
            }
            if (a <= 0.0 || weight <= 0.0) continue;
            out.set_pixel(x, y, {r / a, g / a, b / a, a / weight});
        }
    }
    return out;
}

}  // namespace

engine::Texture app_icon(int side) {
    side = std::clamp(side, 1, MAX_APP_ICON_SIDE);
    if (side >= AVATAR_FRAME) return drawn_icon(side);
    return averaged_down(drawn_icon(AVATAR_FRAME), side);
}

std::vector<engine::Texture> app_icons() {
    std::vector<engine::Texture> icons;
    for (const int side : APP_ICON_SIDES) icons.push_back(app_icon(side));
    return icons;
}

}  // namespace game
