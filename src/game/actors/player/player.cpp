/*
 * Runs the avatar through shots, charging, the power-up and death. manage_particles() starts a
 * tween that shrinks the spark ring, and its end sets canPowerUp. shoot_power_up() drops that
 * charge and starts a second tween, which leads through power_up_burst() to power_up_done(), while
 * a timer set by the burst calls power_up_fall(). In a run, the fall puts the ring back and the
 * end of the release starts the next charge, so the fall has to come first. Contact with an enemy
 * leads to die(), which ends the run.
 */
#include "game/actors/player/player.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/tween_runner.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/enemies/enemy_templates.hpp"
#include "game/art/actor_art.hpp"
#include "game/common/collision_layers.hpp"
#include "game/common/shootable.hpp"
#include "game/global/global.hpp"
#include "game/sound/catalogue.hpp"

namespace game {

namespace {

constexpr const char* SFX_BUS = "SFX";

// The owner node keeps the new child; the returned pointer is only borrowed, and the constructor
// stores it in a Handle.
engine::AudioPlayer* add_sound(engine::Node& owner, std::string name,
                               std::shared_ptr<const engine::AudioStream> stream) {
    auto* player = owner.emplace_child<engine::AudioPlayer>(std::move(name));
    player->set_stream(std::move(stream));
    player->set_bus(SFX_BUS);
    return player;
}

}  // namespace

Player::Player(Services& services, Global& global, PlayerAssets assets)
    : Area2D("Player"),
      bulletScene(std::move(assets.bullet)),
      powerUpScene(std::move(assets.shockwave)),
      scorePopupScene(std::move(assets.score_popup)),
      services_(services),
      global_(global) {
    add_to_group("player");
    set_collision_layer(PLAYER_LAYER);
    set_collision_mask(ENEMY_LAYER);
    add_shape(engine::CircleShape{BODY_RADIUS, {}});

    auto* body = emplace_child<engine::AnimatedSprite2D>("FullBody");
    // The assets default to empty, so an avatar can also be built without art.
    if (assets.frames) body->set_sprite_frames(assets.frames);
    body->set_scale({ACTOR_SCALE, ACTOR_SCALE});
    body->set_position({0.0, BODY_REST_Y});
    body->set_autoplay("DEFAULT");
    full_body_ = body;

    // Charging: sparks gathering inside a circle that shrinks toward the body.
    auto* start = emplace_child<engine::Particles2D>("Start");
    // Silent until restart_particles() switches it on.
    start->set_emitting(false);
    start->set_emission_shape(engine::EmissionShape::Ring);
    start->set_emission_ring_radius(RING_START);
    // With no inner radius the ring is a full disc, so sparks appear anywhere within the radius
    // that the charge tween shrinks.
    start->set_emission_ring_inner_radius(0.0);
    start->set_amount(40);
    start->set_lifetime(0.6);
    start->set_gravity({0.0, 0.0});
    start->set_spread(180.0);
    start->set_initial_velocity_min(20.0);
    start->set_initial_velocity_max(60.0);
    start->set_local_coords(true);
    start->set_scale_min(2.0);
    start->set_scale_max(3.0);
    start->set_color_ramp({0.6, 0.85, 1.0, 1.0}, {0.3, 0.5, 1.0, 0.0});
    start->set_texture(assets.dot);
    start_ = start;

    // Charged: a steady gold fizz around the body.
    auto* ready_fx = emplace_child<engine::Particles2D>("Ready");
    ready_fx->set_emitting(false);
    ready_fx->set_emission_shape(engine::EmissionShape::SphereSurface);
    ready_fx->set_emission_sphere_radius(90.0);
    ready_fx->set_amount(24);
    ready_fx->set_lifetime(0.8);
    ready_fx->set_direction({0.0, -1.0});
    ready_fx->set_spread(30.0);
    ready_fx->set_initial_velocity_min(40.0);
    ready_fx->set_initial_velocity_max(90.0);
    ready_fx->set_gravity({0.0, 0.0});
    ready_fx->set_local_coords(true);
    ready_fx->set_scale_min(2.0);
    ready_fx->set_scale_max(3.5);
    ready_fx->set_color_ramp({1.0, 0.9, 0.45, 1.0}, {1.0, 0.65, 0.2, 0.0});
    ready_fx->set_texture(assets.spark);
    ready_ = ready_fx;

    // The avatar is still under construction here. That works because the meter's constructor only
    // stores the reference; it must not call the owner yet.
    meter_ = emplace_child<ChargeMeter>(*this, services_);
    own_camera_ = emplace_child<PlayerCamera>(services_, global_);

    shot_ = add_sound(*this, "Shot", std::move(assets.shot));
    power_up_ = add_sound(*this, "PowerUp", std::move(assets.power_up));
    death_sound_ = add_sound(*this, "Death", std::move(assets.death));
    error_ = add_sound(*this, "Error", std::move(assets.error));

    area_entered.connect(this, &Player::_on_area_entered);
}

Player::~Player() = default;

void Player::ready() {
    if (start_) start_->set_emitting(false);
    // A PlayerCamera found in the group comes before the avatar's own. The cast gives null both
    // for no node and for a node of another type, and then the own camera is used.
    engine::Node* tagged = tree()->get_first_node_in_group("camera");
    auto* found = dynamic_cast<PlayerCamera*>(tagged);
    camera = found ? found : own_camera_.get();
    fullBodySprite = full_body_;
}

// --- shots

std::string_view shot_animation(engine::Vec2 direction) {
    const bool left = direction.x < 0.0;
    // Up is negative y: (-0.8, -0.6) gives TOP_LEFT. The limits themselves belong to the middle,
    // so a y of exactly -0.3 is still a MID pose.
    if (direction.y < -0.3) return left ? "TOP_LEFT" : "TOP_RIGHT";
    if (direction.y > 0.3) return left ? "BOT_LEFT" : "BOT_RIGHT";
    return left ? "MID_LEFT" : "MID_RIGHT";
}

void Player::shoot() {
    if (shot_) {
        // Gives a pitch between 0.8 and 1.4, so that repeated shots do not sound alike.
        shot_->set_pitch_scale(1.0 + random_range(SHOT_PITCH_LOW, SHOT_PITCH_HIGH));
        shot_->play();
    }
    // The sound above plays even for a dying avatar; the shake, the pose and the bullet do not
    // follow.
    if (dying()) return;
    if (camera) camera->trigger_shake();
    if (full_body_) full_body_->play(shot_animation(shootDirection));

    engine::Node* bullets = bullets_container();
    if (!bullets || !bulletScene) return;
    std::unique_ptr<engine::Node2D> bullet = bulletScene->instantiate_as<engine::Node2D>();
    // A bullet scene whose root is not Aimable fires nothing: the unique_ptr destroys the instance
    // on the return below.
    auto* aimed = dynamic_cast<Aimable*>(bullet.get());
    if (!aimed) return;
    // Aim, rotation and position are all set before add_child(), so the bullet enters the tree
    // ready to fly.
    aimed->aim(shootDirection);
    bullet->set_rotation(shootDirection.angle());
    // The avatar's position is relative to its parent, where the Bullets container is looked up
    // too. It is right for the bullet as long as that container is not itself moved, turned or
    // scaled.
    bullet->set_position(position());
    bullets->add_child(std::move(bullet));
}

void Player::play_error() {
    if (!error_) return;
    error_->set_pitch_scale(1.0 + random_range(-ERROR_PITCH_SPREAD, ERROR_PITCH_SPREAD));
    error_->play();
}

namespace {

const engine::Color HURT_TINT{1.0, 0.3, 0.3, 1.0};

engine::Property<engine::Color> body_tint(engine::CanvasItem* item) {
    return engine::make_property<engine::Color>(
        item, [](engine::CanvasItem& i) { return i.self_modulate(); },
        [](engine::CanvasItem& i, const engine::Color& c) { i.set_self_modulate(c); });
}

}  // namespace

void Player::show_hurt() {
    if (!full_body_) return;
    // Two tweens on one tint would pull against each other, so a second wrong press stops the
    // first and starts again from full red.
    if (hurt_tween_) hurt_tween_->kill();
    full_body_->set_self_modulate(HURT_TINT);
    hurt_tween_ = engine::create_tween(*this);
    // Easing in keeps the red strong at first: halfway, at 0.2 s, only a quarter of the way to
    // white is done, with green at 0.3 + 0.7 * 0.25 = 0.475.
    hurt_tween_->set_trans(engine::Trans::Quad).set_ease(engine::Ease::In);
    hurt_tween_->tween_property(body_tint(full_body_.get()), engine::Color{1.0, 1.0, 1.0, 1.0}, HURT_SECONDS);
}

// --- power-up

void Player::shoot_power_up() {
    if (dying()) return;
    // A second release while one is still running would take the zoomed-in view as the zoom to
    // return to and leave the camera there.
    if (power_up_tween_ && power_up_tween_->is_valid()) return;

    // The charge is killed and dropped, so it cannot arm the power-up during the release, and
    // charge_share() has nothing to report.
    if (particles_tween) {
        particles_tween->kill();
        particles_tween.reset();
    }
    if (ready_) ready_->set_emitting(false);
    if (start_) start_->set_emitting(false);
    // Lasts until power_up_done(); until then _on_area_entered() ignores enemies.
    immortal = true;
    canPowerUp = false;
    if (full_body_) {
        full_body_->show();
        full_body_->play("powerUp");
    }

    // The tween is created on the camera, which may belong to another node and outlive the avatar.
    // The callbacks therefore go through a Handle and do nothing once the avatar is gone.
    const engine::Handle<Player> self(this);
    PlayerCamera* cam = camera.get();
    power_up_tween_ = engine::create_tween(cam ? static_cast<engine::Node&>(*cam) : *this);
    if (cam) {
        const engine::Vec2 z0 = cam->zoom();
        power_up_tween_->tween_property(camera_zoom(cam), engine::Vec2{ZOOM_IN, ZOOM_IN}, RISE_SECONDS)
            .set_trans(engine::Trans::Sine)
            .set_ease(engine::Ease::Out);
        power_up_tween_->tween_callback([self] {
            if (Player* p = self.get()) p->power_up_burst();
        });
        // Runs alongside the burst callback, not after it: the burst comes at 0.25 s and the
        // release is done at 0.25 + 0.55 = 0.80 s.
        power_up_tween_->parallel()
            .tween_property(camera_zoom(cam), z0, ZOOM_BACK_SECONDS)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    } else {
        // Without a camera, plain waits take the place of the two zooms, so the burst and the end
        // come at the same times.
        power_up_tween_->tween_interval(RISE_SECONDS);
        power_up_tween_->tween_callback([self] {
            if (Player* p = self.get()) p->power_up_burst();
        });
        power_up_tween_->parallel().tween_interval(ZOOM_BACK_SECONDS);
    }
    // Both branches end here, with or without a camera.
    power_up_tween_->finished.connect(*this, [this] { power_up_done(); });

    if (full_body_) {
        // A tween of its own, as long as the zoom in, so the body reaches its height just as the
        // burst goes off.
        auto body = engine::create_tween(*this);
        body->tween_property(engine::props::position_y(full_body_.get()), BODY_UP_Y, RISE_SECONDS)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    }
}

void Player::power_up_burst() {
    // Without a container or a shockwave template there is no wave, but the shake, the sound and
    // the fall still follow.
    if (engine::Node* bullets = bullets_container(); bullets && powerUpScene) {
        if (std::unique_ptr<engine::Node2D> wave = powerUpScene->instantiate_as<engine::Node2D>()) {
            wave->set_position(position());
            bullets->add_child(std::move(wave));
        }
    }
    if (camera) camera->set_shake_values(20.0, 1.0);
    if (power_up_) power_up_->play();
    if (camera) {
        camera->trigger_shake();
        // Puts back smaller values after the strong shake, so that the next shots do not shake the
        // view as hard as the burst. die() does the same.
        camera->set_shake_values(8.0, 5.0);
    }
    // A wait of game time that keeps counting through a pause; the sequence goes on meanwhile.
    if (engine::SceneTree* t = tree()) {
        // Comes 0.45 s into the release, ahead of power_up_done() at 0.80 s. FALL_DELAY must stay
        // below ZOOM_BACK_SECONDS, or the ring would be reset after the new charge had started.
        auto wait = t->create_timer(FALL_DELAY);
        wait->timeout.connect(*this, [this] { power_up_fall(); });
    }
}

void Player::power_up_fall() {
    if (full_body_) {
        full_body_->play("powerUpBackwards");
        auto body = engine::create_tween(*this);
        body->tween_property(engine::props::position_y(full_body_.get()), BODY_REST_Y, FALL_SECONDS)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    }
    // Disarms the power-up and widens the ring again, but starts no charge; that waits for
    // power_up_done().
    if (!from_options()) restart_particles();
}

void Player::power_up_done() {
    power_up_tween_.reset();
    if (full_body_) full_body_->play("DEFAULT");
    // The new charge sets out from the ring that power_up_fall() has put back to RING_START.
    if (!from_options()) manage_particles();
    // Contact counts again from here, although the body is still coming down until about 1.0 s.
    immortal = false;
}

// --- charge

engine::Property<double> emission_ring_radius(engine::Particles2D* particles) {
    return engine::make_property<double>(
        particles, [](engine::Particles2D& p) { return p.emission_ring_radius(); },
        [](engine::Particles2D& p, const double& r) { p.set_emission_ring_radius(r); });
}

// No separate clock is kept: the share is read back from the radius the charge tween is driving,
// so whatever else sets that radius changes the reported charge.
std::optional<double> Player::charge_share() const {
    if (dying() || from_options()) return std::nullopt;
    // Asked before the tween, because a full charge must count as 1 even when its tween is over
    // and no longer valid.
    if (canPowerUp) return 1.0;
    if (!particles_tween || !particles_tween->is_valid() || !start_) return std::nullopt;
    // The radius shrinks from 1000 to 115: at 557.5 the share is 442.5 / 885 = 0.5.
    const double share = (RING_START - start_->emission_ring_radius()) / (RING_START - RING_CHARGED);
    // Full only once the charge has armed the power-up.
    return std::clamp(share, 0.0, 0.999);
}

// Resets the look and disarms the power-up, but neither starts a charge nor stops a running one;
// manage_particles() has to follow to do both.
void Player::restart_particles() {
    // A tint cut short (every animation can be stopped at once) must not outlast a run.
    if (full_body_) full_body_->set_self_modulate({1.0, 1.0, 1.0, 1.0});
    canPowerUp = false;
    if (start_) {
        start_->set_emitting(true);
        start_->set_emission_ring_radius(RING_START);
    }
    if (ready_) ready_->set_emitting(false);
}

void Player::manage_particles() {
    // Stops an earlier charge first, so that two never drive the ring at once or arm the power-up
    // early.
    if (particles_tween) particles_tween->kill();
    particles_tween = engine::create_tween(*this);
    if (start_) {
        particles_tween->tween_property(emission_ring_radius(start_.get()), RING_CHARGED, CHARGE_SECONDS);
    } else {
        // Without the emitter the power-up is still armed after the same time, but charge_share()
        // stays empty until then.
        particles_tween->tween_interval(CHARGE_SECONDS);
    }
    // A killed charge never finishes, so a stopped charge arms nothing.
    particles_tween->finished.connect(*this, [this] { _on_charge_finished(); });
}

void Player::_on_charge_finished() {
    // A charge that ends while the avatar is dying must not arm the power-up or light the gold
    // sparks.
    if (dying()) return;
    canPowerUp = true;
    if (start_) start_->set_emitting(false);
    if (ready_) ready_->set_emitting(true);
}

// Only stops the sparks. A charge still running goes on, and its end arms the power-up and turns
// the ready sparks on.
void Player::stop_emitting_particles() {
    if (ready_) ready_->set_emitting(false);
    if (start_) start_->set_emitting(false);
}

// --- death

void Player::_on_area_entered(engine::Area2D* area) {
    if (immortal || !area || !area->is_in_group(Enemy::ENEMIES_GROUP)) return;
    // A second enemy arriving while the avatar is already dead (the same step, or the end of the
    // run) must not end the run a second time.
    if (dying()) return;
    die();
}

// Has no check of its own for a death already under way; that check is in _on_area_entered(), so
// any other caller has to make sure this runs once per run.
void Player::die() {
    global_.run_phase().end_run();
    if (particles_tween) {
        // Stops a charge that is still filling. A power-up already armed keeps canPowerUp until
        // restart_particles() clears it, while charge_share() reports nothing as long as dying()
        // holds.
        particles_tween->kill();
        particles_tween.reset();
    }
    if (full_body_) full_body_->play("DEATH");
    if (camera) camera->set_shake_values(20.0, 20.0);
    if (death_sound_) death_sound_->play();
    if (camera) {
        camera->trigger_shake();
        camera->set_shake_values(8.0, 5.0);
    }
    // Null unless a play field has taken the avatar in, in which case its enemies are turned back.
    if (field_) field_->mirror_enemies();
    global_.frame_freeze(0.1, 1.0);
    // Sent last, so listeners find the run ended and the enemies already turned.
    death.emit();
}

// --- helpers

engine::Node* Player::bullets_container() const {
    // Null for an avatar without a parent as well as for a missing container; both callers check
    // for it.
    return parent() ? parent()->find_child("Bullets") : nullptr;
}

double Player::random_range(double from, double to) const {
    engine::SceneTree* t = tree();
    // Outside a tree there is no random source, so the middle of the range is used: a shot then
    // gets a pitch of 1 + 0.1.
    return t ? t->random().randf_range(from, to) : 0.5 * (from + to);
}

bool Player::dying() const {
    return global_.playerDying();
}

bool Player::from_options() const {
    return global_.playerFromOptions();
}

// --- template

engine::TemplatePtr load_player_template(Services& services) {
    PlayerAssets assets;
    assets.frames = avatar_frames();
    // A headless run never plays a sound: its effects are silent stand-ins of the same length. The
    // audio server exists from the game's start, so a loader thread only reads it here.
    const bool silent = services.tree.system<engine::AudioServer>().output() == engine::AudioOutput::Headless;
    auto effect = [silent](std::string_view name) { return sound::make_effect(name, silent); };
    assets.shot = effect("Shot");
    assets.power_up = effect("PowerUp");
    assets.death = effect("Death");
    assets.error = effect("Error");
    assets.spark = spark_texture();
    assets.dot = soft_dot_texture();
    assets.bullet = services.resources.load(Player::BULLET_SCENE);
    assets.shockwave = services.resources.load(Player::POWER_UP_SCENE);
    // Not null even if the registry holds no pop-up, since the function then makes its own
    // template.
    assets.score_popup = load_score_popup_template(services.resources);
    // The template outlives this call, so it keeps a pointer to the services, which must live at
    // least as long.
    Services* s = &services;
    return std::make_shared<const engine::Template>(std::string(Player::SCENE),
                                                    [s, assets]() -> std::unique_ptr<engine::Node> {
                                                        // Made only once the game state is there.
                                                        if (!s->global) return nullptr;
                                                        // The constructor takes its assets by value and
                                                        // moves from that copy, which leaves the captured
                                                        // set whole for the next avatar.
                                                        return std::make_unique<Player>(*s, *s->global, assets);
                                                    });
}

}  // namespace game
