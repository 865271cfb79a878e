#include "game/levels/run_lifecycle.hpp"

#include <string>

#include "engine/anim/tween_runner.hpp"
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/score_and_combo.hpp"

namespace game {

namespace {

constexpr double COUNTDOWN_SECONDS = 3.0;
constexpr double ZOOM_OUT_SECONDS = 1.0;
constexpr double ZOOM_IN_SECONDS = 2.0;

std::string without_gold_prefix(std::string text) {
    if (text.starts_with(RunClock::GOLD_TAG)) text.erase(0, RunClock::GOLD_TAG.size());
    return text;
}

// The accuracy text as a number: "97.50%" gives 97.5; a text that is no number gives 0.
double accuracy_value(std::string text) {
    if (text.ends_with('%')) text.pop_back();
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        return used == text.size() ? v : 0.0;
    } catch (...) {
        return 0.0;
    }
}

void free_children(engine::Node* container) {
    if (!container) return;
    for (const auto& child : container->children()) child->queue_free();
}

}  // namespace

void RunLifecycle::start_run(std::string_view mode) {
    Global* global = world_.services().global.get();
    ScoreManager* score = world_.services().score.get();
    if (!global) return;
    if (score) score->reset_all();
    global->mode = std::string(mode);
    global->playerFromOptions = false;
    if (world_.timer()) world_.timer()->reset_timer();
    world_.spawner().set_all_patterns();

    // One of the two arenas at random, each with probability one half.
    Arena* chosen = world_.tree()->random().randf() < 0.5 ? world_.tilesetCastle() : world_.tilesetDark();
    Arena* other = chosen == world_.tilesetCastle() ? world_.tilesetDark() : world_.tilesetCastle();
    if (!chosen) std::swap(chosen, other);
    if (chosen) {
        chosen->show();
        world_.update_spawn_positions(*chosen);
    }
    if (other) other->hide();

    if (global->playerDying) {
        restart_run();
        return;
    }

    world_.shot_judge().reset_counts();
    global->enemySpeed = SURVIVAL_BASE_SPEED;
    // The avatar that the menu layer holds between runs.
    if (!world_.player()) {
        engine::Node* found = world_.menu() ? world_.menu()->find_child("Player") : nullptr;
        if (!found || !found->is_in_group("player")) found = world_.tree()->get_first_node_in_group("player");
        world_.set_player(dynamic_cast<engine::Node2D*>(found));
    }
    Player* who = world_.avatar();
    if (!who) {
        engine::print("World: no hay avatar; la partida no empieza");
        return;
    }
    who->restart_particles();
    who->manage_particles();
    if (engine::Particles2D* start = who->start_particles()) start->set_emitting(true);
    death_connection_.disconnect();
    death_connection_ = who->death.connect(world_, [this] { _on_player_death(); });
    take_avatar_into_field(*who);
    world_.lane_widgets().create_input();
    world_.lane_widgets().create_power_up_input();
}

void RunLifecycle::restart_run() {
    Global* global = world_.services().global.get();
    global->playerFromOptions = false;
    global->enemySpeed = SURVIVAL_BASE_SPEED;
    global->spawnSpeed = SURVIVAL_BASE_INTERVAL;
    world_.spawner().clear_current_pattern();
    world_.shot_judge().reset_counts();
    if (world_.services().score) world_.services().score->reset_all();
    engine::kill_all_tweens(*world_.tree());
    Player* who = world_.avatar();
    if (!who) return;
    if (engine::AnimatedSprite2D* body = who->full_body(); body && body->animation() == "DEATH") {
        who->set_opacity(1.0);
        body->play("RESPAWN");
    }
    death_connection_.disconnect();
    death_connection_ = who->death.connect(world_, [this] { _on_player_death(); });
    take_avatar_into_field(*who);
    global->playerDying = false;
    free_children(world_.enemies());
    if (world_.timer()) world_.timer()->reset_timer();
    world_.spawner().set_all_patterns();
    world_.lane_widgets().create_input();
    who->restart_particles();
    who->manage_particles();
    world_.lane_widgets().create_power_up_input();
    // Algorithm of the entry has started the same zoom from the same zoom: they coincide.
}

void RunLifecycle::take_avatar_into_field(engine::Node2D& who) {
    if (who.parent() == &world_) {
        // Still here (a restart during the zoom-in): the entry steps run as if it came in.
        _on_child_entered_tree(&who);
        return;
    }
    if (who.parent()) who.reparent(&world_, true);
}

void RunLifecycle::_on_child_entered_tree(engine::Node* child) {
    auto* who = dynamic_cast<engine::Node2D*>(child);
    if (!who || !who->is_in_group("player")) return;
    add_start_timer();
    camera_zoom_out(*who);
}

void RunLifecycle::add_start_timer() {
    const Global* global = world_.services().global.get();
    if (!global || global->playerFromOptions) return;
    if (std::unique_ptr<engine::Node> countdown = world_.resource_cache().load_resource(World::startTimerScene))
        world_.add_child(std::move(countdown));
    // An earlier start that has not begun its clock yet is superseded.
    if (start_clock_wait_) start_clock_wait_->cancel();
    start_clock_wait_ = world_.tree()->create_timer(COUNTDOWN_SECONDS);
    start_clock_wait_->timeout.connect(world_, [this] {
        start_clock_wait_.reset();
        const Global* g = world_.services().global.get();
        if (g && g->playerDying) return;
        if (world_.timer()) world_.timer()->set_process(true);
    });
}

void RunLifecycle::camera_zoom_out(engine::Node2D& who) {
    is_zooming_ = true;
    if (world_.timer()) world_.timer()->hide();
    const Global* global = world_.services().global.get();
    auto* avatar_node = dynamic_cast<Player*>(&who);
    engine::Camera2D* camera = avatar_node ? avatar_node->camera.get() : nullptr;
    if (global && !global->playerFromOptions && camera) {
        auto zoom = engine::create_tween(world_);
        zoom->tween_property(camera_zoom(camera), camera->zoom() - global->OS_camera_zoom, ZOOM_OUT_SECONDS)
            .set_trans(engine::Trans::Quint)
            .set_ease(engine::Ease::Out);
    }
    is_zooming_ = false;
}

void RunLifecycle::mirror_enemies() {
    if (engine::Node2D* enemies = world_.enemies())
        for (const auto& child : enemies->children())
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) enemy->turn_back();
    if (Inputs* layer = world_.inputs()) {
        for (const auto& child : layer->children()) {
            if (auto* column = dynamic_cast<engine::VBoxContainer*>(child.get())) {
                for (const auto& slot : column->children())
                    if (engine::Node* widget = LaneWidgets::lane_widget_of(*slot)) widget->queue_free();
            } else {
                child->queue_free();
            }
        }
    }
    if (world_.timer()) world_.timer()->set_process(false);
    if (Player* who = world_.avatar()) {
        who->restart_particles();
        who->stop_emitting_particles();
    }
}

void RunLifecycle::_on_player_death() {
    if (ScoreAndCombo* hud = world_.scoreAndCombo()) hud->hide();
    if (LightsOverlay* lights = world_.lights()) lights->reset_lights();
    if (Inputs* layer = world_.inputs())
        if (engine::Node* hint = layer->find_child("Tutorial")) hint->queue_free();
    if (world_.services().global) world_.services().global->playerFromOptions = true;
    if (world_.services().missions) world_.services().missions->load_progress();
    commit_run();
    if (Menu* menu = world_.menu()) {
        menu->restart()->update_texts(last_run_.time, last_run_.accuracy, last_run_.max_combo, last_run_.score, true,
                                      last_run_.is_record);
        menu->pauseButton()->hide();
        menu->lower_pitch_progressively(0.0, ZOOM_IN_SECONDS);
    }
    mirror_enemies();
    camera_zoom_in("");
}

void RunLifecycle::commit_run() {
    const Services& s = world_.services();
    const std::string T = without_gold_prefix(world_.timer() ? world_.timer()->text() : std::string("00:00"));
    const std::string A =
        without_gold_prefix(world_.timer() && world_.timer()->accuracy ? world_.timer()->accuracy->text()
                                                                       : std::string(RunClock::START_ACCURACY));
    const double a = accuracy_value(A);
    const double E = world_.timer() ? world_.timer()->elapsedTime : 0.0;
    const int64_t S = s.score ? s.score->get_score() : 0;
    const int64_t C = s.score ? s.score->get_max_combo() : 0;
    const EnemySettings settings = s.config ? s.config->load_enemy_settings() : EnemySettings{};
    const int64_t speed = settings.get("speed").as_int(ConfigFileManager::DEFAULT_SPEED);
    const int64_t rate = settings.get("spawnrate").as_int(ConfigFileManager::DEFAULT_SPAWN_RATE);

    bool is_record = false;
    SaveLoad* saves = s.save_load.get();
    const bool survival = !s.global || s.global->mode == "timer";
    if (saves && survival && !saves->needs_tutorial("timer")) {
        is_record = saves->set_timer_pb(T, A, S, C);
        if (!saves->needs_tutorial("timer") && !saves->needs_tutorial("constant") && s.missions)
            s.missions->check_mission_completion("timer", E, a, S, C);
    } else if (saves && !survival && !saves->needs_tutorial("constant")) {
        is_record = saves->set_constant_pb(T, speed, rate, A, S, C);
        if (!saves->needs_tutorial("timer") && s.missions)
            s.missions->check_mission_completion("constant", E, a, S, C, static_cast<int>(speed),
                                                 static_cast<int>(rate));
    }
    last_run_ = EndedRun{T, A, C, S, is_record};
}

void RunLifecycle::camera_zoom_in(std::string_view where) {
    is_zooming_ = true;
    Player* who = world_.avatar();
    engine::Camera2D* camera = who ? who->camera.get() : nullptr;
    auto zoom = engine::create_tween(world_);
    zoom->set_parallel(true);
    if (camera) zoom->tween_property(camera_zoom(camera), engine::Vec2{1.0, 1.0}, ZOOM_IN_SECONDS);
    zoom->tween_interval(ZOOM_IN_SECONDS);
    // The screens shown at the end belong to the menu layer.
    zoom->chain().tween_callback([this, to_results = where.empty()] {
        if (world_.timer()) world_.timer()->hide();
        if (Player* p = world_.avatar()) {
            if (p->particles_tween) p->particles_tween->kill();
            p->particles_tween.reset();
            p->canPowerUp = false;
            p->stop_emitting_particles();
            if (world_.menu() && p->parent() == &world_) p->reparent(world_.menu(), true);
        }
        is_zooming_ = false;
        if (Menu* menu = world_.menu()) menu->_on_run_zoomed_in(to_results);
    });
}

}  // namespace game
