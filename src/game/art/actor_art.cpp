/*
 * Paints the player's avatar, two walking enemies, their effects, a badge, the screen-edge
 * shading, the splash logo and a menu colour set from code, pixel by pixel on PixelCanvas. Avatar
 * animations are lists of AvatarPose that draw_avatar() turns into frames, while the slime and the
 * mage are drawn from a few numbers per frame. Figures go on a canvas of their own, get outlined
 * there, and are then laid over shadow and glow on a second canvas. Avatar frames and shading
 * panels hold a paint function that runs at upload and are built once; the other textures are
 * painted during the call that asks for them.
 */
#include "game/art/actor_art.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "game/art/pixel_canvas.hpp"

namespace game {

namespace {

using engine::Color;

// The drawing code places its parts at fixed pixel positions such as foot row 44 and shadow row
// 45, so changing the frame size crops or pads the figures instead of scaling them.
constexpr int F = AVATAR_FRAME;

// Shared tones keep every actor in one style: one near-black outline, warm highlights.
const Color OUTLINE = hex(0x140C1C);
// The second argument of hex() is the alpha; without it the colours here are meant as solid tones.
const Color SHADOW = hex(0x000000, 0.35);
const Color WHITE = hex(0xFFFFFF);

// Avatar: a hooded keeper with a crystal lantern-rifle.
const Color CLOAK_DARK = hex(0x1E2A55);
const Color CLOAK_MID = hex(0x2F4A8C);
const Color CLOAK_LIGHT = hex(0x4A78C0);
const Color CLOAK_HI = hex(0x7FB0E8);
const Color GOLD_DARK = hex(0x9C6A22);
const Color GOLD = hex(0xE8B847);
const Color GOLD_HI = hex(0xFFE38A);
const Color FACE_SHADOW = hex(0x0E0A18);
const Color EYE = hex(0x8FF8FF);
const Color METAL = hex(0x8790A8);
const Color METAL_HI = hex(0xC8D0E0);
const Color CRYSTAL_DARK = hex(0x1C7FA8);
const Color CRYSTAL = hex(0x3FD0F0);
const Color CRYSTAL_HI = hex(0xB8FCFF);
const Color BOOT = hex(0x3A2626);
const Color BOOT_HI = hex(0x684436);
const Color GLOVE = hex(0x7A4A32);

std::shared_ptr<const engine::Texture> tex(const PixelCanvas& c) {
    return c.to_texture();
}

// Light from the upper left: picks one of four tones by a lighting value in [-1, 1].
Color tone4(double light, int x, int y, Color dark, Color mid, Color lit, Color hi) {
    // Dithered thresholds soften the bands into a two-pixel checker at each edge.
    const double jitter = PixelCanvas::dither_on(x, y, 0.5) ? 0.06 : -0.06;
    // The thresholds stay fixed and the light moves by 0.06 either way. A light of 0.60 becomes
    // 0.66 on one checker cell and picks hi, but 0.54 on the other and picks lit, so tones mix
    // between 0.56 and 0.68 around the 0.62 edge.
    light += jitter;
    if (light > 0.62) return hi;
    if (light > 0.18) return lit;
    if (light > -0.35) return mid;
    return dark;
}

// One frame of the avatar, drawn facing right. The defaults give a standing figure with the rifle
// lowered, so an animation sets just the fields that differ. bob, lean and recoil are in pixels:
// bob moves the body down, a negative lean tips it backwards. A lying figure is drawn without
// regard to aim, recoil, bob, crouch and lean.
struct AvatarPose {
    double aim = 0.9;  // radians: 0 right, negative up
    double recoil = 0.0;
    int bob = 0;
    double crouch = 0.0;  // 0 standing, 1 kneeling
    int lean = 0;
    bool flash = false;
    double glow = 0.0;  // crystal and aura, 0..1
    bool lying = false;
    bool dim = false;     // eyes out (after death)
    double white = 0.0;   // hit flash overlay
    double pillar = 0.0;  // respawn light column
    int sparkles = 0;
};

// Discs shrink from r by 2 and gain alpha on the way in, largest first so that the smaller ones
// land on top. With r 20 and strength 1 the alpha runs from about 0.07 at the rim to about 0.26 at
// radius 2. The alpha of col itself is not used.
void draw_glow(PixelCanvas& c, int cx, int cy, int r, Color col, double strength) {
    for (int k = r; k > 0; k -= 2) {
        const double a = strength * 0.22 * (1.0 - static_cast<double>(k) / (r + 1));
        c.fill_circle(cx, cy, k, {col.r, col.g, col.b, std::clamp(a + 0.06 * strength, 0.0, 1.0)});
    }
}

// A plus whose arms reach size pixels from the centre, so it spans 2 x size + 1 pixels. The white
// centre goes last, over the crossing of both lines.
void draw_sparkle(PixelCanvas& c, int x, int y, int size, Color col) {
    c.line(x - size, y, x + size, y, col);
    c.line(x, y - size, x, y + size, col);
    c.blend(x, y, WHITE);
}

// Paints from back to front: boots, cloak, belt, hood, face, arm, rifle, crystal. Later parts
// cover earlier ones, so the order matters. The boots stay on the ground while d pushes the rest
// down.
void draw_avatar_standing(PixelCanvas& body, const AvatarPose& p) {
    // Kneeling lowers the upper body by up to 7 pixels: a crouch of 0.6 gives lround(4.2) = 4.
    // draw_avatar() works out the same value to find the crystal, so both places must change
    // together.
    const int d = static_cast<int>(std::lround(p.crouch * 7.0)) + p.bob;
    // Boots: the front foot a step ahead; kneeling folds the back leg under.
    const int boot_top = 41 - (p.crouch > 0.5 ? 1 : 0);
    body.fill_rect(18, boot_top, 5, 44 - boot_top + 1, BOOT);
    body.fill_rect(26, boot_top, 5, 44 - boot_top + 1, BOOT);
    body.fill_rect(19, boot_top, 2, 1, BOOT_HI);
    body.fill_rect(27, boot_top, 2, 1, BOOT_HI);
    body.fill_rect(22, 44, 1, 1, OUTLINE);
    body.fill_rect(30, 44, 1, 1, OUTLINE);

    // Cloak: a flared bell, wider behind (left) where the cape trails.
    const int top = 21 + d;
    // The hem sinks by 2 pixels at most while the shoulders may sink by 7, so kneeling shortens
    // the cloak instead of pushing it through the ground: at full crouch it covers rows 28 to 42
    // instead of 21 to 40.
    const int hem = 40 + std::min(d, 2);
    for (int y = top; y <= hem; ++y) {
        const double t = static_cast<double>(y - top) / std::max(1, hem - top);
        // The lean fades out toward the hem, so the shoulders tip while the skirt stays over the
        // boots. Without lean a row runs from x 18 to 30 at the shoulders and from 9 to 33 at the
        // hem, the extra width going mostly to the back.
        const double cx = 24.0 - t * 1.0 + p.lean * (1.0 - t);
        const double left = cx - 6.0 - t * 8.0;
        const double right = cx + 6.0 + t * 4.0;
        for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x) {
            const double u = (x - left) / std::max(1.0, right - left);  // 0 back .. 1 front
            // Brightest at the back of the shoulders (0.55) and darkest at the front of the hem
            // (0.55 - 1.1 - 0.35 = -0.9), which fits a light from the upper left.
            double light = 0.55 - u * 1.1 - t * 0.35;
            // Folds: darker vertical creases in the lower skirt.
            if (t > 0.45 && ((x + 1) % 5 == 0)) light -= 0.5;
            body.set(x, y, tone4(light, x, y, CLOAK_DARK, CLOAK_MID, CLOAK_LIGHT, CLOAK_HI));
        }
        // Two rows of trim, one pixel short of the cloak on both sides.
        if (y == hem || y == hem - 1) {
            for (int x = static_cast<int>(std::floor(left)) + 1; x < static_cast<int>(std::ceil(right)); ++x)
                body.set(x, y, y == hem ? GOLD_DARK : GOLD);
        }
    }
    // Belt with buckle, collar clasp.
    const int belt = top + 9;
    // Recolouring opaque pixels alone makes the belt follow the cloak's width on this row. It has
    // to come before the arm and rifle, which may cross the same row and would be painted gold
    // too.
    for (int x = 0; x < F; ++x)
        if (body.opaque(x, belt)) body.set(x, belt, (x % 3 == 0) ? GOLD_DARK : GOLD);
    body.fill_rect(26 + p.lean / 2, belt - 1, 3, 3, GOLD_HI);
    body.set(27 + p.lean / 2, belt, GOLD_DARK);
    body.fill_rect(25 + p.lean, top, 3, 2, GOLD);
    body.set(26 + p.lean, top, GOLD_HI);

    // Hood: dark rim first so it separates from the shoulders.
    const int hx = 24 + p.lean, hy = 14 + d;
    body.fill_ellipse(hx, hy + 1, 8, 8, OUTLINE);
    for (int y = hy - 7; y <= hy + 7; ++y)
        for (int x = hx - 7; x <= hx + 7; ++x) {
            // Dividing by 7.5 while the loops reach 7 pixels gives a round hood that stays inside
            // the OUTLINE ellipse below it, leaving a dark rim.
            const double nx = (x - hx) / 7.5, ny = (y - hy) / 7.5;
            if (nx * nx + ny * ny > 1.0) continue;
            body.set(x, y, tone4(-0.6 * nx - 0.7 * ny + 0.1, x, y, CLOAK_DARK, CLOAK_MID, CLOAK_LIGHT, CLOAK_HI));
        }
    // Hood tip trailing behind.
    body.stroke(hx - 5, hy - 5, hx - 10, hy - 1, 1.6, CLOAK_MID);
    body.stroke(hx - 6, hy - 5, hx - 10, hy - 1, 0.7, CLOAK_LIGHT);
    // Face opening and eyes.
    body.fill_ellipse(hx + 3, hy + 2, 4, 4, FACE_SHADOW);
    body.fill_rect(hx + 7, hy + 1, 1, 3, FACE_SHADOW);
    // The extinguished eyes are a flat grey, and the faint light below them is skipped as well.
    const Color eye = p.dim ? hex(0x3A3A4A) : EYE;
    body.fill_rect(hx + 3, hy + 1, 1, 2, eye);
    body.fill_rect(hx + 6, hy + 1, 1, 2, eye);
    if (!p.dim) {
        body.blend(hx + 3, hy + 3, {EYE.r, EYE.g, EYE.b, 0.35});
        body.blend(hx + 6, hy + 3, {EYE.r, EYE.g, EYE.b, 0.35});
    }
    // Hood rim trim.
    body.circle(hx + 3, hy + 2, 5, {CLOAK_DARK.r, CLOAK_DARK.g, CLOAK_DARK.b, 0.9});

    // Arm and lantern-rifle along the aim, pulled back by the recoil.
    const double ax = std::cos(p.aim), ay = std::sin(p.aim);
    // The shoulder is the pivot. The hand lies 6 pixels along the aim less the recoil, the butt 5
    // behind the hand and the tip 10 ahead of it, so at rest the crystal is 16 pixels from the
    // shoulder. draw_avatar() repeats the shoulder position and that 16 for its light effects.
    const double sx = 26.0 + p.lean, sy = top + 4.0;
    const double hand_x = sx + ax * 6.0 - ax * p.recoil, hand_y = sy + ay * 6.0 - ay * p.recoil;
    const double butt_x = hand_x - ax * 5.0, butt_y = hand_y - ay * 5.0;
    const double tip_x = hand_x + ax * 10.0, tip_y = hand_y + ay * 10.0;
    // A wide dark stroke goes first and a narrower coloured one on top, which leaves a dark edge
    // on both sides. outline() could not give this edge, since the arm and rifle mostly lie over
    // the cloak. The sleeve precedes the rifle, so the weapon covers it.
    body.stroke(sx, sy, hand_x, hand_y, 2.6, OUTLINE);
    body.stroke(sx, sy, hand_x, hand_y, 1.7, CLOAK_MID);
    body.stroke(sx - 0.5, sy - 0.8, hand_x - 0.5, hand_y - 0.8, 0.7, CLOAK_LIGHT);
    body.stroke(butt_x, butt_y, tip_x, tip_y, 2.3, OUTLINE);
    body.stroke(butt_x, butt_y, tip_x, tip_y, 1.4, METAL);
    body.stroke(butt_x - ay * 0.6, butt_y + ax * -0.6, tip_x - ay * 0.6, tip_y - ax * 0.6, 0.5, METAL_HI);
    body.stroke(butt_x, butt_y, hand_x - ax * 1.5, hand_y - ay * 1.5, 1.4, hex(0x6A4228));
    // Gold bands and the hand.
    body.fill_circle(static_cast<int>(hand_x + ax * 5), static_cast<int>(hand_y + ay * 5), 1, GOLD);
    body.fill_circle(static_cast<int>(hand_x), static_cast<int>(hand_y), 1, GLOVE);
    // Crystal at the muzzle.
    const int cx = static_cast<int>(std::lround(tip_x)), cy = static_cast<int>(std::lround(tip_y));
    // Three shrinking shapes leave a dark ring and a deep blue rim around the bright core, which
    // turns paler once the glow passes 0.5.
    body.fill_circle(cx, cy, 3, OUTLINE);
    body.fill_circle(cx, cy, 2, CRYSTAL_DARK);
    body.fill_rect(cx - 1, cy - 1, 2, 2, p.glow > 0.5 ? CRYSTAL_HI : CRYSTAL);
    body.set(cx - 1, cy - 1, WHITE);
}

// A separate drawing with fixed positions, not a rotated standing figure. It reads nothing from
// the pose but dim; the other effects are added by draw_avatar().
void draw_avatar_lying(PixelCanvas& body, const AvatarPose& p) {
    // Rifle dropped in front, boots to the back, cloak spread on the ground.
    body.stroke(22, 44.5, 42, 43.5, 1.8, OUTLINE);
    body.stroke(22, 44.5, 42, 43.5, 1.0, METAL);
    body.fill_circle(42, 43, 2, CRYSTAL_DARK);
    body.set(42, 43, p.dim ? CRYSTAL_DARK : CRYSTAL);
    body.fill_rect(6, 39, 4, 5, BOOT);
    body.fill_rect(9, 41, 4, 3, BOOT);
    for (int y = 35; y <= 44; ++y)
        for (int x = 9; x <= 36; ++x) {
            // The ellipse has its centre at row 41 and a half height of 6, so it would reach row
            // 47. The loop ends at 44, which cuts it flat where the cloak meets the ground.
            const double nx = (x - 22.5) / 14.0, ny = (y - 41.0) / 6.0;
            if (nx * nx + ny * ny > 1.0 || y > 44) continue;
            body.set(x, y, tone4(-0.3 * nx - 0.9 * ny - 0.2, x, y, CLOAK_DARK, CLOAK_MID, CLOAK_LIGHT, CLOAK_HI));
        }
    for (int x = 12; x <= 33; ++x) body.set(x, 44, GOLD_DARK);
    // The hood follows the same recipe as the standing one, a dark ellipse and then a smaller
    // shaded one. It comes after the cloak so that the head lies on top of it.
    body.fill_ellipse(36, 39, 6, 5, OUTLINE);
    for (int y = 34; y <= 44; ++y)
        for (int x = 31; x <= 41; ++x) {
            const double nx = (x - 36) / 5.5, ny = (y - 39) / 5.0;
            if (nx * nx + ny * ny > 1.0) continue;
            body.set(x, y, tone4(-0.6 * nx - 0.7 * ny, x, y, CLOAK_DARK, CLOAK_MID, CLOAK_LIGHT, CLOAK_HI));
        }
    body.fill_ellipse(38, 41, 3, 2, FACE_SHADOW);
    // The eyes are one row high, and even before they go out they have a duller tone than EYE.
    const Color eye = p.dim ? hex(0x3A3A4A) : hex(0x4A8A9A);
    body.fill_rect(37, 41, 2, 1, eye);
    body.fill_rect(40, 41, 1, 1, eye);
}

// Builds one frame in layers: ground shadow, light column, halo, figure, and then the lights in
// front of it. The figure has its own canvas so that outline() traces the figure and not the
// shadow or the glow.
PixelCanvas draw_avatar(const AvatarPose& p) {
    PixelCanvas body(F, F);
    if (p.lying)
        draw_avatar_lying(body, p);
    else
        draw_avatar_standing(body, p);
    body.outline(OUTLINE);
    if (p.white > 0.0) {
        // The copy keeps the source of the blit apart from the canvas it writes to. The overlay
        // comes after outline(), so it covers the dark edge as well; white is its alpha.
        PixelCanvas flash = body;
        body.blit_tinted(flash, 0, 0, {1.0, 1.0, 1.0, p.white});
    }

    PixelCanvas out(F, F);
    out.fill_ellipse(24, 45, p.lying ? 17 : 12, 2, SHADOW);
    if (p.pillar > 0.0) {
        // A column of light for the return: bright core, dithered edges.
        for (int y = 0; y < F; ++y) {
            // The column grows stronger toward the ground, from 0.4 at the top row to nearly 1 at
            // the bottom. 0.6 * y is already a double, so dividing by F loses no fraction.
            const double fall = 0.4 + 0.6 * y / F;
            out.fill_rect(17, y, 14, 1, {CRYSTAL.r, CRYSTAL.g, CRYSTAL.b, 0.18 * p.pillar * fall});
            out.fill_rect(20, y, 8, 1, {CRYSTAL_HI.r, CRYSTAL_HI.g, CRYSTAL_HI.b, 0.25 * p.pillar * fall});
        }
    }
    // Drawn before the figure is laid down, so this wide halo shows around the body and not over
    // it.
    if (p.glow > 0.0) draw_glow(out, 24, 26, 20, CRYSTAL, p.glow);
    out.blit(body, 0, 0);
    if (!p.lying && p.glow > 0.0) {
        // The crystal flares with the charge.
        const double ax = std::cos(p.aim), ay = std::sin(p.aim);
        const int d = static_cast<int>(std::lround(p.crouch * 7.0)) + p.bob;
        // The crystal's resting place from draw_avatar_standing(): shoulder at (26 + lean, 25 +
        // d), then 16 pixels along the aim.
        const double tx = 26.0 + p.lean + ax * 16.0, ty = 25.0 + d + ay * 16.0;
        // The flare grows with the charge: a glow of 0.3 gives radius 3 + 1 = 4, full glow gives
        // 8. The cast drops the fraction.
        draw_glow(out, static_cast<int>(tx), static_cast<int>(ty), 3 + static_cast<int>(p.glow * 5), CRYSTAL_HI,
                  p.glow);
        // Among the poses built below, just the last frame of powerUp and the first of
        // powerUpBackwards have a glow this high.
        if (p.glow >= 0.99) draw_sparkle(out, static_cast<int>(tx), static_cast<int>(ty), 4, CRYSTAL_HI);
    }
    if (p.flash) {
        const double ax = std::cos(p.aim), ay = std::sin(p.aim);
        const int d = p.bob;
        // The burst sits 2.5 pixels past the crystal's 16 and moves back with the recoil. Aiming
        // level with a recoil of 2 gives 26 + 18.5 - 2 = 42.5, which rounds to 43.
        const int fx = static_cast<int>(std::lround(26.0 + ax * 18.5 - ax * p.recoil));
        const int fy = static_cast<int>(std::lround(25.0 + d + ay * 18.5 - ay * p.recoil));
        out.fill_circle(fx, fy, 3, {CRYSTAL.r, CRYSTAL.g, CRYSTAL.b, 0.7});
        out.fill_circle(fx, fy, 2, CRYSTAL_HI);
        draw_sparkle(out, fx, fy, 4, WHITE);
        out.line(fx - 2, fy - 2, fx + 2, fy + 2, CRYSTAL_HI);
        out.line(fx - 2, fy + 2, fx + 2, fy - 2, CRYSTAL_HI);
    }
    // Sparkles take these places in order, so a frame with 3 uses the first three, and a larger
    // count than the table holds is cut off at six.
    static constexpr int SPARKLE_AT[6][2] = {{12, 14}, {36, 10}, {10, 30}, {38, 26}, {16, 6}, {33, 38}};
    for (int i = 0; i < p.sparkles && i < 6; ++i) draw_sparkle(out, SPARKLE_AT[i][0], SPARKLE_AT[i][1], 2, CRYSTAL_HI);
    // Holds for a lying figure with no other effect, which among the poses below means the fifth
    // and sixth frames of DEATH. The next one is dim, and the lying frames of RESPAWN have the
    // light column.
    if (p.lying && !p.dim && p.sparkles == 0 && p.pillar == 0.0 && p.white == 0.0) {
        // Wisps leaving the fallen keeper.
        out.fill_rect(30, 30, 1, 2, {EYE.r, EYE.g, EYE.b, 0.8});
        out.fill_rect(35, 24, 1, 2, {EYE.r, EYE.g, EYE.b, 0.6});
        out.fill_rect(39, 31, 1, 1, {EYE.r, EYE.g, EYE.b, 0.7});
    }
    return out;
}

// Adds one animation with a frame per pose, in list order. The animation is created first because
// the frames are attached to it by name.
void add(engine::SpriteFrames& frames, const char* name, double fps, bool loop, const std::vector<AvatarPose>& poses,
         bool mirror) {
    frames.add_animation(name, fps, loop);
    // Painted at each upload: a headless run never paints the avatar, a drawn one keeps it on the GPU.
    for (const AvatarPose& p : poses)
        frames.add_frame(name, PixelCanvas::painted_when_uploaded(F, F, [p, mirror] {
                             // The pose is captured as a copy, since painting can happen long
                             // after the caller's list is gone. Left-facing frames are drawn
                             // facing right and flipped whole, so their highlights change sides
                             // too.
                             PixelCanvas c = draw_avatar(p);
                             return mirror ? c.mirrored_h() : c;
                         }));
}

// One shot in four frames: muzzle flash, deepest recoil with a fading crystal, then back to rest.
// The recoil peaks on the second frame and the body leans back during the first two. At the 16
// frames per second used below a shot lasts a quarter of a second.
std::vector<AvatarPose> shot_poses(double aim) {
    std::vector<AvatarPose> poses(4);
    const double recoil[4] = {2.0, 2.5, 1.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        poses[i].aim = aim;
        poses[i].recoil = recoil[i];
        poses[i].lean = i < 2 ? -1 : 0;
    }
    poses[0].flash = true;
    poses[1].glow = 0.3;
    return poses;
}

// ---------------------------------------------------------------------------------------------
// Slime: a bouncing jelly with a flat belly.

const Color SLIME_OUT = hex(0x0E2416);
const Color SLIME_DARK = hex(0x1F5A2C);
const Color SLIME_MID = hex(0x2F8F3A);
const Color SLIME_LIGHT = hex(0x5CC84A);
const Color SLIME_HI = hex(0xA6F07A);
// A light rim outside the dark outline: the enemies stand out from both arenas' dark stone.
const Color SLIME_RIM = hex(0xB8F890);

// Draws one frame of the hop. sx and sy stretch the body, lift raises it in pixels, and a nonzero
// blink closes the eyes. The face and gloss are placed relative to the stretched body but keep
// their own pixel size.
PixelCanvas draw_slime(double sx, double sy, int lift, int blink) {
    PixelCanvas body(F, F);
    // Two half ellipses share the centre row, a tall one above and a shallow one below, which
    // gives the flat belly. Unstretched they are 12 and 5 pixels high. The centre is measured up
    // from the ground, so squashing lowers the top and leaves the belly in place.
    const double rx = 15.0 * sx, ry_top = 12.0 * sy, ry_bot = 5.0 * sy;
    const int ground = 44 - lift;
    const double cy = ground - ry_bot;
    const double cx = 23.0;
    for (int y = static_cast<int>(cy - ry_top) - 1; y <= ground; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double nx = (x + 0.5 - cx) / rx;
            const double ny = (y + 0.5 - cy) / (y + 0.5 < cy ? ry_top : ry_bot);
            if (nx * nx + ny * ny > 1.0) continue;
            // Below the centre row the light starts at a lower level and falls slowly: along the
            // middle it is 0.15 just above the row, -0.225 just below it and -0.45 at the ground,
            // so the belly stays in shade.
            double light = -0.55 * nx - 0.75 * (y + 0.5 < cy ? ny : ny * 0.3 + 0.5) + 0.15;
            body.set(x, y, tone4(light, x, y, SLIME_DARK, SLIME_MID, SLIME_LIGHT, SLIME_HI));
        }
    // Gloss, inner bubbles.
    const int gx = static_cast<int>(cx - rx * 0.45), gy = static_cast<int>(cy - ry_top * 0.6);
    body.fill_rect(gx, gy, 3, 2, WHITE);
    body.fill_rect(gx - 1, gy + 2, 1, 2, SLIME_HI);
    body.fill_rect(gx + 4, gy - 1, 1, 1, SLIME_HI);
    body.circle(static_cast<int>(cx - rx * 0.2), static_cast<int>(cy + 1), 1, SLIME_DARK);
    body.set(static_cast<int>(cx - rx * 0.55), static_cast<int>(cy - 2), SLIME_LIGHT);
    // Eyes look ahead (right).
    const int ex = static_cast<int>(cx + rx * 0.25), ey = static_cast<int>(cy - ry_top * 0.35);
    // The eyes are 4 pixels wide and start 6 apart, leaving a gap of 2. A closed eye is a single
    // row at the middle of the five rows an open one takes.
    for (int e = 0; e < 2; ++e) {
        const int x = ex + e * 6;
        if (blink) {
            body.fill_rect(x, ey + 2, 4, 1, SLIME_OUT);
        } else {
            body.fill_rect(x, ey, 4, 5, SLIME_OUT);
            body.fill_rect(x, ey, 3, 4, WHITE);
            body.fill_rect(x + 1, ey + 1, 2, 3, hex(0x101820));
            body.set(x + 1, ey + 1, WHITE);
        }
    }
    // Grin.
    body.fill_rect(ex + 2, ey + 6, 6, 1, SLIME_OUT);
    // The corners sit one row above the ends of the mouth, which turns the line up into a smile.
    body.set(ex + 1, ey + 5, SLIME_OUT);
    body.set(ex + 8, ey + 5, SLIME_OUT);
    body.set(ex + 4, ey + 7, hex(0xE05A6A));
    // The order matters: the second call traces a figure that already includes the dark edge, so
    // the light rim ends up outside it.
    body.outline(SLIME_OUT);
    body.outline(SLIME_RIM);

    PixelCanvas out(F, F);
    // The shadow stays on the ground and shrinks by a pixel of radius per pixel of lift, from 14
    // down to 7 at the top of the hop. The floor of 6 keeps it visible for higher lifts.
    const int shadow_r = std::max(6, static_cast<int>(14 - lift));
    out.fill_ellipse(23, 45, shadow_r, 2, SHADOW);
    out.blit(body, 0, 0);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Mage: a robed caster in a pointed hat with a glowing orb staff.

const Color MAGE_OUT = hex(0x120A1E);
const Color ROBE_DARK = hex(0x2A1747);
const Color ROBE_MID = hex(0x4B2A7A);
const Color ROBE_LIGHT = hex(0x7445B0);
const Color ROBE_HI = hex(0xA070E0);
const Color MAGE_RIM = hex(0xE890FF);
const Color MAGE_EYE = hex(0xFFE066);
const Color ORB = hex(0xFF5AD2);
const Color ORB_HI = hex(0xFFC8F2);
const Color WOOD = hex(0x5A3A22);
const Color WOOD_HI = hex(0x8A5A32);

// One step of a six-frame walk. The bob, the feet, the sway and the orb's pulse all repeat after
// six frames, so frames 0 to 5 loop without a jump. frame must not be negative, as it indexes the
// tables.
PixelCanvas draw_mage(int frame) {
    static constexpr int BOB[6] = {0, 1, 0, 0, 1, 0};
    // The feet get this offset with opposite signs: frame 0 puts them at x 25 and 19, frame 3 at
    // 19 and 25. The body dips twice per cycle, once for each step.
    static constexpr int STEP[6] = {3, 1, -1, -3, -1, 1};
    const int b = BOB[frame % 6], step = STEP[frame % 6];
    const double sway = std::sin(frame * 3.14159265 / 3.0) * 1.2;
    PixelCanvas body(F, F);

    // Staff behind the front hand.
    const int staff_x = 35;
    // The top of the staff moves with the bob while its foot stays on row 44, so it stays planted
    // as the mage walks.
    body.stroke(staff_x, 13 + b, staff_x - 1, 44, 1.6, MAGE_OUT);
    body.stroke(staff_x, 13 + b, staff_x - 1, 44, 0.8, WOOD);
    body.line(staff_x - 1, 16 + b, staff_x - 1, 40, WOOD_HI);

    // Feet peeking under the hem.
    body.fill_rect(22 + step, 42, 5, 3, hex(0x241A2A));
    body.fill_rect(22 - step, 42, 4, 3, hex(0x1A1220));

    // Robe.
    const int top = 21 + b, hem = 43;
    // The robe is painted over the feet and covers their rows 42 and 43, leaving row 44 in sight.
    // hem - top is 21 or 22, so the division below needs no guard. The sway grows with t: the
    // shoulders hold still and the hem swings.
    for (int y = top; y <= hem; ++y) {
        const double t = static_cast<double>(y - top) / (hem - top);
        const double cx = 24.0 + sway * t;
        const double left = cx - 5.0 - t * 6.0, right = cx + 5.0 + t * 5.0;
        for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x) {
            const double u = (x - left) / std::max(1.0, right - left);
            double light = 0.5 - u * 1.0 - t * 0.3;
            if (t > 0.4 && (x % 4 == 1)) light -= 0.45;
            body.set(x, y, tone4(light, x, y, ROBE_DARK, ROBE_MID, ROBE_LIGHT, ROBE_HI));
        }
        if (y >= hem - 1)
            for (int x = static_cast<int>(std::floor(left)) + 1; x < static_cast<int>(std::ceil(right)); ++x)
                body.set(x, y, y == hem ? GOLD_DARK : GOLD);
    }
    // Sash and chest rune.
    for (int x = 0; x < F; ++x)
        if (body.opaque(x, top + 8)) body.set(x, top + 8, (x % 2) ? hex(0x8A1E4A) : hex(0xC23A6A));
    body.set(26, top + 3, ORB);
    body.set(25, top + 4, ORB);
    body.set(27, top + 4, ORB);
    body.set(26, top + 5, ORB_HI);

    // Hooded face with glowing eyes.
    const int hx = 25, hy = 16 + b;
    // Stacked ellipses, each covering part of the one before: dark edge, hood, a highlight moved
    // to the upper left, and the face opening moved forward to the right. The far eye is one pixel
    // narrower than the near one, which turns the face.
    body.fill_ellipse(hx, hy, 6, 6, MAGE_OUT);
    body.fill_ellipse(hx, hy, 5, 5, ROBE_MID);
    body.fill_ellipse(hx - 1, hy - 1, 3, 3, ROBE_LIGHT);
    body.fill_ellipse(hx + 2, hy + 1, 4, 4, hex(0x0A0612));
    body.fill_rect(hx + 2, hy, 2, 1, MAGE_EYE);
    body.fill_rect(hx + 5, hy, 1, 1, MAGE_EYE);
    body.set(hx + 3, hy + 3, hex(0xC0B8C8));  // a wisp of beard
    body.fill_rect(hx + 2, hy + 4, 3, 2, hex(0xC0B8C8));

    // Hat: wide brim, a cone bending back, a gold band.
    const int brim_y = hy - 5;
    body.fill_ellipse(hx, brim_y, 10, 2, MAGE_OUT);
    body.fill_ellipse(hx, brim_y, 9, 1, ROBE_MID);
    body.fill_rect(hx - 8, brim_y, 17, 1, ROBE_LIGHT);
    for (int y = brim_y - 10; y < brim_y; ++y) {
        const double t = static_cast<double>(brim_y - y) / 10.0;  // 0 base .. 1 tip
        // The squared t bends the cone more and more toward its tip: halfway up it is 2 pixels
        // back, at the tip 8.
        const double cx = hx - t * t * 8.0;
        const double half = 6.0 * (1.0 - t) + 0.5;
        for (int x = static_cast<int>(std::floor(cx - half)); x <= static_cast<int>(std::ceil(cx + half)); ++x) {
            const double u = (x - (cx - half)) / std::max(1.0, 2.0 * half);
            body.set(x, y, tone4(0.45 - u * 1.1, x, y, ROBE_DARK, ROBE_MID, ROBE_LIGHT, ROBE_HI));
        }
    }
    // Both rows are filled with the bright gold, then the lower one is darkened. The band must
    // follow the cone, whose lowest rows it covers.
    body.fill_rect(hx - 5, brim_y - 2, 11, 2, GOLD);
    body.fill_rect(hx - 5, brim_y - 1, 11, 1, GOLD_DARK);
    body.set(hx + 1, brim_y - 2, GOLD_HI);

    // Front arm to the staff.
    body.stroke(27, top + 3, staff_x - 1, top + 8, 2.2, MAGE_OUT);
    body.stroke(27, top + 3, staff_x - 1, top + 8, 1.4, ROBE_LIGHT);
    body.fill_rect(staff_x - 2, top + 7, 2, 2, hex(0xC8A8B0));
    body.outline(MAGE_OUT);
    body.outline(MAGE_RIM);

    PixelCanvas out(F, F);
    out.fill_ellipse(24, 45, 11, 2, SHADOW);
    const int ox = staff_x, oy = 11 + b;
    // The comparison counts as 1 or 0, so the glow has full strength on frames 0 and 3 and 0.6
    // otherwise, two pulses per walk cycle. The halo goes behind the body, while the orb is drawn
    // after the blit and so has no light rim.
    draw_glow(out, ox, oy, 7, ORB, 0.6 + 0.4 * ((frame % 3) == 0));
    out.blit(body, 0, 0);
    out.fill_circle(ox, oy, 3, MAGE_OUT);
    out.fill_circle(ox, oy, 2, ORB);
    out.fill_rect(ox - 1, oy - 1, 2, 1, ORB_HI);
    out.set(ox - 1, oy - 1, WHITE);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Our bold 5x7 capitals (only the letters the art spells).

const std::vector<std::string_view>& glyph(char ch) {
    // Each letter needs exactly seven rows of five characters, because draw_text() reads them
    // without checking sizes. The tables are static, so the returned reference stays valid after
    // the call.
    static const std::vector<std::string_view> A{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const std::vector<std::string_view> D{"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
    static const std::vector<std::string_view> E{"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const std::vector<std::string_view> K{"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
    static const std::vector<std::string_view> L{"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    static const std::vector<std::string_view> N{"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"};
    static const std::vector<std::string_view> P{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    static const std::vector<std::string_view> R{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const std::vector<std::string_view> S{".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    static const std::vector<std::string_view> U{"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const std::vector<std::string_view> SPACE{".....", ".....", ".....", ".....", ".....", ".....", "....."};
    switch (ch) {
        case 'A':
            return A;
        case 'D':
            return D;
        case 'E':
            return E;
        case 'K':
            return K;
        case 'L':
            return L;
        case 'N':
            return N;
        case 'P':
            return P;
        case 'R':
            return R;
        case 'S':
            return S;
        case 'U':
            return U;
        // A space, and a character without a table, comes out blank but still takes up a full
        // cell. New wording on a texture may need new letters here.
        default:
            return SPACE;
    }
}

// Strokes are `weight` pixels wide in a cell of `scale`; colour runs from top to bottom.
int text_width(std::string_view text, int scale, int gap) {
    // There is no gap after the last letter. "SPEED UP" at scale 2 and gap 1 gives 8 * 11 - 1 = 87
    // pixels, "LANEKEEPER" at scale 3 and gap 3 gives 10 * 18 - 3 = 177. An empty text gives -gap.
    return static_cast<int>(text.size()) * (5 * scale + gap) - gap;
}

// x and y are the top left corner of the first letter. The step from letter to letter must match
// text_width(), or centred texts drift to one side.
void draw_text(PixelCanvas& c, std::string_view text, int x, int y, int scale, int gap, Color top, Color bottom) {
    for (char ch : text) {
        const auto& rows = glyph(ch);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                if (rows[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] != '#') continue;
                for (int py = 0; py < scale; ++py) {
                    // Runs from 0 on the first pixel row to 1 on the last. Rounded to thirds it
                    // leaves four flat colours: at scale 2 the 14 rows split into bands of 3, 4, 4
                    // and 3.
                    const double t = (gy * scale + py) / (7.0 * scale - 1.0);
                    Color col = mix(top, bottom, t);
                    // Chunky banding instead of a smooth ramp.
                    col = mix(top, bottom, std::round(t * 3.0) / 3.0);
                    c.fill_rect(x + gx * scale, y + gy * scale + py, scale, 1, col);
                }
            }
        x += 5 * scale + gap;
    }
}

}  // namespace

namespace {

// Declares the avatar's animations and their poses; no pixel is drawn here, as add() defers that
// to the upload. Fields left out of a pose keep the defaults of AvatarPose.
std::shared_ptr<const engine::SpriteFrames> paint_avatar_frames() {
    auto frames = std::make_shared<engine::SpriteFrames>();
    constexpr double LANE_AIM = 0.36;  // the outer lanes sit about 20 degrees off the horizontal
    struct Lane {
        const char* name;
        double aim;
        bool left;
    };
    // Left lanes have the same aim as their right partners: TOP_LEFT is drawn pointing up and to
    // the right, then mirrored. A negative aim points up because y grows downward.
    static constexpr Lane LANES_ART[6] = {{"TOP_LEFT", -LANE_AIM, true}, {"MID_LEFT", 0.0, true},
                                          {"BOT_LEFT", LANE_AIM, true},  {"BOT_RIGHT", LANE_AIM, false},
                                          {"MID_RIGHT", 0.0, false},     {"TOP_RIGHT", -LANE_AIM, false}};
    for (const Lane& lane : LANES_ART) add(*frames, lane.name, 16.0, false, shot_poses(lane.aim), lane.left);

    // A breathing loop: the crystal swells and fades over four frames while the body sinks one
    // pixel for the last two. The aim keeps its default of 0.9, pointing down and to the right.
    std::vector<AvatarPose> idle(4);
    const double pulse[4] = {0.0, 0.12, 0.25, 0.12};
    for (int i = 0; i < 4; ++i) {
        idle[i].bob = (i == 2 || i == 3) ? 1 : 0;
        idle[i].glow = pulse[i];
    }
    add(*frames, "DEFAULT", 6.0, true, idle, false);

    // Raises the rifle from nearly level to nearly upright (-1.45, with straight up at about
    // -1.57) while the glow and the sparkles build up.
    std::vector<AvatarPose> up(4);
    const double up_aim[4] = {0.2, -0.7, -1.2, -1.45};
    const double up_glow[4] = {0.3, 0.6, 0.85, 1.0};
    for (int i = 0; i < 4; ++i) {
        up[i].aim = up_aim[i];
        up[i].glow = up_glow[i];
        up[i].sparkles = i;
    }
    add(*frames, "powerUp", 16.0, false, up, false);
    // Starts with the aim, glow and sparkles on which powerUp ends, and finishes at aim 0.9
    // without glow, the same pose as the first frame of DEFAULT. Changing one of these ends makes
    // the figure jump between animations.
    std::vector<AvatarPose> down(4);
    const double down_aim[4] = {-1.45, -0.8, 0.2, 0.9};
    const double down_glow[4] = {1.0, 0.6, 0.3, 0.0};
    for (int i = 0; i < 4; ++i) {
        down[i].aim = down_aim[i];
        down[i].glow = down_glow[i];
        down[i].sparkles = 3 - i;
    }
    add(*frames, "powerUpBackwards", 12.0, false, down, false);

    // The hit whitens the figure, throws it back, brings it to its knees in two steps and lays it
    // down; the eyes go out on the last frame.
    std::vector<AvatarPose> death(7);
    death[0].aim = 0.0;
    death[0].white = 0.85;
    death[1].aim = -1.0;
    death[1].lean = -2;
    death[1].white = 0.3;
    death[2].aim = 1.1;
    death[2].crouch = 0.6;
    death[3].aim = 1.4;
    death[3].crouch = 1.0;
    death[4].lying = true;
    death[5].lying = true;
    death[6].lying = true;
    death[6].dim = true;
    death[4].white = 0.0;
    add(*frames, "DEATH", 10.0, false, death, false);

    // Picks up from the last pose of DEATH, lying with the eyes out, and adds the light column.
    // The avatar then kneels, rises and ends in the default stance with a little glow left.
    std::vector<AvatarPose> respawn(6);
    respawn[0].lying = true;
    respawn[0].dim = true;
    respawn[0].pillar = 0.6;
    respawn[1].lying = true;
    respawn[1].pillar = 1.0;
    respawn[2].crouch = 1.0;
    respawn[2].aim = 1.3;
    respawn[2].pillar = 1.0;
    respawn[3].crouch = 0.4;
    respawn[3].aim = 1.0;
    respawn[3].pillar = 0.6;
    respawn[3].sparkles = 3;
    respawn[4].glow = 0.5;
    respawn[4].sparkles = 6;
    respawn[5].glow = 0.15;
    respawn[5].sparkles = 2;
    add(*frames, "RESPAWN", 12.0, false, respawn, false);
    return frames;
}

}  // namespace

std::shared_ptr<const engine::SpriteFrames> avatar_frames() {
    // Made once: the splash screen, the menu's avatar and the player's template share it (the
    // frames are never changed; a static's first use is safe across threads).
    static const std::shared_ptr<const engine::SpriteFrames> frames = paint_avatar_frames();
    return frames;
}

// Unlike avatar_frames(), this draws a new set of frames at every call, so a caller that needs
// them often should keep the result.
std::shared_ptr<const engine::SpriteFrames> slime_frames() {
    auto frames = std::make_shared<engine::SpriteFrames>();
    frames->add_animation(ENEMY_WALK, 10.0, true);
    struct Hop {
        double sx, sy;
        int lift, blink;
    };
    // Squashed on the ground, stretched at take-off, highest in the fifth frame, where it also
    // blinks. Width times height stays close to 1 (0.86 * 1.16 is about 1.0), so the slime seems
    // to keep its volume.
    static constexpr Hop HOPS[6] = {{1.18, 0.82, 0, 0}, {1.0, 1.0, 0, 0},   {0.86, 1.16, 2, 0},
                                    {0.92, 1.1, 6, 0},  {0.96, 1.04, 7, 1}, {1.02, 0.98, 3, 0}};
    for (const Hop& h : HOPS) frames->add_frame(ENEMY_WALK, tex(draw_slime(h.sx, h.sy, h.lift, h.blink)));
    return frames;
}

// Six frames make one full walk cycle of draw_mage(). Like the slime's, they are drawn anew at
// every call.
std::shared_ptr<const engine::SpriteFrames> mage_frames() {
    auto frames = std::make_shared<engine::SpriteFrames>();
    frames->add_animation(ENEMY_WALK, 8.0, true);
    for (int i = 0; i < 6; ++i) frames->add_frame(ENEMY_WALK, tex(draw_mage(i)));
    return frames;
}

std::shared_ptr<const engine::Texture> bullet_texture() {
    PixelCanvas c(24, 10);
    // Trail tapering behind the head.
    for (int x = 1; x < 18; ++x) {
        const double t = x / 18.0;
        // The cast gives two thicknesses: one row up to x = 8, and three rows from x = 9, where t
        // reaches 0.5. The alpha climbs from about 0.33 at the tail to 0.87 near the head.
        c.fill_rect(x, 5 - static_cast<int>(t * 2.0), 1, 1 + 2 * static_cast<int>(t * 2.0),
                    {CRYSTAL.r, CRYSTAL.g, CRYSTAL.b, 0.3 + 0.6 * t});
    }
    // Strokes of shrinking width share one centre line and stack up to a bright core. The head
    // lies at the right end, so an unrotated bullet points right.
    c.stroke(8, 5, 21, 5, 2.6, CRYSTAL_DARK);
    c.stroke(9, 5, 21, 5, 1.8, CRYSTAL);
    c.stroke(11, 5, 21, 5, 0.9, CRYSTAL_HI);
    c.fill_rect(16, 4, 5, 2, WHITE);
    c.outline(hex(0x0C2A4A));
    return tex(c);
}

std::shared_ptr<const engine::Texture> shockwave_texture() {
    PixelCanvas c(RING_TEXTURE_SIDE, RING_TEXTURE_SIDE);
    const double mid = RING_TEXTURE_SIDE / 2.0;
    for (int y = 0; y < RING_TEXTURE_SIDE; ++y)
        for (int x = 0; x < RING_TEXTURE_SIDE; ++x) {
            // Signed distance from the ring's line, measured at pixel centres: negative inside,
            // positive outside. The tests below run from the narrowest band outward, so a later
            // one gets what the earlier ones left. At -5 a pixel is CRYSTAL, at -8 the dark tone,
            // and at +6 it stays clear.
            const double d = std::hypot(x + 0.5 - mid, y + 0.5 - mid) - RING_RADIUS_TEXELS;
            if (std::abs(d) < 1.5)
                c.set(x, y, WHITE);
            else if (std::abs(d) < 3.5)
                c.set(x, y, CRYSTAL_HI);
            else if (d > -6.5 && d < 5.5)
                c.set(x, y, CRYSTAL);
            else if (d > -10.5 && d < 0.0)
                c.set(x, y, {CRYSTAL_DARK.r, CRYSTAL_DARK.g, CRYSTAL_DARK.b, 0.8});
            else if (d > -26.0 && d < 0.0) {
                // Inner wake fades out in dithered steps.
                const double level = 1.0 + (d + 10.5) / 15.5;
                // The share of painted pixels falls from 60 percent at 10.5 texels inside the line
                // to none at 26, while their alpha stays the same.
                if (PixelCanvas::dither_on(x, y, level * 0.6)) c.set(x, y, {CRYSTAL.r, CRYSTAL.g, CRYSTAL.b, 0.45});
            }
        }
    return tex(c);
}

std::shared_ptr<const engine::Texture> spark_texture() {
    PixelCanvas c(8, 8);
    const Palette pal{{'w', WHITE}, {'y', hex(0xFFF2B0)}, {'o', hex(0xFFD060, 0.8)}};
    // The star takes up 7 by 7 pixels so that it has a single centre pixel, at (3, 3). The last
    // row and column are blank.
    c.draw_grid(0, 0, {"...o....", "...y....", "..oyo...", "oyywyyo.", "..oyo...", "...y....", "...o....", "........"},
                pal);
    return tex(c);
}

std::shared_ptr<const engine::Texture> soft_dot_texture() {
    PixelCanvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The centre lies between the four middle pixels, which makes the dot symmetrical on
            // an even side. The colour is pure white throughout and just the alpha steps down; the
            // corners, about 4.95 away, stay clear.
            const double d = std::hypot(x - 3.5, y - 3.5);
            const double a = d < 1.6 ? 1.0 : d < 2.6 ? 0.7 : d < 3.4 ? 0.35 : d < 4.1 ? 0.12 : 0.0;
            if (a > 0.0) c.set(x, y, {1.0, 1.0, 1.0, a});
        }
    return tex(c);
}

std::shared_ptr<const engine::Texture> speed_up_texture() {
    constexpr int W = 112, H = 32;
    PixelCanvas c(W, H);
    // Slanted badge: rows shift right toward the top for a sense of speed.
    for (int y = 3; y <= 28; ++y) {
        // Integer division moves the rows one pixel right for every four rows going up: none at
        // row 28, 6 at row 3.
        const int shift = (28 - y) / 4;
        const double t = (y - 3) / 25.0;
        const Color body = t < 0.2    ? hex(0xFFB23C)
                           : t < 0.55 ? hex(0xF26A2E)
                           : t < 0.85 ? hex(0xD2402E)
                                      : hex(0xA02838);
        c.fill_rect(4 + shift, y, W - 12, 1, body);
    }
    // The 6 is the shift of row 4, (28 - 4) / 4, so the highlight sits inside the slanted edge. It
    // must change along with the slant.
    c.fill_rect(7 + 6, 4, W - 20, 1, hex(0xFFE08A));
    // Speed streaks on the left.
    c.fill_rect(0, 9, 5, 2, hex(0xFFB23C));
    c.fill_rect(1, 16, 4, 2, hex(0xF26A2E));
    c.fill_rect(0, 23, 3, 2, hex(0xD2402E));
    const int tw = text_width("SPEED UP", 2, 1);
    // With a text 87 pixels wide this gives 12 + 2 = 14. The extra 2 follows the slant, which
    // moves the middle of the badge to the right of where an upright one would have it.
    const int tx = (W - tw) / 2 + 2, ty = 9;
    // The shadow copy comes first, two pixels right and down, so that the bright letters cover it.
    // Equal top and bottom colours keep it flat.
    draw_text(c, "SPEED UP", tx + 2, ty + 2, 2, 1, hex(0x5A1020), hex(0x5A1020));
    draw_text(c, "SPEED UP", tx, ty, 2, 1, hex(0xFFFFFF), hex(0xFFD04A));
    c.outline(hex(0x2A0A14));
    return tex(c);
}

namespace {

std::array<std::shared_ptr<const engine::Texture>, LIGHTS_PANEL_COUNT> paint_lights_panels() {
    struct Panel {
        int x, y, w, h;
    };
    // Two columns of three panels, in screen pixels. Rows meet at y 241 and 416 without overlap,
    // since overlapping panels would darken twice. The strip from x 470 to 683 has no panel and
    // stays unshaded.
    static constexpr Panel PANELS[LIGHTS_PANEL_COUNT] = {{0, 0, 470, 241},     {0, 241, 470, 175},
                                                         {0, 416, 470, 231},   {683, 0, 470, 241},
                                                         {683, 241, 470, 175}, {683, 416, 470, 231}};
    // The middle of the area the panels span, 1153 by 647, so the shading is symmetrical.
    constexpr double CX = 576.5, CY = 323.5;
    const Color shade = hex(0x06040E);
    std::array<std::shared_ptr<const engine::Texture>, LIGHTS_PANEL_COUNT> out;
    for (int i = 0; i < LIGHTS_PANEL_COUNT; ++i) {
        const Panel& p = PANELS[i];
        // The lambda holds its own copies of the panel and the colour, because it runs after this
        // function has returned.
        out[static_cast<std::size_t>(i)] = PixelCanvas::painted_when_uploaded(p.w, p.h, [p, shade] {
            PixelCanvas c(p.w, p.h);
            // Screen-space vignette sampled in 3-pixel blocks, quantised to five steps and dithered
            // between them: panels line up seamlessly because they share one screen formula.
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    // Blocks are counted from the screen's origin and not from the panel's. Rows
                    // 240 and 241 belong to different panels but both fall into block 80, so a
                    // block cut by a seam has one shade on both sides.
                    const int bx = (p.x + x) / 3, by = (p.y + y) / 3;
                    const double nx = (bx * 3 + 1.5 - CX) / 576.0, ny = (by * 3 + 1.5 - CY) / 324.0;
                    const double d = std::sqrt(nx * nx * 0.8 + ny * ny * 0.7);
                    // Clear up to a distance of 0.35 from the middle, full strength from 1.1 on.
                    const double v = std::clamp((d - 0.35) / 0.75, 0.0, 1.0);
                    const double stepped = std::floor(v * 5.0) / 5.0;
                    // The fraction between two steps becomes the dither density: v = 0.5 gives 2.5
                    // steps, so half of the blocks take 0.4 and half 0.6. At v = 1 the fraction is
                    // 0, and the min keeps the alpha within range.
                    const double frac = v * 5.0 - std::floor(v * 5.0);
                    const double a = PixelCanvas::dither_on(bx, by, frac) ? std::min(1.0, stepped + 0.2) : stepped;
                    if (a > 0.0) c.set(x, y, {shade.r, shade.g, shade.b, a * 0.9});
                }
            return c;
        });
    }
    return out;
}

}  // namespace

// The array is returned by value, but its pointers lead to the same six textures at each call.
std::array<std::shared_ptr<const engine::Texture>, LIGHTS_PANEL_COUNT> lights_panel_textures() {
    // Made once per process, when the lights overlay is first drawn; painted at each upload.
    static const auto panels = paint_lights_panels();
    return panels;
}

std::shared_ptr<const engine::Texture> splash_logo_texture() {
    constexpr int W = 200, H = 120;
    PixelCanvas art(W, H);
    // Emblem: a shield with the six lanes converging on a crystal.
    const int sx = W / 2, top = 6, bottom = 66;
    for (int y = top; y <= bottom; ++y) {
        const double t = static_cast<double>(y - top) / (bottom - top);
        // Straight sides for the upper half, then a quarter ellipse that closes to a point: at t =
        // 0.75 the half width is 22 * sqrt(0.75), about 19. The max keeps rounding from handing
        // sqrt a negative number at the tip.
        const double hw = t < 0.5 ? 22.0 : 22.0 * std::sqrt(std::max(0.0, 1.0 - std::pow((t - 0.5) / 0.5, 2.0)));
        for (int x = static_cast<int>(sx - hw); x <= static_cast<int>(sx + hw); ++x) {
            // Distance to the side along the row. It picks the material: two pixels of gold, one
            // dark pixel, then the shaded field.
            const double edge = hw - std::abs(x - sx);
            Color col;
            if (edge < 2.0 || y < top + 2)
                col = (x < sx) ? GOLD : GOLD_DARK;
            else if (edge < 3.0 || y < top + 3)
                col = hex(0x5A3A14);
            else
                col = tone4(0.4 - (x - sx + 22.0) / 44.0 - t * 0.5, x, y, CLOAK_DARK, CLOAK_MID, CLOAK_LIGHT, CLOAK_HI);
            art.set(x, y, col);
        }
    }
    art.fill_rect(sx - 20, top + 2, 19, 1, GOLD_HI);
    // Lane chevrons: three on each side pointing at the centre.
    const int cy = 32;
    for (int k = -1; k <= 1; ++k) {
        const int y = cy + k * 10;
        art.stroke(sx - 15, y - 3, sx - 11, y, 0.9, GOLD_HI);
        art.stroke(sx - 11, y, sx - 15, y + 3, 0.9, GOLD_HI);
        art.stroke(sx + 15, y - 3, sx + 11, y, 0.9, GOLD_HI);
        art.stroke(sx + 11, y, sx + 15, y + 3, 0.9, GOLD_HI);
    }
    // Crystal.
    for (int y = -9; y <= 9; ++y) {
        // Multiplying before dividing keeps the taper in whole numbers: row 0 gives 6, row 4 gives
        // 6 - 24 / 9 = 4, row 9 gives 0. Dividing first would give a plain block with pointed
        // ends.
        const int hw = 6 - std::abs(y) * 6 / 9;
        for (int x = -hw; x <= hw; ++x)
            art.set(sx + x, cy + y, x < 0 ? (y < 0 ? CRYSTAL_HI : CRYSTAL) : (y < 0 ? CRYSTAL : CRYSTAL_DARK));
    }
    art.set(sx - 2, cy - 4, WHITE);
    art.set(sx - 1, cy - 5, WHITE);
    // Title.
    const int tw = text_width("LANEKEEPER", 3, 3);
    // The title is 177 pixels wide, so it starts at (200 - 177) / 2 = 11. A longer name or a
    // larger scale soon outgrows the canvas.
    const int tx = (W - tw) / 2, ty = 78;
    draw_text(art, "LANEKEEPER", tx, ty, 3, 3, GOLD_HI, hex(0xD07A1E));
    // A sparkle on the crystal and over the title.
    draw_sparkle(art, sx - 4, cy - 8, 3, WHITE);
    // Outlined once emblem, title and sparkle are in place, and before the halo exists, which lies
    // on the second canvas and gets no edge.
    art.outline(OUTLINE, true);

    PixelCanvas out(W, H);
    // Drop shadow and a soft halo behind the emblem.
    draw_glow(out, sx, cy, 40, CRYSTAL, 0.5);
    // The darkened copy goes down first, moved 2 right and 3 down, so the logo itself hides most
    // of it.
    out.blit_tinted(art, 2, 3, hex(0x000000, 0.5));
    out.blit(art, 0, 0);
    return tex(out);
}

// Several entries repeat tones from the top, such as CLOAK_MID for the normal button, GOLD for the
// focus and CRYSTAL for the accent. They are written out as numbers, so changing a tone there does
// not change the menu.
MenuPalette menu_palette() {
    MenuPalette p;
    p.backdrop = hex(0x06040E, 0.6);
    p.panel = hex(0x1A1530, 0.92);
    p.panel_border = hex(0x9C6A22);
    p.panel_shadow = hex(0x000000, 0.45);
    p.button_normal = hex(0x2F4A8C);
    p.button_hover = hex(0x4A78C0);
    p.button_pressed = hex(0x1E2A55);
    p.button_focus = hex(0xE8B847);
    p.button_border = hex(0x140C1C);
    p.text = hex(0xF4EEDC);
    p.text_muted = hex(0x9A93B0);
    p.text_on_button = hex(0xFFFFFF);
    p.accent = hex(0x3FD0F0);
    p.record = hex(0xFFD65C);
    p.danger = hex(0xE0413A);
    return p;
}

}  // namespace game
