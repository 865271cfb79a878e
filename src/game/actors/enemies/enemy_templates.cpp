/*
 * Builds slime and mage enemies around parts that all enemies of one template share.
 * register_enemy_templates gives the registry one loader per scene path; a loader that runs
 * fetches its frames, has the collision circle measured and packs the results into an EnemyParts.
 * The template it returns holds those parts, and each instantiation passes them to make_enemy,
 * which fits out a new Enemy. Loaders and templates reach the registry and the services through
 * plain pointers, so both objects must outlive them.
 */
#include "game/actors/enemies/enemy_templates.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/scene2d/shape.hpp"
#include "game/art/actor_art.hpp"
#include "game/ui/score_popup.hpp"

namespace game {

namespace {

// What differs between the two kinds, besides their frames.
struct EnemyLook {
    std::array<uint32_t, 3> burst_colors;
    int burst_amount;
    double burst_lifetime;
    double burst_speed_min;
    double burst_speed_max;
    double burst_gravity;
};

const EnemyLook SLIME_LOOK{SLIME_BURST_COLORS, 28, 0.55, 300.0, 650.0, 1100.0};  // heavy goo drops
const EnemyLook MAGE_LOOK{MAGE_BURST_COLORS, 36, 0.7, 250.0, 550.0, 350.0};      // light sparks that drift

// Tests for Slime alone, so a kind added later would get the mage's look until it has a case here.
const EnemyLook& look_of(EnemyKind kind) { return kind == EnemyKind::Slime ? SLIME_LOOK : MAGE_LOOK; }

engine::Color color_from_hex(uint32_t rgb, double alpha = 1.0) {
    // Takes red from the top byte of the 24 bits: 0xFF8000 becomes 1.0, 0.502, 0.0.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// The collision circle of a sprite drawn centred at `scale`: centred on the opaque part of the
// first frame, with the mean of its half-extents as radius.
engine::CircleShape body_circle(const engine::SpriteFrames* frames, double scale) {
    // Stands in when there are no frames, no texture or no opaque pixel, so the enemy still gets a
    // circle, centred on its origin.
    const engine::CircleShape fallback{AVATAR_FRAME * 0.3 * scale, {}};
    if (!frames || frames->animations().empty()) return fallback;
    const auto texture = frames->frame_texture(ENEMY_WALK, 0);
    if (!texture || texture->empty()) return fallback;
    // The minimums start past the last pixel and the maximums before the first, so the first
    // opaque pixel sets all four. A max_x still at -1 means that none was found.
    int min_x = texture->width, min_y = texture->height, max_x = -1, max_y = -1;
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x)
            if (texture->pixel(x, y).a > 0.5) {
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x);
                min_y = std::min(min_y, y);
                max_y = std::max(max_y, y);
            }
    if (max_x < 0) return fallback;
    // Both bounds are inclusive, hence the + 1: opaque columns 10 to 29 are 20 wide, so half_w is
    // 10.
    const double half_w = (max_x - min_x + 1) / 2.0, half_h = (max_y - min_y + 1) / 2.0;
    // Measured from the middle of the texture, because the sprite is drawn centred. In a texture
    // 64 wide, columns 10 to 29 have their middle at 20, which gives an x of -12.
    const engine::Vec2 centre{(min_x + max_x + 1) / 2.0 - texture->width / 2.0,
                              (min_y + max_y + 1) / 2.0 - texture->height / 2.0};
    // The offset is scaled along with the radius: make_enemy scales the sprite and not the enemy
    // that carries the shape, so the circle must arrive at its final size.
    return {(half_w + half_h) / 2.0 * scale, centre * scale};
}

void set_up_burst(engine::Particles2D& burst, const EnemyLook& look, std::shared_ptr<const engine::Texture> dot) {
    // Thrown back, away from the avatar the enemy faces; die() sets the vertical part.
    burst.set_direction({-1.0, 0.0});
    burst.set_spread(70.0);
    burst.set_amount(look.burst_amount);
    burst.set_lifetime(look.burst_lifetime);
    burst.set_initial_velocity_min(look.burst_speed_min);
    burst.set_initial_velocity_max(look.burst_speed_max);
    burst.set_gravity({0.0, look.burst_gravity});
    burst.set_damping(250.0);
    burst.set_emission_shape(engine::EmissionShape::Sphere);
    burst.set_emission_sphere_radius(40.0);
    burst.set_scale_min(PARTICLE_SCALE * 0.6);
    burst.set_scale_max(PARTICLE_SCALE * 1.2);
    burst.set_color(color_from_hex(look.burst_colors[1]));
    // The end colour has alpha 0, so the drops fade out over their lifetime instead of vanishing
    // at once.
    burst.set_color_ramp(color_from_hex(look.burst_colors[0]), color_from_hex(look.burst_colors[2], 0.0));
    burst.set_texture(std::move(dot));
    // In the enemy's own space, so the mirror of a right-side enemy mirrors its burst too.
    burst.set_local_coords(true);
}

}  // namespace

EnemyParts make_enemy_parts(std::shared_ptr<const engine::SpriteFrames> frames, engine::TemplatePtr score_popup) {
    EnemyParts parts;
    // The circle must be measured before the next line moves the frames out of the parameter.
    parts.body = body_circle(frames.get(), ACTOR_SCALE);
    parts.frames = std::move(frames);
    parts.burst_dot = soft_dot_texture();
    parts.score_popup = std::move(score_popup);
    return parts;
}

std::unique_ptr<Enemy> make_enemy(Services& services, EnemyKind kind, const EnemyParts& parts) {
    auto enemy = std::make_unique<Enemy>(services, kind, parts.score_popup);
    const EnemyLook& look = look_of(kind);
    if (auto* burst = enemy->burst()) set_up_burst(*burst, look, parts.burst_dot);
    enemy->add_shape(parts.body);
    if (auto* body = enemy->sprite()) {
        body->set_scale({ACTOR_SCALE, ACTOR_SCALE});
        body->set_sprite_frames(parts.frames);
        body->set_autoplay(ENEMY_WALK);
    }
    return enemy;
}

engine::TemplatePtr load_score_popup_template(const engine::ResourceRegistry& registry) {
    // A null result from the registry leads to the template below. That one is not registered, so
    // each call that gets this far makes a new one.
    if (engine::TemplatePtr registered = registry.load(SCORE_POPUP_SCENE)) return registered;
    return std::make_shared<const engine::Template>(std::string(SCORE_POPUP_SCENE),
                                                    [] { return std::make_unique<ScorePopup>(); });
}

void register_enemy_templates(engine::ResourceRegistry& registry, Services& services) {
    // The loaders run after this function has returned, so they hold copies of these pointers;
    // capturing the local variables by reference would leave them dangling.
    Services* s = &services;
    const engine::ResourceRegistry* r = &registry;
    const auto register_kind = [&](std::string_view path, EnemyKind kind,
                                   std::shared_ptr<const engine::SpriteFrames> (*frames_of)()) {
        // An owned copy of the path, which the loader and its template keep for as long as they
        // live.
        std::string name(path);
        registry.register_loader(name, [s, r, kind, frames_of, name](engine::LoadProgress&) {
            // The pop-up template is looked up when the enemy loads, not when it is registered, so
            // the pop-up may be registered after the enemies.
            EnemyParts parts = make_enemy_parts(frames_of(), load_score_popup_template(*r));
            return std::make_shared<const engine::Template>(
                name, [s, kind, parts = std::move(parts)] { return make_enemy(*s, kind, parts); });
        });
    };
    register_kind(SLIME_SCENE, EnemyKind::Slime, &slime_frames);
    register_kind(MAGE_SCENE, EnemyKind::Mage, &mage_frames);
}

}  // namespace game
