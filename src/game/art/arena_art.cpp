/*
 * Paints the two arena backgrounds, a castle hall and a night field, texel by texel, and lists
 * where their torches, banners, gates, runes and portals sit. Each picture is built by a chain of
 * painters on one canvas, where later layers cover or tint earlier ones, so the call order in the
 * two paint functions is part of the picture. Lane positions come from LANES through spawn_texel
 * and the middle from centre_texel, for the painters and the decoration lists alike, which keeps
 * decorations over the painted features. Noise and random draws use fixed seeds, so a changed seed
 * or an added draw alters the artwork.
 */
#include "game/art/arena_art.hpp"

#include <algorithm>
#include <cmath>

#include "game/art/pixel_canvas.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/common/lanes.hpp"

namespace game {

namespace {

using engine::Color;

constexpr int W = ARENA_TEXELS_W;
constexpr int H = ARENA_TEXELS_H;
// The view size at which the arena is placed before points are converted to texels. The centre and
// the spawns must share it, or the lanes would no longer meet at the painted dais or rune circle.
constexpr engine::Vec2 VISIBLE{1152.0, 648.0};

// Where the avatar stands and where each lane's enemies appear, in texels.
engine::Vec2 centre_texel() {
    // The view's middle, (576, 324), becomes arena-local by subtracting the arena's placement,
    // then a texel. The result can be fractional; painters cut it to whole texels themselves.
    return arena_texel_of_local(VISIBLE / 2.0 - arena_placement(VISIBLE));
}
engine::Vec2 spawn_texel(const LaneInfo& lane) {
    return arena_texel_of_local(lane.default_spawn - arena_placement(VISIBLE));
}

// Smooth value noise in [0, 1) over cells of `cell` texels.
double value_noise(double x, double y, double cell, uint32_t seed) {
    // Each lattice point gets one noise value, and a point inside a cell blends the four around
    // it. Neighbouring cells share corner values, so the field has no jumps at cell borders.
    const double fx = x / cell, fy = y / cell;
    // Floor comes before the cast so that tx and ty stay in [0, 1) for negative coordinates too; a
    // bare cast would round those toward zero.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // The curve 3t² - 2t³ is flat at both ends, which hides the grid: t = 0.25 gives 0.156, while
    // 0 and 1 stay as they are.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = cell_noise(ix, iy, seed), b = cell_noise(ix + 1, iy, seed);
    const double c = cell_noise(ix, iy + 1, seed), d = cell_noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Distance from (x, y) to the segment a-b, not to the endless line, because t is clamped. With a =
// (0, 0), b = (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5. The
// 1e-9 floor avoids dividing by zero when a and b coincide; the result is then the distance to a.
double lane_distance(double x, double y, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a, ap = engine::Vec2{x, y} - a;
    const double t = std::clamp(ap.dot(ab) / std::max(1e-9, ab.length_squared()), 0.0, 1.0);
    return (ap - ab * t).length();
}

// Replaces the alpha of the colour instead of scaling it.
Color with_alpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

// Warm light pool: dithered rings so it stays pixel-crisp.
void light_pool(PixelCanvas& c, int cx, int cy, int r, Color col, double strength) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // The factor 1.3 flattens the pool into a wide ellipse: with r = 26 it reaches about
            // 26 texels sideways but only about 20 up and down.
            const double d = std::hypot(x - cx, (y - cy) * 1.3) / r;
            if (d >= 1.0) continue;
            const double v = (1.0 - d) * strength;
            // Brightness is cut to quarter steps, and the remainder becomes the dither density for
            // the next step up. For v = 0.6, v * 4 is 2.4, so the base is 0.5 and a density of 0.4
            // picks the texels raised to 0.75; the blended alphas are then 0.25 and 0.375.
            const double stepped = std::floor(v * 4.0) / 4.0;
            const double a = PixelCanvas::dither_on(x, y, v * 4.0 - std::floor(v * 4.0)) ? stepped + 0.25 : stepped;
            if (a > 0.0) c.blend(x, y, with_alpha(col, std::min(0.5, a * 0.5)));
        }
}

// ---------------------------------------------------------------------------------------------
// Castle: flagstones, a gold-ringed dais, walls with banners, torches and six gates.

constexpr int WALL_TOP = 58;     // bottom of the upper wall face
// Also the depth of the gate passages and the base for the portcullis, the keystones and the gate
// decorations, so a change here moves them together.
constexpr int WALL_SIDE = 50;    // width of the side walls
constexpr int WALL_BOTTOM = 320; // top of the lower wall
// Left edges of the banners, which are 22 texels wide, whereas TORCH_X holds the middle columns of
// the torches. The values interleave so that a torch hangs between neighbouring banners.
constexpr int BANNER_X[] = {110, 220, 420, 530};
constexpr int TORCH_X[] = {60, 165, 270, 370, 475, 580};
constexpr int TORCH_Y = 30;

const Color STONE[3] = {hex(0x57566B), hex(0x616077), hex(0x6B6981)};
const Color STONE_HI = hex(0x8A879E);
const Color STONE_LO = hex(0x45435A);
const Color MORTAR = hex(0x28253A);
const Color WALL_FACE[2] = {hex(0x47435A), hex(0x524D66)};
const Color WALL_CAP = hex(0x7A7690);
const Color WALL_CAP_HI = hex(0x9C98B0);
const Color WALL_DARK = hex(0x2A2638);
const Color DEEP = hex(0x0C0A14);
const Color GOLD = hex(0xC8952E);
const Color GOLD_HI = hex(0xF0C454);
const Color BANNER[3] = {hex(0x6A1424), hex(0x9C2232), hex(0xC23A44)};
const Color FLAME[3] = {hex(0xE0541E), hex(0xFF9A2E), hex(0xFFE27A)};

void castle_floor(PixelCanvas& c) {
    constexpr int T = 16;
    for (int y = 0; y < H; ++y) {
        const int row = y / T;
        // Odd rows shift by half a tile, 8 texels, for a running bond. At x = 10 in row 1 the
        // shifted value is 18, which is column 1, texel 2 of that tile.
        const int off = (row % 2) * (T / 2);
        for (int x = 0; x < W; ++x) {
            const int col = (x + off) / T;
            const int lx = (x + off) % T, ly = y % T;
            const double n = cell_noise(col, row, 11);
            Color base = STONE[static_cast<int>(n * 3.0) % 3];
            if (lx == 0 || ly == 0) {
                c.set(x, y, MORTAR);
                continue;
            }
            // The light edge is set before the dark one, so the shadow wins in the two corners
            // where they meet.
            if (lx == 1 || ly == 1) base = mix(base, STONE_HI, 0.45);
            if (lx == T - 1 || ly == T - 1) base = STONE_LO;
            // Worn speckle and a few chipped pixels.
            const double speck = cell_noise(x, y, 13);
            // Speckle is decided per texel after the bevel, from its own noise seed, so it falls
            // independently of the tile's tone and can break up the bevelled edges.
            if (speck < 0.02) base = STONE_LO;
            else if (speck > 0.988) base = mix(base, STONE_HI, 0.6);
            c.set(x, y, base);
        }
    }
    // Cracks in some tiles.
    PixelRng rng(7);
    for (int i = 0; i < 70; ++i) {
        int x = rng.range(0, W - 1), y = rng.range(0, H - 1);
        // The bound is drawn again on each pass, so a crack has at least three segments and a
        // varying length. Any added or removed draw shifts the rest of this crack and the cracks
        // after it.
        for (int k = 0; k < rng.range(3, 7); ++k) {
            // The extra + 1 turns the sideways step into 0 to 2, and y steps 0 or 1, so cracks run
            // right and downward and never turn back.
            const int nx = x + rng.range(-1, 1) + 1, ny = y + rng.range(0, 1);
            c.line(x, y, nx, ny, MORTAR);
            x = nx;
            y = ny;
        }
    }
}

void castle_lanes_and_dais(PixelCanvas& c) {
    const engine::Vec2 mid = centre_texel();
    // Worn paths from the gates to the centre: darker, scuffed stone.
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double d = lane_distance(x, y, s, mid);
                // Half of the texels darken within 6 of the lane's middle line and a quarter out
                // to 9, which frays the path's edge. Where lanes overlap the blend is applied more
                // than once; the dais painted next covers the point where they meet.
                if (d < 9.0 && PixelCanvas::dither_on(x, y, d < 6.0 ? 0.5 : 0.25))
                    c.blend(x, y, hex(0x1C1A2A, 0.35));
            }
    }
    // Red carpet disc with gold rings under the keeper.
    const int cx = static_cast<int>(mid.x), cy = static_cast<int>(mid.y);
    // Stacked from large to small, so each ellipse leaves only a rim of the one below: two texels
    // of gold, then three of dark red around the carpet.
    c.fill_ellipse(cx, cy, 44, 34, hex(0x1C1A2A, 0.5));
    c.fill_ellipse(cx, cy, 42, 32, GOLD);
    c.fill_ellipse(cx, cy, 40, 30, hex(0x5C1420));
    c.fill_ellipse(cx, cy, 37, 27, BANNER[1]);
    for (int y = cy - 27; y <= cy + 27; ++y)
        for (int x = cx - 37; x <= cx + 37; ++x) {
            // Radii are normalised so that 1 is the carpet's edge. The value r is the squared
            // radius: r < 0.3 reaches out to about 0.55 of the way, while the gold ring takes the
            // square root and covers 0.68 to 0.76. The ring is tested first, so the shading never
            // breaks it.
            const double nx = (x - cx) / 37.5, ny = (y - cy) / 27.5;
            const double r = nx * nx + ny * ny;
            if (r > 1.0) continue;
            if (std::abs(std::sqrt(r) - 0.72) < 0.04) c.set(x, y, GOLD);
            else if (r < 0.3 && PixelCanvas::dither_on(x, y, 0.25)) c.set(x, y, BANNER[2]);
            else if (nx < -0.3 && ny < -0.3 && r > 0.6 && PixelCanvas::dither_on(x, y, 0.5)) c.set(x, y, BANNER[2]);
            else if (ny > 0.45 && PixelCanvas::dither_on(x, y, 0.5)) c.set(x, y, BANNER[0]);
        }
    // Six gold lane studs on the ring, one toward each gate.
    for (const LaneInfo& lane : LANES) {
        // A unit direction scaled by 41 and 31 lands on an ellipse midway between the gold disc
        // (42 by 32) and the dark red one (40 by 30), which puts the studs on the gold rim.
        const engine::Vec2 dir = (spawn_texel(lane) - mid).normalized();
        const int sx = cx + static_cast<int>(std::lround(dir.x * 41.0));
        const int sy = cy + static_cast<int>(std::lround(dir.y * 31.0));
        c.fill_rect(sx - 2, sy - 2, 5, 5, hex(0x3A2410));
        c.fill_rect(sx - 1, sy - 1, 3, 3, GOLD_HI);
        c.set(sx - 1, sy - 1, hex(0xFFF4C0));
    }
}

void castle_banner(PixelCanvas& c, int x) {
    // A hanging banner with a gold crest; pointed tail.
    const int w = 22, top = 12, bottom = 50;
    c.fill_rect(x - 2, top - 2, w + 4, 3, hex(0x3A2410));
    c.fill_rect(x - 2, top - 2, w + 4, 1, GOLD);
    // Below `bottom` the cloth narrows by one texel on each side per row. At tail = 10 only
    // columns 10 and 11 remain, both gold, and at tail = 11 nothing is left, so the last row of
    // the loop draws no cloth.
    for (int y = top; y <= bottom + w / 2; ++y)
        for (int k = 0; k < w; ++k) {
            const int tail = y - bottom;
            if (tail > 0 && (k < tail || k >= w - tail)) continue;
            Color col = k < 3 ? BANNER[2] : k > w - 4 ? BANNER[0] : BANNER[1];
            if (k == 1 || k == w - 2) col = GOLD;
            // Two gold rows close the straight part, and below them the outermost remaining texel
            // on each side is gold, so the trim follows the point. It comes after the shading
            // because it must override it.
            if ((tail == 0 || tail == -1 || (tail > 0 && (k == tail || k == w - tail - 1)))) col = GOLD;
            c.set(x + k, y, col);
        }
    // Crest: a diamond crystal between two chevrons.
    const int mx = x + w / 2, my = top + 18;
    // Integer division shapes the diamond: the half width is 3, 3, 2, 2, 1, 0 for a distance of 0
    // to 5 rows from its middle.
    for (int dy = -5; dy <= 5; ++dy) {
        const int hw = 3 - std::abs(dy) * 3 / 5;
        c.fill_rect(mx - hw, my + dy, 2 * hw + 1, 1, dy < 0 ? GOLD_HI : GOLD);
    }
    c.line(mx - 8, my - 3, mx - 6, my, GOLD);
    c.line(mx - 6, my, mx - 8, my + 3, GOLD);
    c.line(mx + 8, my - 3, mx + 6, my, GOLD);
    c.line(mx + 6, my, mx + 8, my + 3, GOLD);
    c.fill_rect(x, bottom + w / 2 + 1, w, 1, hex(0x000000, 0.0));
}

void castle_torch(PixelCanvas& c, int x, int y) {
    // The glow goes down first so that it tints only the wall, not the bracket and flame drawn
    // over it.
    light_pool(c, x, y, 26, FLAME[1], 0.9);
    c.fill_rect(x - 1, y + 2, 3, 8, hex(0x3A2A20));
    c.fill_rect(x - 3, y + 1, 7, 2, hex(0x6A4A30));
    c.fill_rect(x - 2, y - 1, 5, 2, hex(0x2A1E18));
    const Palette pal{{'r', FLAME[0]}, {'o', FLAME[1]}, {'y', FLAME[2]}, {'w', hex(0xFFFFFF)}};
    // The grid is 7 wide and starts at x - 3, so its middle column is x. The white core lies in
    // its sixth row, at y - 4, the spot castle_decorations reports for the torch.
    c.draw_grid(x - 3, y - 9,
                {"...r...",
                 "..ro...",
                 "..roor.",
                 ".rooyr.",
                 ".royyor",
                 "roywyor",
                 "royyyor",
                 ".rooor.",
                 "..rrr.."},
                pal);
}

void castle_walls(PixelCanvas& c) {
    // Upper wall face: brick courses, then the battlement cap.
    for (int y = 0; y < WALL_TOP; ++y) {
        const int course = y / 6;
        for (int x = 0; x < W; ++x) {
            const int off = (course % 2) * 7;
            const int bx = (x + off) % 14, by = y % 6;
            // The index stays within the two colours only while cell_noise is below 1. Shifting x
            // before dividing by 14 keeps one tone per brick, since the joints use the same shift.
            Color col = WALL_FACE[static_cast<int>(cell_noise((x + off) / 14, course, 21) * 2.0)];
            if (bx == 0 || by == 0) col = WALL_DARK;
            else if (by == 1) col = mix(col, WALL_CAP, 0.35);
            c.set(x, y, col);
        }
    }
    // Blocks 12 texels wide alternate between tall merlons of 10 rows and gaps of 6. In a gap the
    // two top rows are overwritten with the deep colour, so it reads as an opening.
    for (int x = 0; x < W; ++x) {
        const bool merlon = (x / 12) % 2 == 0;
        const int h = merlon ? 10 : 6;
        for (int y = 0; y < h; ++y) c.set(x, y, y == h - 1 ? WALL_DARK : (y < 2 && merlon ? WALL_CAP_HI : WALL_CAP));
        if (!merlon) c.fill_rect(x, 0, 1, 2, DEEP);
    }
    // Wall foot: a dark shadow cast onto the floor.
    for (int y = WALL_TOP; y < WALL_TOP + 8; ++y)
        for (int x = 0; x < W; ++x)
            if (PixelCanvas::dither_on(x, y, 1.0 - (y - WALL_TOP) / 8.0)) c.blend(x, y, hex(0x0C0A14, 0.55));
    c.fill_rect(0, WALL_TOP - 2, W, 2, WALL_DARK);

    // Side walls seen from above: a cap of big blocks with an inner face.
    for (int side = 0; side < 2; ++side) {
        // The index k counts inward from the outer edge, and x mirrors it for the right wall, so
        // one pass of the pattern serves both sides. The last 6 columns are the inner face; the
        // rest is the top of the wall.
        for (int y = 0; y < H; ++y)
            for (int k = 0; k < WALL_SIDE; ++k) {
                const int x = side == 0 ? k : W - 1 - k;
                Color col;
                if (k >= WALL_SIDE - 6) {
                    col = (y % 6 == 0) ? WALL_DARK : WALL_FACE[(y / 6 + k) % 2];
                } else {
                    // Blocks are 11 wide and 12 high, and odd columns slide by 6, so the
                    // horizontal joints of neighbouring columns do not line up.
                    const int bx = k / 11, by = (y + (bx % 2) * 6) / 12;
                    const int lx = k % 11, ly = (y + (bx % 2) * 6) % 12;
                    col = mix(WALL_CAP, STONE[static_cast<int>(cell_noise(bx, by, 31) * 3.0)], 0.5);
                    if (lx == 0 || ly == 0) col = WALL_DARK;
                    else if (lx == 1 || ly == 1) col = WALL_CAP_HI;
                }
                c.set(x, y, col);
            }
        for (int y = 0; y < H; ++y)
            for (int k = WALL_SIDE; k < WALL_SIDE + 6; ++k) {
                const int x = side == 0 ? k : W - 1 - k;
                // The dither density falls from 1 beside the wall to 1/6 five texels out, so the
                // shadow thins out onto the floor.
                if (PixelCanvas::dither_on(x, y, 1.0 - (k - WALL_SIDE) / 6.0)) c.blend(x, y, hex(0x0C0A14, 0.5));
            }
    }
    // Lower wall: the top of its battlement.
    for (int y = WALL_BOTTOM; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Color col = (y - WALL_BOTTOM) < 3 ? WALL_CAP_HI : WALL_CAP;
            if ((x / 12) % 2 == 1 && y < WALL_BOTTOM + 4) col = WALL_DARK;
            // Each course is 10 rows high and moves the 12-texel joint pattern by 6. This test
            // comes last, so joints stay dark even across the light top rows.
            if ((y - WALL_BOTTOM) % 10 == 9 || (x + ((y - WALL_BOTTOM) / 10) * 6) % 12 == 0) col = WALL_DARK;
            c.set(x, y, col);
        }
    for (int y = WALL_BOTTOM - 4; y < WALL_BOTTOM; ++y)
        for (int x = 0; x < W; ++x)
            if (PixelCanvas::dither_on(x, y, (y - WALL_BOTTOM + 5) / 5.0)) c.blend(x, y, hex(0x0C0A14, 0.5));
}

// Cuts the passages out of the finished side walls, so it has to run after castle_walls, which
// would otherwise paint over them.
void castle_gates(PixelCanvas& c) {
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        const int gy = static_cast<int>(s.y);
        const bool left = lane.side == Side::Left;
        // The opening spans 17 texels either side of the gate's middle, 35 rows in all. Three more
        // rows above and below form the frame: dark, highlight, then cap colour outermost.
        const int half = 17;
        // A dark passage through the wall, lit stones around it, a raised portcullis edge.
        for (int y = gy - half - 3; y <= gy + half + 3; ++y)
            for (int k = 0; k < WALL_SIDE + 2; ++k) {
                const int x = left ? k : W - 1 - k;
                const int dy = std::abs(y - gy);
                if (dy > half) {
                    c.set(x, y, dy == half + 1 ? WALL_DARK : (dy == half + 2 ? WALL_CAP_HI : WALL_CAP));
                    continue;
                }
                // Squaring the depth keeps the outer part of the passage nearly black: halfway in,
                // at k = 25, only a quarter of the lighter colour is mixed in.
                const double depth = static_cast<double>(k) / WALL_SIDE;
                Color col = mix(DEEP, hex(0x2A2638), depth * depth);
                if (k < WALL_SIDE && ((y - gy + half) % 6 == 0) && k > WALL_SIDE - 10) col = hex(0x1A1824);
                c.set(x, y, col);
            }
        // Portcullis teeth at the inner edge.
        for (int y = gy - half; y <= gy + half; y += 4) {
            const int x = left ? WALL_SIDE - 3 : W - WALL_SIDE + 2;
            c.fill_rect(x, y, 1, 2, hex(0x5A5670));
        }
        // A gold keystone sign of the lane.
        const int kx = left ? WALL_SIDE - 6 : W - WALL_SIDE + 1;
        // The two start columns differ because the sign is 5 wide: columns 44 to 48 on the left
        // mirror W - 49 to W - 45 on the right.
        c.fill_rect(kx, gy - half - 4, 5, 5, GOLD);
        c.fill_rect(kx + 1, gy - half - 3, 3, 3, GOLD_HI);
    }
}

// ---------------------------------------------------------------------------------------------
// Dark field: night cobbles, moss, a ring of glowing runes and six portal stones.

const Color SOIL = hex(0x0F1019);
// Ordered dark to light. Stones take one of the first three tones, and their lit edge takes the
// next one up, so the order matters.
const Color NIGHT[4] = {hex(0x23283D), hex(0x2C3350), hex(0x363F62), hex(0x4A5684)};
const Color MOSS[3] = {hex(0x17281E), hex(0x203D26), hex(0x325C32)};
const Color RUNE = hex(0x4FF0D0);
const Color RUNE_HI = hex(0xC8FFF2);
const Color PORTAL = hex(0xB050FF);
const Color PORTAL_HI = hex(0xF0C8FF);

void dark_ground(PixelCanvas& c) {
    constexpr int CELL = 14;
    // Texels that no stone covers keep this colour and become the joints, which the moss pass
    // later recognises by it.
    c.fill(SOIL);
    // The spare column and row cover the right and lower edges, where odd rows start 7 texels
    // further left and jitter can pull stones back by 2 more.
    const int cols = W / CELL + 2, rows = H / CELL + 2;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Jittered, irregular stones.
            const int ox = static_cast<int>(cell_noise(col, row, 41) * 4.0) - 2;
            const int oy = static_cast<int>(cell_noise(col, row, 42) * 4.0) - 2;
            // Gives 10 to 12 texels in a cell of 14, leaving a gap that varies with the jitter of
            // the neighbouring stones.
            const int w = CELL - 2 - static_cast<int>(cell_noise(col, row, 43) * 3.0);
            const int h = CELL - 2 - static_cast<int>(cell_noise(col, row, 44) * 3.0);
            const int x0 = col * CELL + ox - CELL / 2 * (row % 2), y0 = row * CELL + oy;
            const int tone = static_cast<int>(cell_noise(col, row, 45) * 3.0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
                    if (corner) continue;
                    Color col_ = NIGHT[tone];
                    // Later rules win: the shaded lower and right edges replace the lit ones where
                    // they meet, and the dark pits can land on either.
                    if (y == 0 || x == 0) col_ = NIGHT[std::min(3, tone + 1)];
                    if (y == h - 1 || x == w - 1) col_ = mix(NIGHT[0], SOIL, 0.4);
                    if (cell_noise(x0 + x, y0 + y, 46) < 0.06) col_ = NIGHT[0];
                    c.set(x0 + x, y0 + y, col_);
                }
        }
    // Moss creeping through the joints and over stones in patches.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The weights add up to 1, so n keeps the range of the noise. The 24-texel layer sets
            // where patches lie and the 7-texel layer roughens their outline.
            const double n = value_noise(x, y, 24.0, 47) * 0.7 + value_noise(x, y, 7.0, 48) * 0.3;
            // Reads the canvas back, so the stones must already be there. The red of SOIL is about
            // 0.059 and that of the darkest stone tone about 0.137, so the limit of 0.079
            // separates them; changing either colour can break this test.
            const bool joint = c.get(x, y).r < SOIL.r + 0.02;
            if (n > 0.7 || (joint && n > 0.55)) {
                const int shade = n > 0.8 ? 2 : n > 0.74 ? 1 : 0;
                if (PixelCanvas::dither_on(x, y, joint ? 1.0 : 0.75)) c.set(x, y, MOSS[shade]);
            }
        }
}

// Small rune marks, chosen by seed: dots, diamonds and bars, shapes no key letter has, so that
// nothing by a portal reads as a key hint.
void rune_glyph(PixelCanvas& c, int x, int y, int seed, Color col) {
    static constexpr const char* GLYPHS[6][5] = {
        {"...", ".#.", "#.#", ".#.", "..."}, {".#.", "...", "#.#", "...", ".#."}, {".#.", ".#.", "#.#", ".#.", ".#."},
        {".#.", "...", "###", "...", ".#."}, {"...", ".#.", "#.#", "###", "..."}, {"...", "#.#", "...", ".#.", "..."}};
    // The double modulo keeps the index in 0 to 5 for negative seeds as well: -1 gives -1, then 5.
    const auto& g = GLYPHS[((seed % 6) + 6) % 6];
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 3; ++gx)
            if (g[gy][gx] == '#') c.set(x + gx, y + gy, col);
}

void glow_disc(PixelCanvas& c, int cx, int cy, int rx, int ry, Color col, double strength) {
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double d = std::hypot((x - cx) / double(rx), (y - cy) / double(ry));
            if (d >= 1.0) continue;
            const double v = (1.0 - d) * strength;
            // Density and opacity both fall with distance, density twice as fast. With strength
            // 0.7 the disc is solid until v drops below 0.5, about 0.29 of the way out, and is
            // dithered beyond. Neither radius may be zero, as both are divisors above.
            if (PixelCanvas::dither_on(x, y, std::min(1.0, v * 2.0))) c.blend(x, y, with_alpha(col, 0.18 + 0.2 * v));
        }
}

void dark_runes(PixelCanvas& c) {
    const engine::Vec2 mid = centre_texel();
    const int cx = static_cast<int>(mid.x), cy = static_cast<int>(mid.y);
    // Faint glowing lines from each portal to the circle.
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        const engine::Vec2 d = (mid - s);
        const int steps = static_cast<int>(d.length());
        // One step is about one texel. The trail skips 14 steps at the portal and 44 at the
        // circle, and draws three steps then leaves six blank. A lane shorter than that draws
        // nothing, which also keeps a zero length from being divided by.
        for (int i = 14; i < steps - 44; ++i) {
            const engine::Vec2 p = s + d * (static_cast<double>(i) / steps);
            if ((i / 3) % 3 == 0) c.blend(static_cast<int>(p.x), static_cast<int>(p.y), with_alpha(RUNE, 0.55));
        }
    }
    glow_disc(c, cx, cy, 60, 46, RUNE, 0.7);
    // Covers the middle of the glow, so only its outer rim shines around the circle.
    c.fill_ellipse(cx, cy, 44, 33, hex(0x151A2A));
    for (int y = cy - 34; y <= cy + 34; ++y)
        for (int x = cx - 45; x <= cx + 45; ++x) {
            const double r = std::hypot((x - cx) / 44.5, (y - cy) / 33.5);
            // The bright line is tested second, so of its band from 0.95 to 0.99 only the part
            // inside 0.97 shows, as a thin highlight on the inner side of the outer ring.
            if (std::abs(r - 1.0) < 0.03 || std::abs(r - 0.74) < 0.035) c.set(x, y, RUNE);
            else if (std::abs(r - 0.97) < 0.02) c.set(x, y, RUNE_HI);
            else if (r < 0.7 && ((x + y) % 7 == 0) && PixelCanvas::dither_on(x, y, 0.5)) c.set(x, y, hex(0x22304A));
        }
    // Runes between the two rings.
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2.0 * 3.14159265 / 14.0;
        // The radii 38.5 and 29 run about midway between the rings, and the offsets of 1 and 2
        // centre the 3 by 5 glyph on its point.
        const int rx = cx + static_cast<int>(std::lround(std::cos(a) * 38.5)) - 1;
        const int ry = cy + static_cast<int>(std::lround(std::sin(a) * 29.0)) - 2;
        rune_glyph(c, rx, ry, i * 5 + 1, i % 3 == 0 ? RUNE_HI : RUNE);
    }
    // A hexagram inside, one point per lane direction.
    for (int i = 0; i < 6; ++i) {
        // Each line joins a corner to the one 120 degrees on, so even and odd values of i draw two
        // separate triangles that together form the star.
        const double a0 = i * 3.14159265 / 3.0, a1 = a0 + 2.0 * 3.14159265 / 3.0;
        c.line(cx + static_cast<int>(std::cos(a0) * 30), cy + static_cast<int>(std::sin(a0) * 22),
               cx + static_cast<int>(std::cos(a1) * 30), cy + static_cast<int>(std::sin(a1) * 22), with_alpha(RUNE, 0.6));
    }
}

void dark_portal(PixelCanvas& c, engine::Vec2 at, int seed) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    glow_disc(c, x, y, 26, 20, PORTAL, 0.8);
    c.fill_ellipse(x, y + 1, 15, 11, hex(0x07050C));
    c.fill_ellipse(x, y, 14, 10, hex(0x1A0F2A));
    c.fill_ellipse(x, y, 11, 8, hex(0x07050C));
    for (int yy = y - 11; yy <= y + 11; ++yy)
        for (int xx = x - 15; xx <= x + 15; ++xx) {
            const double r = std::hypot((xx - x) / 14.5, (yy - y) / 10.5);
            if (std::abs(r - 1.0) < 0.07) c.set(xx, yy, PORTAL);
            else if (std::abs(r - 0.55) < 0.08 && PixelCanvas::dither_on(xx, yy, 0.5)) c.set(xx, yy, with_alpha(PORTAL_HI, 0.7));
        }
    // Four standing stones with runes around the portal.
    static constexpr int STONE_AT[4][2] = {{-20, -12}, {17, -12}, {-20, 6}, {17, 6}};
    // The seed rises by one per stone, so the four stones of a portal carry four different glyphs.
    for (int i = 0; i < 4; ++i) {
        const int sx = x + STONE_AT[i][0], sy = y + STONE_AT[i][1];
        c.fill_rect(sx - 1, sy - 1, 7, 11, hex(0x07050C));
        c.fill_rect(sx, sy, 5, 9, NIGHT[2]);
        c.fill_rect(sx, sy, 5, 1, NIGHT[3]);
        c.fill_rect(sx + 4, sy + 1, 1, 8, NIGHT[0]);
        rune_glyph(c, sx + 1, sy + 2, seed + i, PORTAL_HI);
    }
}

void dark_border(PixelCanvas& c) {
    // Ruins and thick shadow close the field: a noisy edge of broken blocks fading into night.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double edge = std::min({x, W - 1 - x, y, H - 1 - y}) / 1.0;
            // The wobble pushes the dark edge inward by up to 26 texels. With edge = 20 and wobble
            // = 10, e is 10 and the dither density 0.375. Below 4 the night is solid, and from 42
            // texels inward the field is untouched.
            const double wobble = value_noise(x, y, 18.0, 51) * 26.0;
            const double e = edge - wobble;
            if (e < 16.0) {
                const double t = std::clamp(e / 16.0, 0.0, 1.0);
                if (e < 4.0) {
                    c.set(x, y, hex(0x06050A));
                } else if (PixelCanvas::dither_on(x, y, 1.0 - t)) {
                    c.blend(x, y, hex(0x06050A, 0.85));
                }
            }
        }
    // Broken pillar stumps along the border.
    PixelRng rng(53);
    // Sides take turns, so the stumps spread around all four edges. The mushrooms below continue
    // with the same generator, so a change to the draws here moves them too.
    for (int i = 0; i < 26; ++i) {
        int x = 0, y = 0;
        const int side = i % 4;
        if (side == 0) { x = rng.range(20, W - 30); y = rng.range(8, 22); }
        if (side == 1) { x = rng.range(20, W - 30); y = rng.range(H - 34, H - 22); }
        if (side == 2) { x = rng.range(8, 26); y = rng.range(30, H - 40); }
        if (side == 3) { x = rng.range(W - 36, W - 18); y = rng.range(30, H - 40); }
        const int w = rng.range(7, 12), h = rng.range(6, 12);
        c.fill_rect(x - 1, y - 1, w + 2, h + 3, hex(0x040308));
        c.fill_rect(x, y, w, h, NIGHT[1]);
        c.fill_rect(x, y, w, 2, NIGHT[3]);
        c.fill_rect(x, y + h - 2, w, 2, NIGHT[0]);
        if (rng.chance(0.6)) c.fill_rect(x + rng.range(0, w - 3), y, 3, 2, MOSS[2]);
    }
    // Glowing mushrooms and crystals near the edges.
    for (int i = 0; i < 40; ++i) {
        const int x = rng.range(30, W - 30), y = rng.range(24, H - 24);
        const double e = std::min({x - 30, W - 30 - x, y - 24, H - 24 - y});
        // These are 40 tries, not 40 lights: points more than 40 texels inside the inset box are
        // dropped, which keeps the middle of the field clear.
        if (e > 40) continue;
        const Color col = rng.chance(0.5) ? RUNE : hex(0x8AD0FF);
        c.blend(x - 1, y, with_alpha(col, 0.35));
        c.blend(x + 1, y, with_alpha(col, 0.35));
        c.set(x, y, col);
        c.set(x, y + 1, hex(0x3A4060));
    }
}

PixelCanvas paint_castle_arena() {
    PixelCanvas c(W, H);
    castle_floor(c);
    castle_lanes_and_dais(c);
    // The walls cover the ends of the worn paths and must come before the gates that cut through
    // them; banners and torches then hang on the finished upper wall.
    castle_walls(c);
    castle_gates(c);
    for (int x : BANNER_X) castle_banner(c, x);
    for (int x : TORCH_X) castle_torch(c, x, TORCH_Y);
    // Side torches beside each gate light the lanes.
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        light_pool(c, static_cast<int>(s.x), static_cast<int>(s.y), 30, FLAME[1], 0.5);
    }
    return c;
}

PixelCanvas paint_dark_arena() {
    PixelCanvas c(W, H);
    dark_ground(c);
    dark_runes(c);
    int seed = 0;
    // The seed is raised before it is passed, so portals get 7, 14, 21 and so on. Modulo the six
    // glyphs that starts each portal one glyph later than the last.
    for (const LaneInfo& lane : LANES) dark_portal(c, spawn_texel(lane), seed += 7);
    dark_border(c);
    return c;
}

}  // namespace

std::shared_ptr<const engine::Texture> castle_arena_texture() {
    // Hands over the painter itself, not a finished canvas. The size is given separately and must
    // match the canvas that the painter creates.
    return PixelCanvas::painted_when_uploaded(W, H, paint_castle_arena);
}

std::shared_ptr<const engine::Texture> dark_arena_texture() {
    return PixelCanvas::painted_when_uploaded(W, H, paint_dark_arena);
}

std::vector<ArenaDecoration> castle_decorations() {
    std::vector<ArenaDecoration> out;
    // Half a texel is added to reach the middle of the flame's centre column, and 4 is taken off
    // to reach its white core.
    for (int x : TORCH_X) out.push_back({ArenaDecoration::Kind::Torch, arena_local_of_texel(x + 0.5, TORCH_Y - 4)});
    // Points at the crest: half of the banner's 22 texels across and 18 rows below its top at 12.
    // Moving the crest in castle_banner means changing these numbers too.
    for (int x : BANNER_X) out.push_back({ArenaDecoration::Kind::Banner, arena_local_of_texel(x + 11, 30)});
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        // The middle of the side wall's thickness, 25 texels from the outer edge, so the point
        // lies inside the painted passage instead of at the spawn.
        const double gx = lane.side == Side::Left ? WALL_SIDE / 2.0 : W - WALL_SIDE / 2.0;
        out.push_back({ArenaDecoration::Kind::Gate, arena_local_of_texel(gx, s.y)});
    }
    return out;
}

std::vector<ArenaDecoration> dark_decorations() {
    std::vector<ArenaDecoration> out;
    const engine::Vec2 mid = centre_texel();
    // Uses the exact centre, while the painter cuts it to whole texels, so the two can differ by
    // less than one texel.
    out.push_back({ArenaDecoration::Kind::Rune, arena_local_of_texel(mid.x, mid.y)});
    for (const LaneInfo& lane : LANES) {
        const engine::Vec2 s = spawn_texel(lane);
        out.push_back({ArenaDecoration::Kind::Portal, arena_local_of_texel(s.x, s.y)});
    }
    return out;
}

}  // namespace game
