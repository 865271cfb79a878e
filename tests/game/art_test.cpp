// The generated art: the drawing kit, the avatar's animation set, sizes, transparency and
// determinism of every texture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/art/actor_art.hpp"
#include "game/art/app_icon.hpp"
#include "game/art/arena_art.hpp"
#include "game/art/pixel_canvas.hpp"
#include "game/common/lanes.hpp"
#include "game/levels/arena.hpp"

namespace game {
namespace {

using TexturePtr = std::shared_ptr<const engine::Texture>;

double alpha(const engine::Texture& t, int x, int y) { return t.pixel(x, y).a; }

// Samples exactly the four corner pixels and asks for an alpha of zero, so even a faint glow that
// reaches a corner fails. The texture must have at least one pixel.
bool corners_transparent(const engine::Texture& t) {
    return alpha(t, 0, 0) == 0.0 && alpha(t, t.width - 1, 0) == 0.0 && alpha(t, 0, t.height - 1) == 0.0 &&
           alpha(t, t.width - 1, t.height - 1) == 0.0;
}

// Counts each pixel that shows at all, see-through ones included, and divides by the area: 3
// visible pixels in a 2x2 texture give 0.75.
double opaque_fraction(const engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += alpha(t, x, y) > 0.0;
    return static_cast<double>(n) / (t.width * t.height);
}

// Compares column x of one texture with column width - 1 - x of the other, so at width 4 column 0
// meets column 3. Sizes are compared first, which keeps both lookups inside their textures; the
// colours must be exactly equal.
bool mirror_of(const engine::Texture& a, const engine::Texture& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.pixel(x, y) == b.pixel(a.width - 1 - x, y))) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing kit

TEST(PixelCanvasTest, GridDrawsPaletteEntriesAndLeavesDotsAndUnknownsTransparent) {
    PixelCanvas c(4, 2);
    const Palette pal{{'r', hex(0xFF0000)}, {'g', hex(0x00FF00)}};
    // Each string is a row and each character a pixel, so the leading space of the second row
    // moves its 'r' to column 1.
    c.draw_grid(0, 0, {"r.g?", " rg"}, pal);
    EXPECT_EQ(c.get(0, 0), hex(0xFF0000));
    EXPECT_EQ(c.get(1, 0).a, 0.0);
    EXPECT_EQ(c.get(2, 0), hex(0x00FF00));
    EXPECT_EQ(c.get(3, 0).a, 0.0) << "characters without a palette entry draw nothing";
    EXPECT_EQ(c.get(0, 1).a, 0.0);
    EXPECT_EQ(c.get(1, 1), hex(0xFF0000));
    // '.' can never be given a colour.
    Palette p2;
    p2.set('.', hex(0xFFFFFF));
    EXPECT_FALSE(p2.get('.').has_value());
}

TEST(PixelCanvasTest, OutlineRingsTheShapeOnlyAndCornersAreOptional) {
    PixelCanvas c(5, 5);
    c.set(2, 2, hex(0xFFFFFF));
    // Both copies are taken before any outline is drawn, so the two modes start from the same
    // single pixel.
    PixelCanvas four = c, eight = c;
    four.outline(hex(0x000000));
    eight.outline(hex(0x000000), true);
    EXPECT_EQ(four.get(2, 2), hex(0xFFFFFF)) << "the shape itself is kept";
    for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_EQ(four.get(x, y), hex(0x000000));
    EXPECT_EQ(four.get(1, 1).a, 0.0);
    EXPECT_EQ(eight.get(1, 1), hex(0x000000));
    EXPECT_EQ(four.get(0, 0).a, 0.0);
    // Column 4 is two steps from the shape at column 2; an outline that also ringed its own new
    // pixels would reach it.
    EXPECT_EQ(four.get(4, 2).a, 0.0) << "one pixel wide, not grown further";
}

TEST(PixelCanvasTest, MirrorScaleAndBlitKeepPixelsWhereTheyBelong) {
    PixelCanvas c(3, 2);
    c.set(0, 0, hex(0xFF0000));
    c.set(2, 1, hex(0x0000FF));
    // At width 3 a pixel at x moves to 2 - x and keeps its row: (0, 0) goes to (2, 0) and (2, 1)
    // to (0, 1). Mirroring twice must give back the same bytes.
    const PixelCanvas m = c.mirrored_h();
    EXPECT_EQ(m.get(2, 0), hex(0xFF0000));
    EXPECT_EQ(m.get(0, 1), hex(0x0000FF));
    EXPECT_EQ(m.mirrored_h().image().rgba, c.image().rgba);

    // Each source pixel becomes a 3x3 block. The red one at (0, 0) fills columns and rows 0 to 2,
    // so (3, 2) is already clear; the blue one at (2, 1) ends at (8, 5), the last pixel.
    const PixelCanvas s = c.scaled(3);
    ASSERT_EQ(s.width(), 9);
    ASSERT_EQ(s.height(), 6);
    EXPECT_EQ(s.get(2, 2), hex(0xFF0000));
    EXPECT_EQ(s.get(3, 2).a, 0.0);
    EXPECT_EQ(s.get(8, 5), hex(0x0000FF));
    EXPECT_EQ(c.scaled(0).width(), 3) << "a factor below one keeps the size";

    PixelCanvas dst(4, 4, hex(0x00FF00));
    // Source row 0 lands on row 3, the last one, and source row 1 would land on row 4, which does
    // not exist. The clear source pixel (1, 0) falls on (3, 3), where the green must survive.
    dst.blit(c, 2, 3);  // partly outside: clipped, not crashing
    EXPECT_EQ(dst.get(2, 3), hex(0xFF0000));
    EXPECT_EQ(dst.get(3, 3), hex(0x00FF00)) << "transparent source pixels leave the destination";
}

TEST(PixelCanvasTest, BlendMixesByAlphaAndDitherFillsTheAskedFraction) {
    PixelCanvas c(1, 1, hex(0x000000));
    // Half of white over black gives 0.5. The tolerance of 0.01 leaves room for rounding to a
    // byte, since 127/255 is 0.498 and 128/255 is 0.502. The opaque destination must stay opaque.
    c.blend(0, 0, hex(0xFFFFFF, 0.5));
    EXPECT_NEAR(c.get(0, 0).r, 0.5, 0.01);
    EXPECT_EQ(c.get(0, 0).a, 1.0);

    struct Case {
        double level;
        int expected_on;  // of 16 pixels in a 4x4 block
    };
    // The expected count is the level times 16, so 0.25 lights 4 pixels; 0.0 and 1.0 check that
    // the pattern can be fully empty and fully filled.
    for (const Case& k : {Case{0.0, 0}, Case{0.25, 4}, Case{0.5, 8}, Case{1.0, 16}}) {
        PixelCanvas d(4, 4);
        d.dither_rect(0, 0, 4, 4, hex(0xFFFFFF), k.level);
        int on = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) on += d.opaque(x, y);
        EXPECT_EQ(on, k.expected_on) << "level " << k.level;
    }
}

TEST(PixelCanvasTest, DrawingOutsideAndAbsurdSizesAreSafe) {
    PixelCanvas c(8, 8);
    // The rectangle covers rows -100 to -98 and the circle ends far from the canvas, so neither
    // can light (7, 7). The line along x = y passes through it, which is what the check below
    // relies on.
    c.fill_rect(-100, -100, 1000, 3, hex(0xFFFFFF));
    c.line(-50, -50, 50, 50, hex(0xFFFFFF));
    c.fill_circle(100, 100, 40, hex(0xFFFFFF));
    c.stroke(-10, 4, 20, 4, 1.0, hex(0xFFFFFF));
    c.set(-1, 99, hex(0xFFFFFF));
    EXPECT_TRUE(c.opaque(7, 7)) << "the diagonal crossed the canvas";
    // Sizes below one become one and huge ones are capped at 4096 or less, so a canvas has at
    // least one pixel and a bounded amount of memory.
    EXPECT_EQ(PixelCanvas(-5, 0).width(), 1);
    EXPECT_LE(PixelCanvas(1 << 20, 3).width(), 4096);
    PixelRng rng(1);
    // With the bounds the wrong way round, the first one comes back.
    EXPECT_EQ(rng.range(5, 2), 5);
}

// ---------------------------------------------------------------------------------------------
// Avatar and enemies

TEST(ActorArtTest, AvatarHasEveryAnimationItNeedsWithSensibleRates) {
    const auto frames = avatar_frames();
    struct Want {
        const char* name;
        bool loop;
    };
    // DEFAULT is the one animation that loops; the others must run once and stop.
    const Want wants[] = {{"TOP_LEFT", false},  {"MID_LEFT", false}, {"BOT_LEFT", false},
                          {"TOP_RIGHT", false}, {"MID_RIGHT", false}, {"BOT_RIGHT", false},
                          {"powerUp", false},   {"powerUpBackwards", false}, {"DEFAULT", true},
                          {"DEATH", false},     {"RESPAWN", false}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(frames->has_animation(w.name));
        EXPECT_GE(frames->frame_count(w.name), 2);
        EXPECT_GT(frames->animation_fps(w.name), 0.0);
        EXPECT_EQ(frames->animation_loop(w.name), w.loop);
        for (int i = 0; i < frames->frame_count(w.name); ++i) {
            const TexturePtr frame = frames->frame_texture(w.name, i);
            ASSERT_TRUE(frame && !frame->empty());
            EXPECT_TRUE(frame->rgba.empty()) << "painted at each upload, not kept";
            // The stored frame holds no pixels, so the size, corner and coverage checks need this
            // painted copy.
            const engine::Texture t = frame->painted();
            EXPECT_EQ(t.width, AVATAR_FRAME);
            EXPECT_EQ(t.height, AVATAR_FRAME);
            EXPECT_TRUE(corners_transparent(t));
            // The two limits on the visible share catch opposite failures: a frame where almost
            // nothing was drawn, and one where the figure fills the square.
            EXPECT_GT(opaque_fraction(t), 0.08) << "frame " << i << " shows a body";
            EXPECT_LT(opaque_fraction(t), 0.8) << "frame " << i << " has a background";
        }
    }
    // The power-up rise must finish before the shockwave (0.25 s) and the fall before DEFAULT (0.8 s).
    EXPECT_LE(frames->frame_count("powerUp") / frames->animation_fps("powerUp"), 0.25 + 1e-9);
    // Frames divided by frames per second is the playing time: 7 frames at 20 per second would
    // take exactly 0.35 seconds. The 1e-9 keeps floating-point rounding from failing such an exact
    // fit.
    EXPECT_LE(frames->frame_count("powerUpBackwards") / frames->animation_fps("powerUpBackwards"), 0.35 + 1e-9);
}

TEST(ActorArtTest, LeftShotsMirrorRightShotsAndEachHeightAimsDifferently) {
    const auto frames = avatar_frames();
    for (const char* h : {"TOP", "MID", "BOT"}) {
        const std::string left = std::string(h) + "_LEFT", right = std::string(h) + "_RIGHT";
        // Equal counts are asserted first, because the loop uses the left animation's index on the
        // right one too.
        ASSERT_EQ(frames->frame_count(left), frames->frame_count(right));
        for (int i = 0; i < frames->frame_count(left); ++i)
            EXPECT_TRUE(
                mirror_of(frames->frame_texture(left, i)->painted(), frames->frame_texture(right, i)->painted()))
                << left << " " << i;
    }
    // Index 3 is the fourth frame, so each of the three shots needs at least four.
    const engine::Texture top = frames->frame_texture("TOP_RIGHT", 3)->painted(),
                          mid = frames->frame_texture("MID_RIGHT", 3)->painted(),
                          bot = frames->frame_texture("BOT_RIGHT", 3)->painted();
    EXPECT_NE(top.rgba, mid.rgba);
    EXPECT_NE(mid.rgba, bot.rgba);
    // The aim shows where the weapon is: more of the picture right of the body sits high for TOP.
    auto weight_y = [](const engine::Texture& t) {
        // Averages the row of the visible pixels from column 34 to the right edge, which leaves
        // out most of the body and lets the weapon side decide.
        double sum = 0.0, n = 0.0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 34; x < t.width; ++x)
                if (t.pixel(x, y).a > 0.0) {
                    sum += y;
                    n += 1.0;
                }
        return n > 0.0 ? sum / n : 0.0;
    };
    // Rows count downward, so a smaller mean means higher in the picture: TOP must come before
    // MID, and MID before BOT.
    EXPECT_LT(weight_y(top), weight_y(mid));
    EXPECT_LT(weight_y(mid), weight_y(bot));
}

TEST(ActorArtTest, EnemiesWalkInALoopFacingRight) {
    const std::pair<const char*, std::shared_ptr<const engine::SpriteFrames>> kinds[] = {{"slime", slime_frames()},
                                                                                       {"mage", mage_frames()}};
    for (const auto& [name, frames] : kinds) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(frames->has_animation(ENEMY_WALK));
        EXPECT_TRUE(frames->animation_loop(ENEMY_WALK));
        ASSERT_GE(frames->frame_count(ENEMY_WALK), 4);
        int distinct = 0;
        for (int i = 0; i < frames->frame_count(ENEMY_WALK); ++i) {
            const TexturePtr t = frames->frame_texture(ENEMY_WALK, i);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width, AVATAR_FRAME);
            EXPECT_TRUE(corners_transparent(*t));
            // Compares each frame with the one before it, so this counts changes and not unique
            // pictures. With the minimum of four frames there are three such pairs, and each of
            // them must differ to reach 3.
            if (i > 0 && t->rgba != frames->frame_texture(ENEMY_WALK, i - 1)->rgba) ++distinct;
        }
        EXPECT_GE(distinct, 3) << "the walk actually moves";
        // Eyes look ahead: the light, warm-or-white pixels lean to the right half.
        const TexturePtr t = frames->frame_texture(ENEMY_WALK, 0);
        double bright_x = 0.0, n = 0.0;
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                const engine::Color c = t->pixel(x, y);
                // Red and green must both be high while blue is free, so white and light yellow
                // count, but pure red or a light blue does not.
                if (c.a > 0.0 && c.r > 0.9 && c.g > 0.85) {
                    bright_x += x;
                    n += 1.0;
                }
            }
        ASSERT_GT(n, 0.0);
        // The mean column of the bright pixels must lie past the middle of the frame; a face
        // looking left would pull it below.
        EXPECT_GT(bright_x / n, AVATAR_FRAME / 2.0);
    }
}

// Both arenas are dark stone: an enemy's silhouette is edged in light, not in its dark outline,
// so it stands out wherever it walks. The ground shadow (see-through) does not count.
TEST(ActorArtTest, EnemiesAreEdgedInLight) {
    const std::pair<const char*, std::shared_ptr<const engine::SpriteFrames>> kinds[] = {{"slime", slime_frames()},
                                                                                         {"mage", mage_frames()}};
    for (const auto& [name, frames] : kinds) {
        for (int i = 0; i < frames->frame_count(ENEMY_WALK); ++i) {
            const engine::Texture& t = *frames->frame_texture(ENEMY_WALK, i);
            // Coordinates outside the texture count as not solid, so a body pixel on the border is
            // an edge pixel and the neighbour lookups never leave the picture. The alpha limit of
            // 0.9 is what keeps the see-through shadow out.
            const auto solid = [&t](int x, int y) {
                return x >= 0 && y >= 0 && x < t.width && y < t.height && t.pixel(x, y).a > 0.9;
            };
            int edge = 0, light = 0;
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) {
                    // A solid pixel belongs to the edge when at least one of its four direct
                    // neighbours is not solid; diagonal neighbours do not count.
                    if (!solid(x, y) || (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1)))
                        continue;
                    const engine::Color c = t.pixel(x, y);
                    ++edge;
                    // The weights follow how bright each colour looks: pure green gives 0.59 and
                    // counts as light, pure red gives 0.3 and does not.
                    if (0.3 * c.r + 0.59 * c.g + 0.11 * c.b > 0.5) ++light;
                }
            ASSERT_GT(edge, 0) << name << " " << i;
            // More than eight tenths of the edge must be light, in whole numbers: with 50 edge
            // pixels the limit is 40, so 41 are needed.
            EXPECT_GT(light, edge * 8 / 10) << name << " frame " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Single textures

struct Piece {
    const char* name;
    // A function and not a finished texture, so that a test can build the same piece twice and
    // compare the results.
    std::function<TexturePtr()> make;
    // False for pieces that may have visible corners, the arenas and the lights panels; their
    // corners are then not checked.
    bool transparent_corners;
};

std::vector<Piece> pieces() {
    std::vector<Piece> out = {
        {"castle", castle_arena_texture, false}, {"dark", dark_arena_texture, false},
        {"bullet", bullet_texture, true},        {"shockwave", shockwave_texture, true},
        {"spark", spark_texture, true},          {"soft_dot", soft_dot_texture, true},
        {"speed_up", speed_up_texture, true},    {"logo", splash_logo_texture, true},
    };
    // Each panel gets its own entry. The lambda copies i, because it runs long after the loop has
    // ended, and it fetches the whole set again on each call to pick one panel.
    for (int i = 0; i < LIGHTS_PANEL_COUNT; ++i)
        out.push_back({"lights", [i] { return lights_panel_textures()[static_cast<std::size_t>(i)]; }, false});
    return out;
}

TEST(ArtTexturesTest, EveryTextureIsNonEmptyBoundedAndDeterministic) {
    for (const Piece& p : pieces()) {
        SCOPED_TRACE(p.name);
        const TexturePtr made = p.make();
        ASSERT_TRUE(made && !made->empty());
        // Art painted at each upload keeps no pixels; what it paints is checked like the rest.
        EXPECT_TRUE(made->rgba.empty() == static_cast<bool>(made->paint));
        // a comes from the texture already made and b from a second build, so this pair compares
        // two builds; the later call on made compares two paints of one build.
        const engine::Texture a = made->painted(), b = p.make()->painted();
        EXPECT_LE(a.width, 2048);
        EXPECT_LE(a.height, 2048);
        EXPECT_EQ(a.rgba.size(), a.byte_count());
        EXPECT_EQ(a.rgba, b.rgba) << "same bytes on every build and every paint";
        EXPECT_EQ(made->painted().rgba, a.rgba) << "a second upload paints the same";
        if (p.transparent_corners) {
            EXPECT_TRUE(corners_transparent(a));
        }
        EXPECT_GT(opaque_fraction(a), 0.0);
    }
    // Joins the painted bytes of all frames in animation order, so one comparison covers a whole
    // set. It paints each frame first, which makes it work for frames that keep no pixels too.
    const auto frames_bytes = [](const engine::SpriteFrames& f) {
        std::vector<uint8_t> all;
        for (const auto& anim : f.animations())
            for (const auto& fr : anim.frames) {
                const std::vector<uint8_t> bytes = fr.texture->painted().rgba;
                all.insert(all.end(), bytes.begin(), bytes.end());
            }
        return all;
    };
    EXPECT_EQ(frames_bytes(*avatar_frames()), frames_bytes(*avatar_frames()));
    EXPECT_EQ(frames_bytes(*slime_frames()), frames_bytes(*slime_frames()));
    EXPECT_EQ(frames_bytes(*mage_frames()), frames_bytes(*mage_frames()));
}

TEST(ArtTexturesTest, ArenasAreOpaqueAndCoverTheZoomedOutFieldAroundEverySpawnPoint) {
    // The visible size is used twice: to place the arena, and to find the centre that the
    // zoomed-out camera looks at.
    const engine::Vec2 visible{1152.0, 648.0};
    const engine::Vec2 placement = Arena::placement(visible);
    for (const TexturePtr& t : {castle_arena_texture(), dark_arena_texture()}) {
        ASSERT_EQ(t->width, ARENA_TEXELS_W);
        ASSERT_EQ(t->height, ARENA_TEXELS_H);
        EXPECT_TRUE(t->rgba.empty()) << "a backdrop lives on the GPU only";
        // Exactly 1.0 is a fair demand, because the count equals the area when no pixel is fully
        // clear, and the division is then exact.
        EXPECT_EQ(opaque_fraction(t->painted()), 1.0) << "no holes to the clear colour";
        // Drawn centred at ARENA_SCALE, the backdrop spans this world rectangle.
        const engine::Vec2 half = engine::Vec2{double(t->width), double(t->height)} * (ARENA_SCALE / 2.0);
        const engine::Vec2 lo = placement - half, hi = placement + half;
        // The run camera at zoom 0.4 shows 2880x1620 around the visible centre.
        EXPECT_LE(lo.x, visible.x / 2.0 - 1440.0);
        // At zoom 0.4 a width of 1152 shows 1152 / 0.4 = 2880 units, half of which is 1440; the
        // height gives 648 / 0.4 = 1620 and 810. The backdrop has to reach at least that far on
        // all four sides.
        EXPECT_GE(hi.x, visible.x / 2.0 + 1440.0);
        EXPECT_LE(lo.y, visible.y / 2.0 - 810.0);
        EXPECT_GE(hi.y, visible.y / 2.0 + 810.0);
        for (const LaneInfo& lane : LANES) {
            // Spawn points keep more than 200 units from the left and right ends, so enemies do
            // not appear at the rim of the backdrop.
            EXPECT_GT(lane.default_spawn.x, lo.x + 200.0);
            EXPECT_LT(lane.default_spawn.x, hi.x - 200.0);
        }
    }
    // Decorations sit inside the backdrop; the dark field's portals are at the spawn points.
    for (const auto& list : {castle_decorations(), dark_decorations()})
        for (const ArenaDecoration& d : list) {
            const engine::Vec2 tx = arena_texel_of_local(d.local);
            // Valid texels run from 0 up to, but not including, the size, so a decoration exactly
            // at the width or height is already outside.
            EXPECT_TRUE(tx.x >= 0 && tx.y >= 0 && tx.x < ARENA_TEXELS_W && tx.y < ARENA_TEXELS_H);
        }
    int portals = 0;
    for (const ArenaDecoration& d : dark_decorations()) {
        if (d.kind != ArenaDecoration::Kind::Portal) continue;
        bool at_spawn = false;
        // A decoration's position is relative to the arena, so the placement is added before it is
        // compared with a spawn point in the world. ARENA_SCALE is the size of one texel there, so
        // the portal may be off by less than one texel.
        for (const LaneInfo& lane : LANES) at_spawn |= (d.local + placement).distance_to(lane.default_spawn) < ARENA_SCALE;
        EXPECT_TRUE(at_spawn);
        ++portals;
    }
    // Without this count the loop would also pass if the dark field had no portals at all.
    EXPECT_EQ(portals, 6);
}

TEST(ArtTexturesTest, LightsPanelsHaveTheOverlaySizesAndDarkenTowardTheEdges) {
    std::vector<engine::Texture> panels;
    for (const TexturePtr& t : lights_panel_textures()) panels.push_back(t->painted());
    // The three heights repeat for each side, so panels 0 and 3 share 241, and i % 3 picks the
    // right one.
    const int heights[3] = {241, 175, 231};
    for (int i = 0; i < LIGHTS_PANEL_COUNT; ++i) {
        SCOPED_TRACE(i);
        const engine::Texture& t = panels[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.width, 470);
        EXPECT_EQ(t.height, heights[i % 3]);
    }
    EXPECT_EQ(241 + 175 + 231, 647);
    // Left top panel: its outer corner is darker than the corner nearest the screen centre.
    const engine::Texture& tl = panels[0];
    // The panels darken by their alpha, so the darker corner is the one with the higher value.
    // Panel 0 has its outer corner at the top left, panel 5 at the bottom right.
    EXPECT_GT(alpha(tl, 0, 0), alpha(tl, tl.width - 1, tl.height - 1));
    const engine::Texture& br = panels[5];
    EXPECT_GT(alpha(br, br.width - 1, br.height - 1), alpha(br, 0, 0));
    // The middle panels leave the lane's centre band light.
    EXPECT_LT(alpha(panels[1], panels[1].width - 1, 87), 0.5);
}

TEST(ArtTexturesTest, RingBulletAndBadgeHaveTheirDocumentedShape) {
    const TexturePtr ring = shockwave_texture();
    ASSERT_EQ(ring->width, RING_TEXTURE_SIDE);
    const int mid = RING_TEXTURE_SIDE / 2;
    EXPECT_EQ(alpha(*ring, mid, mid), 0.0);
    // One radius to the right of the centre, and then one radius up, must hit the fully opaque
    // band, while the centre stays empty. Changing the radius or the side of the texture moves
    // these points along.
    EXPECT_EQ(alpha(*ring, mid + static_cast<int>(RING_RADIUS_TEXELS), mid), 1.0);
    EXPECT_EQ(alpha(*ring, mid, mid - static_cast<int>(RING_RADIUS_TEXELS)), 1.0);

    // The bullet's bright head is toward +x, the direction it is rotated to.
    const TexturePtr bullet = bullet_texture();
    // Averages the column of the pure white, fully opaque pixels. The comparison is exact, so a
    // tinted or slightly clear head would not be found and the assertion on n would stop the test.
    double sum = 0.0, n = 0.0;
    for (int y = 0; y < bullet->height; ++y)
        for (int x = 0; x < bullet->width; ++x)
            if (bullet->pixel(x, y) == engine::Color{1.0, 1.0, 1.0, 1.0}) {
                sum += x;
                n += 1.0;
            }
    ASSERT_GT(n, 0.0);
    EXPECT_GT(sum / n, bullet->width / 2.0);

    const TexturePtr badge = speed_up_texture();
    EXPECT_GT(badge->width, badge->height * 2) << "a wide badge";
}

TEST(ArtTexturesTest, MenuPaletteGivesDistinctButtonStatesAndReadableText) {
    const MenuPalette p = menu_palette();
    EXPECT_NE(p.button_normal, p.button_hover);
    EXPECT_NE(p.button_normal, p.button_pressed);
    EXPECT_NE(p.button_hover, p.button_pressed);
    EXPECT_NE(p.button_focus, p.button_normal);
    // Weighted brightness from 0 for black to 1 for white, mostly from green. A difference above
    // 0.5 therefore asks for more than half of the whole range between a text and what lies behind
    // it.
    const auto luma = [](engine::Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    EXPECT_GT(luma(p.text) - luma(p.panel), 0.5);
    EXPECT_GT(luma(p.text_on_button) - luma(p.button_normal), 0.5);
    EXPECT_EQ(p.record, hex(0xFFD65C));
}

// The program's icon at every size a platform asks for: square, its rounded corners clear, and the
// avatar on the tile (not an empty tile when the frames are missing); sizes outside the range are
// clamped rather than drawn absurdly.
TEST(AppIconTest, EverySizeIsASquareTileWithTheAvatarOnIt) {
    for (const int side : APP_ICON_SIDES) {
        const engine::Texture icon = app_icon(side);
        ASSERT_EQ(icon.width, side);
        ASSERT_EQ(icon.height, side);
        ASSERT_EQ(icon.rgba.size(), icon.byte_count()) << side;
        // The limit of 0.5 lets a smoothed corner keep some alpha, as long as it is mostly clear.
        EXPECT_LT(icon.pixel(0, 0).a, 0.5) << side << ": corner not rounded";
        // Looks at the middle column a little above the bottom edge: at side 64 that is (32, 59).
        // The step of side / 16 grows with the icon, so the point keeps its relative place.
        EXPECT_GT(icon.pixel(side / 2, side - 1 - side / 16).a, 0.9) << side << ": tile not opaque";
        std::set<unsigned> colours;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Pixels lie row by row with four bytes each, so at side 16 the pixel (2, 1)
                // starts at byte 4 * 18 = 72.
                const std::size_t i = 4 * (static_cast<std::size_t>(y) * side + x);
                // Packs red, green and blue into one number, so 255, 214, 92 becomes 0xFFD65C.
                // Alpha is left out, so a change in transparency alone adds no colour.
                colours.insert(icon.rgba[i] << 16 | icon.rgba[i + 1] << 8 | icon.rgba[i + 2]);
            }
        // A bare tile has few colours, so the count tells whether something is drawn on it. Icons
        // below 32 pixels have less room for detail and need only 4.
        EXPECT_GE(colours.size(), side >= 32 ? 8u : 4u) << side << ": no avatar on the tile";
    }
    // From the frame size up the art is scaled by whole factors: inside the tile's border and
    // corners, each texel of the avatar is a uniform block.
    const engine::Texture big = app_icon(4 * AVATAR_FRAME);
    // Skips an eighth of the width on each side. The loops then move by 4, the scale of this icon,
    // and compare the first and last pixel of each block; a smoothed or uneven scaling would make
    // them differ.
    const int inset = big.width / 8;
    for (int y = inset; y < big.height - inset; y += 4)
        for (int x = inset; x < big.width - inset; x += 4)
            ASSERT_EQ(big.pixel(x, y).r, big.pixel(x + 3, y + 3).r) << x << "," << y;
    EXPECT_EQ(app_icon(0).width, 1);
    // An oversized request must end at the largest allowed side, and the zero above it at one
    // pixel.
    EXPECT_EQ(app_icon(1 << 20).width, MAX_APP_ICON_SIDE);
}

}  // namespace
}  // namespace game
