// Enemy: one walking opponent. It fades in where the spawner put it, walks straight at the point
// it was given, and when a bullet or the shockwave kills it, it scores itself with a pop-up,
// bursts into particles and frees itself once the burst is over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/anchor.hpp"
#include "engine/core/group_id.hpp"
#include "engine/resource/template.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/area2d.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "game/common/collision_layers.hpp"
#include "game/common/services.hpp"
#include "game/common/shootable.hpp"
#include "game/common/speed_follower.hpp"

namespace game {

// Index into the enemy kinds of scene_paths::ENEMIES.
enum class EnemyKind : uint8_t { Slime = 0, Mage = 1 };

class Enemy final : public engine::Area2D, public SpeedFollower, public Shootable {
public:
    static constexpr std::string_view TARGETS_TAG = "targets";
    static constexpr std::string_view ENEMIES_TAG = "enemies";
    // The same groups as ids, for what asks them every frame or at every overlap.
    static inline const engine::GroupId TARGETS_GROUP{TARGETS_TAG};
    static inline const engine::GroupId ENEMIES_GROUP{ENEMIES_TAG};
    static constexpr std::string_view BULLETS_CONTAINER = "Bullets";
    static constexpr std::string_view SPRITE_NAME = "AnimatedSprite2D";
    static constexpr std::string_view BURST_NAME = "Burst";
    // Enemies sit on the default layer and on a layer of their own, so a detector that must see
    // enemies only (the shockwave) can mask this bit alone.
    static constexpr uint32_t ENEMY_LAYER_BIT = ENEMY_LAYER;
    // The pace of the retreat at the end of a run; an enemy already at it has turned back.
    static constexpr double RETREAT_SPEED = 150.0;
    static constexpr double POPUP_SCALE = 5.0;
    static constexpr double POPUP_OFFSET_X = -100.0;

    // Training fade-in: the base fade scaled by the stored speed and rate, then limited.
    static constexpr double BASE_FADE = 0.2;
    static constexpr double MIN_FADE = 0.15;
    static constexpr double MAX_FADE = 1.0;

    // `score_popup` is the shared pop-up template; without one a kill scores without a pop-up.
    Enemy(Services& services, EnemyKind kind, engine::TemplatePtr score_popup);

    EnemyKind kind() const { return kind_; }

    // Fade-in time for an enemy entering now: the spawn interval in survival, the stored training
    // speed and rate otherwise.
    static double calculate_fade_time(const Services& services);
    // The training formula alone, for a speed and a rate taken as reals.
    static double training_fade_time(double speed, double rate);

    // Kills and scores the enemy. `shot_direction` tilts the burst up or down (-1 to 1).
    // An enemy dies once: later calls do nothing.
    void die(double shot_direction) override;
    engine::Vec2 walking_direction() const override { return direction; }
    bool is_dying() const { return dying_; }

    // The retreat at the end of a run: speed 150, turned about, walking back to its spawn point.
    // False (and nothing changes) for an enemy that has already turned back.
    bool turn_back();

    void set_speed(double new_speed) override { speed = new_speed; }

    engine::AnimatedSprite2D* sprite() const { return sprite_.get(); }
    engine::Particles2D* burst() const { return burst_.get(); }
    const engine::TemplatePtr& scorePopupScene() const { return score_popup_; }

    void ready() override;
    void physics_process(double delta) override;

    // Handler of the burst's finished event.
    void _on_burst_finished();

    // --- fields, set by the spawner before the enemy enters the field
    double speed = 0.0;
    std::optional<engine::Vec2> targetPosition;
    double fadeTime = 0.0;
    engine::Vec2 direction{};
    engine::Vec2 initialPosition{};
    std::string positionKey;

private:
    // A target of exactly the origin counts as none.
    std::optional<engine::Vec2> walking_target() const;
    // 100 pixels left of the enemy, in the play field's Bullets container.
    void add_score_popup(std::unique_ptr<engine::Node> popup_node);

    Services& services_;
    EnemyKind kind_;
    engine::TemplatePtr score_popup_;
    engine::Handle<engine::AnimatedSprite2D> sprite_;
    engine::Handle<engine::Particles2D> burst_;
    bool dying_ = false;
    bool turned_back_ = false;
};

}  // namespace game
