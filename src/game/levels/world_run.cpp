// The play field's side of a run's start and end: resets, the arena of the run, the avatar
// entering with the countdown and the zoom-out, the retreat of the enemies at the end, the record
// and mission commit, and the zoom back in.
#include <string>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/console.hpp"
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
#include "game/ui/menu.hpp"

namespace game {

namespace {

constexpr double COUNTDOWN_SECONDS = 3.0;
constexpr double ZOOM_OUT_SECONDS = 1.0;
// Used for both the zoom and the interval beside it in camera_zoom_in(), which sets when the
// avatar is handed back.
constexpr double ZOOM_IN_SECONDS = 2.0;

// Only a tag at the very start is removed, so the record and last_run receive the bare text.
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
        // The whole text must be a number: "12abc" stops after two characters and gives 0 instead
        // of 12.
        return used == text.size() ? v : 0.0;
    } catch (...) {
        // std::stod throws on an empty text and on a value out of range; both count as 0.
        return 0.0;
    }
}

// A null container is accepted, so restart_run() can pass the enemies' container unchecked.
void free_children(engine::Node* container) {
    if (!container) return;
    for (const auto& child : container->children()) child->queue_free();
}

}  // namespace

// Resets and the choice of the arena come first for every run. Then the path splits: with
// playerDying set, restart_run() takes over; otherwise the avatar is looked up if needed and
// brought into the field. Without Global nothing is changed at all.
void World::start_run(std::string_view mode) {
    Global* global = services().global.get();
    ScoreManager* score = services().score.get();
    if (!global) return;
    if (score) score->reset_all();
    global->mode = std::string(mode);
    // Must be false before the avatar enters: add_start_timer() and camera_zoom_out() both skip
    // their work while it is true, and the last death has set it.
    global->playerFromOptions = false;
    if (timer_) timer_->reset_timer();
    spawner_.set_all_patterns();

    // One of the two arenas at random, each with probability one half.
    Arena* chosen = tree()->random().randf() < 0.5 ? tilesetCastle_.get() : tilesetDark_.get();
    Arena* other = chosen == tilesetCastle_.get() ? tilesetDark_.get() : tilesetCastle_.get();
    // If the drawn arena does not exist, the other one takes its place and nothing is left to
    // hide. With neither, the lanes keep the points they have.
    if (!chosen) std::swap(chosen, other);
    if (chosen) {
        chosen->show();
        // Has to happen before the first enemy spawns, since enemies copy the lane points and the
        // hit test compares against them.
        update_spawn_positions(*chosen);
    }
    if (other) other->hide();

    if (global->playerDying) {
        restart_run();
        return;
    }

    shot_judge_.reset_counts();
    global->enemySpeed = SURVIVAL_BASE_SPEED;
    // The avatar that the menu layer holds between runs.
    if (!player_) {
        // The menu layer is searched first, and a node found by name counts only if it is in the
        // "player" group. Otherwise the first member of that group in the whole tree is taken.
        engine::Node* found = menu_ ? menu_->find_child("Player") : nullptr;
        if (!found || !found->is_in_group("player")) found = tree()->get_first_node_in_group("player");
        player_ = dynamic_cast<engine::Node2D*>(found);
    }
    Player* who = avatar();
    if (!who) {
        engine::print("World: no hay avatar; la partida no empieza");
        return;
    }
    who->restart_particles();
    who->manage_particles();
    if (engine::Particles2D* start = who->start_particles()) start->set_emitting(true);
    // The old connection goes first, so one death does not run _on_player_death() twice and commit
    // the run twice.
    death_connection_.disconnect();
    death_connection_ = who->death.connect(this, &World::_on_player_death);
    take_avatar_into_field(*who);
    lane_widgets_.create_input();
    lane_widgets_.create_power_up_input();
}

// Uses Global without a check: start_run(), which calls it, has already returned if there is none.
void World::restart_run() {
    Global* global = services().global.get();
    global->playerFromOptions = false;
    global->enemySpeed = SURVIVAL_BASE_SPEED;
    global->spawnSpeed = SURVIVAL_BASE_INTERVAL;
    spawner_.clear_current_pattern();
    shot_judge_.reset_counts();
    if (services().score) services().score->reset_all();
    // Stops a zoom-in still running from the last end, whose callback would hide the clock and
    // move the avatar back to the menu layer. It must stay ahead of take_avatar_into_field(), or
    // it would also kill the new zoom-out.
    engine::kill_all_tweens(*tree());
    Player* who = avatar();
    if (!who) return;
    // Only a body still showing its death animation is brought back; in other states its opacity
    // and animation are left alone.
    if (engine::AnimatedSprite2D* body = who->full_body(); body && body->animation() == "DEATH") {
        who->set_opacity(1.0);
        body->play("RESPAWN");
    }
    death_connection_.disconnect();
    death_connection_ = who->death.connect(this, &World::_on_player_death);
    take_avatar_into_field(*who);
    // From here process() passes its early return again, and the countdown's callback may start
    // the clock.
    global->playerDying = false;
    free_children(enemies_.get());
    if (timer_) timer_->reset_timer();
    spawner_.set_all_patterns();
    lane_widgets_.create_input();
    who->restart_particles();
    who->manage_particles();
    lane_widgets_.create_power_up_input();
    // Algorithm of the entry has started the same zoom from the same zoom: they coincide.
}

void World::take_avatar_into_field(Node2D& who) {
    if (who.parent() == this) {
        // Still here (a restart during the zoom-in): the entry steps run as if it came in.
        _on_child_entered_tree(&who);
        return;
    }
    if (who.parent()) who.reparent(this, true);
}

// The group test matters because the countdown node that add_start_timer() adds is a child of this
// node too; it must not start another countdown.
void World::_on_child_entered_tree(engine::Node* child) {
    auto* who = dynamic_cast<engine::Node2D*>(child);
    if (!who || !who->is_in_group("player")) return;
    add_start_timer();
    camera_zoom_out(*who);
}

void World::add_start_timer() {
    const Global* global = services().global.get();
    if (!global || global->playerFromOptions) return;
    if (std::unique_ptr<engine::Node> countdown = resource_cache_.load_resource(startTimerScene))
        add_child(std::move(countdown));
    // An earlier start that has not begun its clock yet is superseded.
    if (start_clock_wait_) start_clock_wait_->cancel();
    // The wait is kept in a member so that a later start can cancel it; otherwise two quick starts
    // would leave two callbacks, the first starting the clock too early.
    start_clock_wait_ = tree()->create_timer(COUNTDOWN_SECONDS);
    start_clock_wait_->timeout.connect(*this, [this] {
        start_clock_wait_.reset();
        const Global* g = services().global.get();
        // A death during the countdown leaves the clock stopped.
        if (g && g->playerDying) return;
        // This opens the run: spawn_next_enemy() and the judgement of presses both require a clock
        // that is processing.
        if (timer_) timer_->set_process(true);
    });
}

void World::camera_zoom_out(engine::Node2D& who) {
    is_zooming = true;
    if (timer_) timer_->hide();
    const Global* global = services().global.get();
    auto* avatar_node = dynamic_cast<Player*>(&who);
    engine::Camera2D* camera = avatar_node ? avatar_node->camera.get() : nullptr;
    if (global && !global->playerFromOptions && camera) {
        auto zoom = engine::create_tween(*this);
        // The target is relative to the current zoom: from 1.0 with an OS_camera_zoom of 0.2 it
        // ends at 0.8. It relies on camera_zoom_in() having returned the camera to 1.0 after the
        // last run.
        zoom->tween_property(camera_zoom(camera), camera->zoom() - global->OS_camera_zoom, ZOOM_OUT_SECONDS)
            .set_trans(engine::Trans::Quint)
            .set_ease(engine::Ease::Out);
    }
    is_zooming = false;
}

// Clears the field at the end of a run: enemies turn back, the input layer is emptied, and the
// clock and the avatar's particles stop.
void World::mirror_enemies() {
    if (enemies_)
        for (const auto& child : enemies_->children())
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) enemy->turn_back();
    if (Inputs* layer = inputs()) {
        for (const auto& child : layer->children()) {
            // Columns and their slots stay and lose only their lane widgets; any other child of
            // the layer is removed whole.
            if (auto* column = dynamic_cast<engine::VBoxContainer*>(child.get())) {
                for (const auto& slot : column->children())
                    if (engine::Node* widget = LaneWidgets::lane_widget_of(*slot)) widget->queue_free();
            } else {
                child->queue_free();
            }
        }
    }
    // Also ends spawning and judging, which both ask whether the clock is processing.
    if (timer_) timer_->set_process(false);
    if (Player* who = avatar()) {
        who->restart_particles();
        who->stop_emitting_particles();
    }
}

void World::_on_player_death() {
    if (scoreAndCombo_) scoreAndCombo_->hide();
    if (Inputs* layer = inputs())
        if (engine::Node* hint = layer->find_child("Tutorial")) hint->queue_free();
    if (services().global) services().global->playerFromOptions = true;
    if (services().missions) services().missions->load_progress();
    // Runs after load_progress(), so missions are checked against the loaded progress, and before
    // the clean-up and the zoom.
    commit_run();
    mirror_enemies();
    camera_zoom_in("");
}

// Reads the time and accuracy from the displayed texts, and saves a record only if the tutorial of
// the run's own mode is done. The mission check needs both tutorials done.
void World::commit_run() {
    const Services& s = services();
    const std::string T = without_gold_prefix(timer_ ? timer_->text() : std::string("00:00"));
    const std::string A = without_gold_prefix(timer_ && timer_->accuracy ? timer_->accuracy->text()
                                                                         : std::string(RunClock::START_ACCURACY));
    // Comes from the displayed text, so missions see the rounded value: two hits in three shots
    // count as 66.67.
    const double a = accuracy_value(A);
    const double E = timer_ ? timer_->elapsedTime : 0.0;
    const int64_t S = s.score ? s.score->get_score() : 0;
    const int64_t C = s.score ? s.score->get_max_combo() : 0;
    const EnemySettings settings = s.config ? s.config->load_enemy_settings() : EnemySettings{};
    const int64_t speed = settings.get("speed").as_int(ConfigFileManager::DEFAULT_SPEED);
    const int64_t rate = settings.get("spawnrate").as_int(ConfigFileManager::DEFAULT_SPAWN_RATE);

    bool is_record = false;
    SaveLoad* saves = s.save_load.get();
    // Without Global the run counts as survival, as it does in the spawner.
    const bool survival = !s.global || s.global->mode == "timer";
    if (saves && survival && !saves->needs_tutorial("timer")) {
        is_record = saves->set_timer_pb(T, A, S, C);
        if (!saves->needs_tutorial("timer") && !saves->needs_tutorial("constant") && s.missions)
            s.missions->check_mission_completion("timer", E, a, S, C);
    } else if (saves && !survival && !saves->needs_tutorial("constant")) {
        // Speed and rate go along with the result because in this mode they come from the stored
        // settings, not from the run.
        is_record = saves->set_constant_pb(T, speed, rate, A, S, C);
        if (!saves->needs_tutorial("timer") && s.missions)
            s.missions->check_mission_completion("constant", E, a, S, C, static_cast<int>(speed),
                                                 static_cast<int>(rate));
    }
    // Filled even when nothing was saved; is_record is then false. Combo comes before score here,
    // the reverse of the record calls.
    last_run = EndedRun{T, A, C, S, is_record};
}

void World::camera_zoom_in(std::string_view /*where*/) {
    is_zooming = true;
    Player* who = avatar();
    engine::Camera2D* camera = who ? who->camera.get() : nullptr;
    auto zoom = engine::create_tween(*this);
    zoom->set_parallel(true);
    if (camera) zoom->tween_property(camera_zoom(camera), engine::Vec2{1.0, 1.0}, ZOOM_IN_SECONDS);
    // Runs beside the zoom and keeps the tween two seconds long even without a camera, so the
    // callback below comes at the same moment either way.
    zoom->tween_interval(ZOOM_IN_SECONDS);
    // The screens shown at the end belong to the menu layer.
    zoom->chain().tween_callback([this] {
        if (timer_) timer_->hide();
        // Looked up again, since the avatar may have changed during the two seconds.
        if (Player* p = avatar()) {
            if (p->particles_tween) p->particles_tween->kill();
            p->particles_tween.reset();
            // Closes the power-up trigger, which process() checks ahead of its other guards.
            p->canPowerUp = false;
            p->stop_emitting_particles();
            // Only an avatar still in the field is handed over; one that already has another
            // parent stays there.
            if (menu_ && p->parent() == this) p->reparent(menu_.get(), true);
        }
        is_zooming = false;
    });
}

}  // namespace game
