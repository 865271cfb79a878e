// art_preview: writes every piece of the game's generated art as PNG files, scaled up with
// nearest-neighbour so single pixels can be judged, plus animation contact sheets and a mock of
// the run view at the run camera's zoom. Usage: art_preview [output folder]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/art/pixel_canvas.hpp"
#include "game/common/lanes.hpp"
#include "game/levels/arena.hpp"

namespace {

using game::PixelCanvas;

// Copies a texture texel by texel into a canvas, so it can be blitted, mirrored, faded or scaled
// without touching the shared texture.
PixelCanvas canvas_of(const engine::Texture& t) {
    PixelCanvas c(t.width, t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) c.set(x, y, t.pixel(x, y));
    return c;
}

// Transparent areas show as a checkerboard so backgrounds can be judged.
PixelCanvas on_checker(const PixelCanvas& src, int cell) {
    // The sum of the cell indices picks the shade. With cell 4, pixel (5, 2) gives 1 + 0, odd, so
    // the lighter one. The art is blitted last, so the pattern shows only through its transparent
    // parts.
    PixelCanvas out(src.width(), src.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.set(x, y, ((x / cell + y / cell) % 2) ? game::hex(0x3A3A46) : game::hex(0x2C2C36));
    out.blit(src, 0, 0);
    return out;
}

// Prints one line per file, with FAILED and a false result when the write does not succeed.
bool write_png(const std::filesystem::path& path, const PixelCanvas& c) {
    const engine::Texture& t = c.image();
    // Four bytes per pixel with no padding, so a row's stride is width * 4.
    const bool ok = stbi_write_png(path.string().c_str(), t.width, t.height, 4, t.rgba.data(), t.width * 4) != 0;
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", path.string().c_str(), t.width, t.height);
    return ok;
}

// Writes two files: "bullet.png" at true size with its transparency, and "bullet_x12.png" enlarged
// over the checkerboard. The checker is laid before scaling, so at scale 12 its 4-pixel cells
// become 48 pixels wide.
void write_texture(const std::filesystem::path& dir, const std::string& name, const engine::Texture& t, int scale) {
    write_png(dir / (name + ".png"), canvas_of(t));
    write_png(dir / (name + "_x" + std::to_string(scale) + ".png"), on_checker(canvas_of(t), 4).scaled(scale));
}

// One row per animation, frames left to right.
void write_sheet(const std::filesystem::path& path, const engine::SpriteFrames& frames, int scale) {
    // The longest animation sets the width, and shorter rows leave plain background at the right.
    // Starting at 1 keeps the width above zero.
    int cols = 1;
    for (const auto& a : frames.animations()) cols = std::max(cols, static_cast<int>(a.frames.size()));
    // Leaves 2 pixels free on each side of an avatar-sized frame; the + 2 in the blit below is
    // that margin. The same cell serves the slime and mage sheets.
    const int cell = game::AVATAR_FRAME + 4;
    PixelCanvas sheet(cols * cell, static_cast<int>(frames.animation_count()) * cell, game::hex(0x1B1A26));
    int row = 0;
    for (const auto& a : frames.animations()) {
        std::printf("  row %d: %s (%zu frames, %.0f fps, %s)\n", row, a.name.c_str(), a.frames.size(), a.fps,
                    a.loop ? "loop" : "once");
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const PixelCanvas f = canvas_of(*a.frames[i].texture);
            PixelCanvas bg = on_checker(f, 4);
            sheet.blit(bg, static_cast<int>(i) * cell + 2, row * cell + 2);
        }
        ++row;
    }
    write_png(path, sheet.scaled(scale));
}

// What the player sees during a run: the view at zoom 0.4 is 576x324 arena texels (2 screen
// pixels each), with actors at their own scale, which matches the arena's texel size.
void write_run_mock(const std::filesystem::path& path, const engine::Texture& arena, const engine::SpriteFrames& avatar,
                    const engine::SpriteFrames& slime, const engine::SpriteFrames& mage, bool with_lights) {
    const engine::Vec2 visible{1152.0, 648.0};
    const engine::Vec2 placement = game::Arena::placement(visible);
    // World positions become arena texels in two steps: subtract the arena's placement, then
    // convert from local units. The sprites below take the same route, so they line up with the
    // backdrop.
    const engine::Vec2 view_centre_texel = game::arena_texel_of_local(visible / 2.0 - placement);
    const int vw = 576, vh = 324;
    // The arena texel that lands in the view's top left corner.
    const int x0 = static_cast<int>(view_centre_texel.x) - vw / 2, y0 = static_cast<int>(view_centre_texel.y) - vh / 2;
    PixelCanvas view(vw, vh);
    const PixelCanvas full = canvas_of(arena);
    // Shifting the whole arena by the negative corner leaves just the 576x324 window on the
    // canvas.
    view.blit(full, -x0, -y0);
    // Takes a world position for the sprite's centre, hence the half width and height subtracted
    // at the end.
    auto put = [&](const engine::Texture& t, engine::Vec2 world, bool flip) {
        const engine::Vec2 tx = game::arena_texel_of_local(world - placement);
        PixelCanvas c = canvas_of(t);
        if (flip) c = c.mirrored_h();
        view.blit(c, static_cast<int>(tx.x) - x0 - c.width() / 2, static_cast<int>(tx.y) - y0 - c.height() / 2);
    };
    int k = 0;
    for (const game::LaneInfo& lane : game::LANES) {
        const bool right = lane.side == game::Side::Right;
        const engine::Vec2 toward = visible / 2.0 - lane.default_spawn;
        // Spreads the enemies along their paths to the centre: the first has covered 0.15 of the
        // way, the sixth 0.15 + 0.12 * 5 = 0.75.
        const engine::Vec2 at = lane.default_spawn + toward * (0.15 + 0.12 * k);
        const auto& frames = (k % 2) ? mage : slime;
        // Slimes take the even lanes and mages the odd ones, each at a different step of the walk.
        // Those coming from the right are mirrored.
        put(*frames.frame_texture(game::ENEMY_WALK, k % frames.frame_count(game::ENEMY_WALK)), at, right);
        ++k;
    }
    put(*avatar.frame_texture("TOP_LEFT", 0), visible / 2.0, false);
    // A bullet in flight, 420 left of the avatar and 150 above it.
    put(*game::bullet_texture(), visible / 2.0 + engine::Vec2{-420.0, -150.0}, true);
    // Doubling gives 1152x648, the size of the visible area.
    PixelCanvas screen = view.scaled(2);
    if (with_lights) {
        // Top left corners in screen pixels, so the panels go on after the scaling: three down the
        // left, then three down the right.
        static constexpr int AT[6][2] = {{0, 0}, {0, 241}, {0, 416}, {683, 0}, {683, 241}, {683, 416}};
        const auto panels = game::lights_panel_textures();
        for (int i = 0; i < 6; ++i) {
            PixelCanvas p = canvas_of(*panels[static_cast<std::size_t>(i)]);
            // Fades the copy, not the shared panel texture.
            p.fade(0.6);
            screen.blit(p, AT[i][0], AT[i][1]);
        }
    }
    write_png(path, screen);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "art_preview";
    // A folder that already exists is no error, so repeated runs overwrite the earlier pictures.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Measures the calls that make the art, before any PNG is written.
    const auto start = std::chrono::steady_clock::now();
    const auto castle = game::castle_arena_texture();
    const auto dark = game::dark_arena_texture();
    const auto avatar = game::avatar_frames();
    const auto slime = game::slime_frames();
    const auto mage = game::mage_frames();
    const auto bullet = game::bullet_texture();
    const auto ring = game::shockwave_texture();
    const auto spark = game::spark_texture();
    const auto dot = game::soft_dot_texture();
    const auto badge = game::speed_up_texture();
    const auto panels = game::lights_panel_textures();
    const auto logo = game::splash_logo_texture();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("generated all art in %.1f ms\n", ms);

    // The last number is the enlargement: small pieces such as the spark get 16, while the arenas
    // need only 2.
    write_texture(dir, "arena_castle", *castle, 2);
    write_texture(dir, "arena_dark", *dark, 2);
    write_texture(dir, "bullet", *bullet, 12);
    write_texture(dir, "shockwave", *ring, 2);
    write_texture(dir, "spark", *spark, 16);
    write_texture(dir, "soft_dot", *dot, 16);
    write_texture(dir, "speed_up", *badge, 6);
    write_texture(dir, "splash_logo", *logo, 4);
    // At scale 1 the second file differs only by its checkerboard.
    for (int i = 0; i < game::LIGHTS_PANEL_COUNT; ++i)
        write_texture(dir, "lights_panel_" + std::to_string(i), *panels[static_cast<std::size_t>(i)], 1);
    std::printf("avatar sheet:\n");
    write_sheet(dir / "sheet_avatar.png", *avatar, 4);
    std::printf("slime sheet:\n");
    write_sheet(dir / "sheet_slime.png", *slime, 6);
    std::printf("mage sheet:\n");
    write_sheet(dir / "sheet_mage.png", *mage, 6);
    // The same actors over both arenas, so their contrast against each backdrop can be compared.
    write_run_mock(dir / "run_castle.png", *castle, *avatar, *slime, *mage, true);
    write_run_mock(dir / "run_dark.png", *dark, *avatar, *slime, *mage, true);
    return 0;
}
