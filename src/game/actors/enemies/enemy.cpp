#include "game/actors/enemies/enemy.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/score_manager.hpp"
#include "game/ui/score_popup.hpp"

namespace game {

namespace {

// The training fade's linear mappings: speed [350, 2000] -> [1.2, 0.4], rate [1, 10] -> [1.5, 0.5].
constexpr double SPEED_FROM = 350.0, SPEED_TO = 2000.0, SPEED_FACTOR_FROM = 1.2, SPEED_FACTOR_TO = 0.4;
constexpr double RATE_FROM = 1.0, RATE_TO = 10.0, RATE_FACTOR_FROM = 1.5, RATE_FACTOR_TO = 0.5;

double remap(double value, double from_lo, double from_hi, double to_lo, double to_hi) {
    return to_lo + (value - from_lo) * (to_hi - to_lo) / (from_hi - from_lo);
}

}  // namespace

Enemy::Enemy(Services& services, EnemyKind kind, engine::TemplatePtr score_popup)
    : engine::Area2D(kind == EnemyKind::Slime ? "Slime" : "Mage"),
      services_(services),
      kind_(kind),
      score_popup_(std::move(score_popup)) {
    add_to_group(TARGETS_GROUP);
    add_to_group(ENEMIES_GROUP);
    set_collision_layer(1u | ENEMY_LAYER_BIT);
    // Enemies are what others detect; they watch nothing themselves.
    set_collision_mask(0);
    set_monitoring(false);

    auto* burst = emplace_child<engine::Particles2D>(std::string(BURST_NAME));
    burst->set_one_shot(true);
    burst->set_explosiveness(1.0);
    burst->set_emitting(false);
    burst->finished.connect(this, &Enemy::_on_burst_finished);
    burst_ = burst;

    sprite_ = emplace_child<engine::AnimatedSprite2D>(std::string(SPRITE_NAME));
}

double Enemy::training_fade_time(double speed, double rate) {
    const double speed_factor = remap(speed, SPEED_FROM, SPEED_TO, SPEED_FACTOR_FROM, SPEED_FACTOR_TO);
    const double rate_factor = remap(rate, RATE_FROM, RATE_TO, RATE_FACTOR_FROM, RATE_FACTOR_TO);
    const double fade = BASE_FADE * speed_factor * rate_factor;
    // A NaN from absurd settings must not reach the animation.
    if (std::isnan(fade)) return MAX_FADE;
    return std::clamp(fade, MIN_FADE, MAX_FADE);
}

double Enemy::calculate_fade_time(const Services& services) {
    const Global* global = services.global.get();
    if (!global || global->mode == RunMode::Timer) {
        const double interval = global ? global->spawnSpeed : SURVIVAL_BASE_INTERVAL;
        // A broken interval would freeze or skip the fade; the enemy then appears at once.
        return std::isfinite(interval) && interval > 0.0 ? interval : 0.0;
    }
    double speed = ConfigFileManager::DEFAULT_SPEED;
    double rate = ConfigFileManager::DEFAULT_SPAWN_RATE;
    if (services.config) {
        const EnemySettings& settings = services.config->load_enemy_settings();
        speed = settings.get("speed").as_real(speed);
        rate = settings.get("spawnrate").as_real(rate);
    }
    return training_fade_time(speed, rate);
}

std::optional<engine::Vec2> Enemy::walking_target() const {
    if (!targetPosition || *targetPosition == engine::Vec2{}) return std::nullopt;
    return targetPosition;
}

void Enemy::ready() {
    fadeTime = calculate_fade_time(services_);
    if (auto* body = sprite()) {
        body->set_opacity(0.0);
        // Bound to the enemy, so the fade stops with it when the game pauses.
        create_tween(*this)->tween_property(engine::props::opacity(body), 1.0, fadeTime);
    }
    if (const auto target = walking_target()) direction = position().direction_to(*target);
}

void Enemy::physics_process(double delta) {
    const auto target = walking_target();
    if (!target || !(speed > 0.0) || !(delta > 0.0)) return;
    set_position(position().move_toward(*target, speed * delta));
}

void Enemy::die(double shot_direction) {
    if (dying_) return;
    dying_ = true;

    speed = 0.0;
    remove_from_group(TARGETS_GROUP);
    remove_from_group(ENEMIES_GROUP);

    if (auto* particles = burst()) {
        const double tilt = std::isfinite(shot_direction) ? shot_direction : 0.0;
        particles->set_direction({particles->direction().x, -tilt});
        particles->set_emitting(true);
    }
    if (auto* body = sprite()) body->hide();

    std::unique_ptr<engine::Node> popup = score_popup_ ? score_popup_->instantiate() : nullptr;

    // The kill is the score manager's to count; the pop-up shows what it gave.
    ScoreManager* score = services_.score.get();
    if (!score) return;
    const KillScore kill = score->apply_kill();
    if (auto* label = dynamic_cast<ScorePopup*>(popup.get())) {
        label->set_scale({POPUP_SCALE, POPUP_SCALE});
        label->textToUse = ScorePopup::make_text(kill.color, kill.points);
    }
    add_score_popup(std::move(popup));
}

void Enemy::add_score_popup(std::unique_ptr<engine::Node> popup_node) {
    auto* popup = dynamic_cast<engine::Node2D*>(popup_node.get());
    if (!popup) return;
    popup->set_position(position() + engine::Vec2{POPUP_OFFSET_X, 0.0});
    engine::Node* container = parent();
    engine::Node* field = container ? container->parent() : nullptr;
    engine::Node* bullets = field ? field->find_child(BULLETS_CONTAINER) : nullptr;
    // Outside a play field there is nowhere to show it; the points are already scored.
    if (bullets) bullets->add_child(std::move(popup_node));
}

bool Enemy::turn_back() {
    if (turned_back_ || speed == RETREAT_SPEED) return false;
    turned_back_ = true;
    speed = RETREAT_SPEED;
    const engine::Vec2 s = scale();
    set_scale({-s.x, s.y});
    targetPosition = initialPosition;
    return true;
}

void Enemy::_on_burst_finished() { queue_free(); }

}  // namespace game
