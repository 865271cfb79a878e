// Player: the avatar at the centre of the arena. It never moves; it plays the shooting pose of
// each shot's direction and fires bullets, charges and releases the power-up shockwave, makes
// the sounds of shots and misses, shakes its camera, and dies when an enemy reaches it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_stream.hpp"
#include "engine/base/math.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/signal.hpp"
#include "engine/render/texture.hpp"
#include "engine/resource/template.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/area2d.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "engine/scene2d/sprite_frames.hpp"
#include "game/actors/player/charge_meter.hpp"
#include "game/actors/player/player_camera.hpp"
#include "game/common/play_field_hooks.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"

namespace game {

// What the avatar's template loads once and every avatar shares.
struct PlayerAssets {
    std::shared_ptr<const engine::SpriteFrames> frames;
    std::shared_ptr<const engine::AudioStream> shot;
    std::shared_ptr<const engine::AudioStream> power_up;
    std::shared_ptr<const engine::AudioStream> death;
    std::shared_ptr<const engine::AudioStream> error;
    std::shared_ptr<const engine::Texture> spark;
    std::shared_ptr<const engine::Texture> dot;
    engine::TemplatePtr bullet;
    engine::TemplatePtr shockwave;
    engine::TemplatePtr score_popup;
};

class Player : public engine::Area2D {
public:
    static constexpr std::string_view SCENE = scene_paths::PLAYER;
    static constexpr std::string_view BULLET_SCENE = scene_paths::BULLET;
    static constexpr std::string_view POWER_UP_SCENE = scene_paths::SHOCKWAVE;
    static constexpr std::string_view SCORE_POPUP_SCENE = scene_paths::SCORE_POPUP;

    // --- power-up timeline, seconds after the press
    static constexpr double ZOOM_IN = 0.7;
    static constexpr double RISE_SECONDS = 0.25;     // zoom in and body up; then the burst
    static constexpr double ZOOM_BACK_SECONDS = 0.55;
    static constexpr double FALL_DELAY = 0.2;        // after the burst: the body comes down
    static constexpr double FALL_SECONDS = 0.55;
    static constexpr double BODY_UP_Y = -150.0;
    static constexpr double BODY_REST_Y = -10.0;
    // --- charge
    static constexpr double CHARGE_SECONDS = 30.0;
    static constexpr double RING_START = 1000.0;
    static constexpr double RING_CHARGED = 115.0;
    // --- sounds: pitch = 1 + a uniform draw from these ranges
    static constexpr double SHOT_PITCH_LOW = -0.2;
    static constexpr double SHOT_PITCH_HIGH = 0.4;
    static constexpr double ERROR_PITCH_SPREAD = 0.1;
    // An enemy this close to the centre has reached the avatar.
    static constexpr double BODY_RADIUS = 70.0;
    static constexpr double HURT_SECONDS = 0.4;

    Player(Services& services, Global& global, PlayerAssets assets = {});
    ~Player() override;

    // --- operations
    void shoot();
    void shoot_power_up();
    void restart_particles();
    void manage_particles();
    void stop_emitting_particles();
    void die();
    void play_error();
    // A wrong press cost points: the body takes a brief red tint (still, so also with reduced motion).
    void show_hurt();
    // How far the power-up has charged, 0 to 1 (1 once it can be released); empty while it is not
    // charging: between runs, during a release, after death.
    std::optional<double> charge_share() const;
    // Contact rule: an enemy entering the avatar's area kills it.
    void _on_area_entered(engine::Area2D* area);

    // --- fields
    engine::TemplatePtr bulletScene;
    engine::TemplatePtr powerUpScene;
    engine::TemplatePtr scorePopupScene;
    engine::Vec2 shootDirection{};
    bool immortal = false;
    bool canPowerUp = false;
    std::shared_ptr<engine::Tween> particles_tween;
    engine::Handle<PlayerCamera> camera;
    engine::Handle<engine::AnimatedSprite2D> fullBodySprite;

    engine::Signal<> death;

    // The play field that took this avatar in: its death turns the field's enemies back.
    void set_field(PlayFieldHooks* field) { field_ = field; }

    // --- children, by their template names
    engine::AnimatedSprite2D* full_body() const { return full_body_.get(); }
    engine::Particles2D* start_particles() const { return start_.get(); }
    engine::Particles2D* ready_particles() const { return ready_.get(); }
    engine::AudioPlayer* shot_sound() const { return shot_.get(); }
    engine::AudioPlayer* power_up_sound() const { return power_up_.get(); }
    engine::AudioPlayer* death_sound() const { return death_sound_.get(); }
    engine::AudioPlayer* error_sound() const { return error_.get(); }
    ChargeMeter* charge_meter() const { return meter_.get(); }

    void ready() override;

private:
    void power_up_burst();
    void power_up_fall();
    void power_up_done();
    void _on_charge_finished();
    // The parent's `Bullets` container, where shots and the shockwave go.
    engine::Node* bullets_container() const;
    double random_range(double from, double to) const;
    bool dying() const;
    bool from_options() const;

    Services& services_;
    Global& global_;
    PlayFieldHooks* field_ = nullptr;
    engine::Handle<engine::AnimatedSprite2D> full_body_;
    engine::Handle<engine::Particles2D> start_;
    engine::Handle<engine::Particles2D> ready_;
    engine::Handle<engine::AudioPlayer> shot_;
    engine::Handle<engine::AudioPlayer> power_up_;
    engine::Handle<engine::AudioPlayer> death_sound_;
    engine::Handle<engine::AudioPlayer> error_;
    engine::Handle<PlayerCamera> own_camera_;
    engine::Handle<ChargeMeter> meter_;
    std::shared_ptr<engine::Tween> power_up_tween_;
    std::shared_ptr<engine::Tween> hurt_tween_;
};

// The shooting pose for a shot along `direction`: left for x below 0, right otherwise (x of 0
// included); top for y below -0.3, bottom above 0.3, middle in between.
std::string_view shot_animation(engine::Vec2 direction);

// The ring radius of an emitter, for the charge animation.
engine::Property<double> emission_ring_radius(engine::Particles2D* particles);

// The template of Player::SCENE: art, sounds and the projectile templates loaded once.
engine::TemplatePtr load_player_template(Services& services);

}  // namespace game
