/*
 * Carries a run from the avatar's entry into the field to its hand-over to the menu. An avatar
 * entering the world sets off the countdown, the delayed start of the clock and the camera's
 * zoom-out. A death, or leaving a paused run, first stores what the clock's labels and the score
 * service hold, then turns the enemies back and starts the closing zoom, whose last callback moves
 * the avatar to the menu layer. The field's parts are held through handles and tested at each use,
 * so steps whose part is absent are skipped; set_field must run before they can have an effect.
 */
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
#include "game/global/reduced_motion.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/lane_widgets.hpp"
#include "game/levels/shot_judge.hpp"
#include "game/levels/spawner.hpp"
#include "game/levels/start_timer.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/score_and_combo.hpp"

namespace game {

namespace {

constexpr double COUNTDOWN_SECONDS = 3.0;
constexpr double ZOOM_OUT_SECONDS = 1.0;
// Shared by the camera, the darkening, the interval that holds the end back and the music's
// falling pitch on a death, so that they finish together unless reduced motion shortens the
// camera's part.
constexpr double ZOOM_IN_SECONDS = 2.0;

// Only a tag at the very front is cut: "[color=#FFD65C]01:05" gives "01:05", and a text without it
// comes back unchanged.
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
        // stod accepts a number followed by other text, so the count of used characters must
        // match: "97.5x" uses 4 of 5 and gives 0. An empty text makes stod throw and ends in the
        // catch.
        return used == text.size() ? v : 0.0;
    } catch (...) {
        return 0.0;
    }
}

// The charge stops where it is and its particles go out.
void stop_charge(Player& who) {
    if (who.particles_tween) who.particles_tween->kill();
    who.particles_tween.reset();
    who.canPowerUp = false;
    who.stop_emitting_particles();
}

void free_children(engine::Node* container) {
    if (!container) return;
    for (const auto& child : container->children()) child->queue_free();
}

}  // namespace

void RunLifecycle::set_field(RunClock& clock, ScoreAndCombo& hud, LightsOverlay* lights, Inputs& layer,
                             engine::Node2D& enemies) {
    clock_ = &clock;
    hud_ = &hud;
    lights_ = lights;
    layer_ = &layer;
    enemies_ = &enemies;
    // The sampler takes its time from the clock through the handle at each call, so it gets 0
    // rather than a dangling read once the clock is gone.
    if (services_.score)
        sampler_.bind(*services_.score, [this] { return clock_.get() ? clock_.get()->elapsedTime : 0.0; });
}

// Both conditions count: camera_zoom_out hides the clock without stopping it, and mirror_enemies
// stops it without hiding it.
bool RunLifecycle::run_clock_running() const {
    const RunClock* clock = clock_.get();
    return clock && clock->visible() && clock->is_processing();
}

std::string RunLifecycle::avatar_animation() const {
    const Player* who = world_.avatar();
    const engine::AnimatedSprite2D* body = who ? who->full_body() : nullptr;
    return body ? std::string(body->animation()) : std::string();
}

void RunLifecycle::reset_timer() {
    if (RunClock* clock = clock_.get()) clock->reset_timer();
}

void RunLifecycle::set_all_patterns() {
    spawner_.set_all_patterns();
}

void RunLifecycle::reset_counts() {
    judge_.reset_counts();
}

void RunLifecycle::clear_current_pattern() {
    spawner_.clear_current_pattern();
}

void RunLifecycle::create_input() {
    widgets_.create_input();
}

void RunLifecycle::create_power_up_input() {
    widgets_.create_power_up_input();
}

void RunLifecycle::tween_zoom_out_of(engine::Node2D& who, engine::Tween& tween) {
    tween_zoom_out(dynamic_cast<Player*>(&who), tween);
}

void RunLifecycle::test_shot(engine::Node2D& who, engine::Vec2 direction, bool power_up) {
    auto* shooter = dynamic_cast<Player*>(&who);
    if (!shooter) return;
    shooter->shootDirection = direction;
    if (!power_up) {
        shooter->shoot();
        return;
    }
    // The power-up fires only while allowed, and the test shot must not leave it allowed.
    shooter->canPowerUp = true;
    shooter->shoot_power_up();
    shooter->canPowerUp = false;
}

void RunLifecycle::choose_arena() {
    Arena* chosen = world_.tree()->random().randf() < 0.5 ? world_.tilesetCastle() : world_.tilesetDark();
    Arena* other = chosen == world_.tilesetCastle() ? world_.tilesetDark() : world_.tilesetCastle();
    // If the drawn arena is missing, the other one takes its place: with only the castle present,
    // a draw of 0.7 picks the null dark arena and the swap brings the castle back. With both
    // missing nothing is shown and the spawn positions stay as they were.
    if (!chosen) std::swap(chosen, other);
    if (chosen) {
        chosen->show();
        world_.update_spawn_positions(*chosen);
    }
    if (other) other->hide();
}

void RunLifecycle::take_player(engine::Node2D& who) {
    world_.set_player(&who);
    Player* avatar = world_.avatar();
    if (!avatar) return;
    // The previous connection goes first; taking the same avatar again, as for a restart, would
    // otherwise run the death steps twice for one death.
    death_connection_.disconnect();
    death_connection_ = avatar->death.connect(world_, [this] { _on_player_death(); });
    avatar->set_field(this);
}

void RunLifecycle::charge_avatar(bool start_emitter) {
    Player* who = world_.avatar();
    if (!who) return;
    who->restart_particles();
    who->manage_particles();
    if (!start_emitter) return;
    if (engine::Particles2D* start = who->start_particles()) start->set_emitting(true);
}

void RunLifecycle::revive_avatar() {
    Player* who = world_.avatar();
    engine::AnimatedSprite2D* body = who ? who->full_body() : nullptr;
    // Only an avatar whose body still shows "DEATH" is revived; in another animation its opacity
    // and animation are left alone.
    if (!body || body->animation() != "DEATH") return;
    who->set_opacity(1.0);
    body->play("RESPAWN");
}

void RunLifecycle::take_avatar_into_field() {
    engine::Node2D* who = world_.player();
    if (!who) {
        engine::print("World: no hay avatar; la partida no empieza");
        return;
    }
    if (who->parent() == &world_) {
        // Still here (key remapping left it in the field): the entry runs as if it came in.
        _on_child_entered_tree(who);
        return;
    }
    // The move makes the avatar a child of the world, and its entry then starts the countdown and
    // the zoom-out through _on_child_entered_tree, which is why neither is called here.
    if (who->parent()) who->reparent(&world_, true);
}

void RunLifecycle::take_into_field(engine::Node2D& who) {
    if (auto* avatar = dynamic_cast<Player*>(&who)) avatar->set_field(this);
    if (who.parent() != &world_) who.reparent(&world_, true);
}

void RunLifecycle::settle_avatar() {
    Player* who = world_.avatar();
    if (!who) return;
    stop_charge(*who);
    who->immortal = false;
}

void RunLifecycle::free_enemies() {
    free_children(enemies_.get());
}

// The world receives other children too, among them the countdown that add_start_timer adds from
// within this handler; the group test keeps them from starting a run.
void RunLifecycle::_on_child_entered_tree(engine::Node* child) {
    auto* who = dynamic_cast<engine::Node2D*>(child);
    if (!who || !who->is_in_group("player")) return;
    add_start_timer();
    camera_zoom_out(*who);
}

void RunLifecycle::add_start_timer() {
    // With playerFromOptions set, an avatar can enter the field without a countdown, and no start
    // of the clock is scheduled.
    if (global_.playerFromOptions()) return;
    if (std::unique_ptr<StartTimer> countdown =
            world_.resource_cache().load_resource_as<StartTimer>(scene_paths::START_TIMER)) {
        if (clock_.get() && hud_.get()) countdown->set_targets(*clock_.get(), *hud_.get());
        world_.add_child(std::move(countdown));
    }
    // An earlier start that has not begun its clock yet is superseded.
    if (start_clock_wait_) start_clock_wait_->cancel();
    // The clock's start hangs on this timer and not on the countdown scene, so the run begins
    // after 3 seconds even if that scene could not be loaded.
    start_clock_wait_ = world_.tree()->create_timer(COUNTDOWN_SECONDS);
    start_clock_wait_->timeout.connect(world_, [this] {
        start_clock_wait_.reset();
        // An avatar that is dying when the wait ends must not get a running clock or a pause
        // button.
        if (global_.playerDying()) return;
        if (clock_.get()) clock_.get()->set_process(true);
        if (Menu* menu = world_.menu()) menu->pauseButton()->show();
    });
}

void RunLifecycle::camera_zoom_out(engine::Node2D& who) {
    is_zooming_ = true;
    if (clock_.get()) clock_.get()->hide();
    // The tween is made only for the world's current player; another node passed in still gets the
    // clock hidden, but no zoom.
    if (!global_.playerFromOptions() && &who == world_.player()) tween_zoom_out(*engine::create_tween(world_));
    // Not held during the zoom-out: only the closing zoom keeps the cancel key away.
    is_zooming_ = false;
}

void RunLifecycle::tween_zoom_out(engine::Tween& tween) {
    tween_zoom_out(world_.avatar(), tween);
}

// The target is relative to the zoom at the moment of the call: from 1.0 with a step of 0.2 the
// camera goes to 0.8, and a second call from there goes to 0.6. camera_zoom_in returns to a fixed
// 1.0, which keeps the steps from adding up over several runs.
void RunLifecycle::tween_zoom_out(Player* who, engine::Tween& tween) {
    engine::Camera2D* camera = who ? who->camera.get() : nullptr;
    if (!camera) return;
    tween
        .tween_property(camera_zoom(camera), camera->zoom() - global_.OS_camera_zoom,
                        zoom_duration(services_, ZOOM_OUT_SECONDS))
        .set_trans(engine::Trans::Quint)
        .set_ease(engine::Ease::Out);
}

void RunLifecycle::mirror_enemies() {
    if (engine::Node2D* enemies = enemies_.get())
        for (const auto& child : enemies->children())
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) enemy->turn_back();
    if (Inputs* layer = layer_.get()) {
        for (const auto& child : layer->children()) {
            // The columns themselves must survive for the next run, so only the lane widgets in
            // their slots go; a direct child of the layer that is no column is freed whole.
            if (auto* column = dynamic_cast<engine::VBoxContainer*>(child.get())) {
                for (const auto& slot : column->children())
                    if (engine::Node* widget = LaneWidgets::lane_widget_of(*slot)) widget->queue_free();
            } else {
                child->queue_free();
            }
        }
    }
    // Stopping the clock leaves elapsedTime and the label's text as they are, so commit_run can
    // still read them when the avatar has already called this.
    if (clock_.get()) clock_.get()->set_process(false);
    if (Player* who = world_.avatar()) {
        who->restart_particles();
        who->stop_emitting_particles();
    }
}

void RunLifecycle::free_tutorial_hint() {
    if (Inputs* layer = layer_.get())
        if (engine::Node* hint = layer->find_child("Tutorial")) hint->queue_free();
}

void RunLifecycle::_on_player_death() {
    Menu* menu = world_.menu();
    if (ScoreAndCombo* hud = hud_.get()) hud->hide();
    free_tutorial_hint();
    if (LightsOverlay* lights = lights_.get()) lights->reset_lights();
    global_.run_phase().leave_field();
    if (services_.missions) services_.missions->load_progress();
    commit_run();
    // Again after the avatar's own call: enemies already turned back are left alone.
    mirror_enemies();
    camera_zoom_in("");
    if (menu) {
        menu->pauseButton()->hide();
        menu->lower_pitch_progressively(0.0, ZOOM_IN_SECONDS);
    }
}

void RunLifecycle::_on_menu_to_menu() {
    if (ScoreAndCombo* hud = hud_.get()) hud->hide();
    free_tutorial_hint();
    global_.run_phase().end_run();
    global_.run_phase().leave_field();
    if (LightsOverlay* lights = lights_.get()) lights->reset_lights();
    // Resetting before commit_run does not change the stored accuracy, which is read from the
    // clock's label and not from the judge. The stored enemy speed likewise comes from the
    // settings, not from global_.enemySpeed.
    judge_.reset_counts();
    global_.enemySpeed = SURVIVAL_BASE_SPEED;
    if (services_.missions) services_.missions->load_progress();
    // Committed like a death; the results are filled though the main menu is what is shown.
    commit_run();
    if (Menu* menu = world_.menu()) menu->pauseButton()->hide();
    mirror_enemies();
    // The menu music that the pause started keeps playing.
    camera_zoom_in("menu");
}

// Works without a clock or services: the run then counts as "00:00", "100.00%" and zero score and
// combo. Records get the time as text, while the mission check gets it in seconds and the accuracy
// as a number.
void RunLifecycle::commit_run() {
    const Services& s = services_;
    const std::string T = without_gold_prefix(clock_.get() ? clock_.get()->text() : std::string("00:00"));
    const std::string A =
        without_gold_prefix(clock_.get() && clock_.get()->accuracy ? clock_.get()->accuracy->text()
                                                                   : std::string(RunClock::START_ACCURACY));
    const double a = accuracy_value(A);
    const double E = clock_.get() ? clock_.get()->elapsedTime : 0.0;
    const int64_t S = s.score ? s.score->get_score() : 0;
    const int64_t C = s.score ? s.score->get_max_combo() : 0;
    const EnemySettings settings = s.config ? s.config->load_enemy_settings() : EnemySettings{};
    const int64_t speed = settings.get("speed").as_int(ConfigFileManager::DEFAULT_SPEED);
    const int64_t rate = settings.get("spawnrate").as_int(ConfigFileManager::DEFAULT_SPAWN_RATE);

    bool is_record = false;
    SaveLoad* saves = s.save_load.get();
    const bool survival = global_.mode == RunMode::Timer;
    // While the mode's own tutorial is due, nothing is stored and is_record stays false, but the
    // results are still filled. A mission check needs both tutorials done: with only "constant"
    // still due, a timer run can set a record but is not checked.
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
    // The combo comes before the score here, as in EndedRun and in update_texts, but set_timer_pb
    // and set_constant_pb take the score first. Both are int64_t, so a swap would compile
    // unnoticed.
    last_run_ = EndedRun{T, A, C, S, is_record};
    if (Menu* menu = world_.menu()) {
        menu->restart()->show_chart(sampler_.finish());
        menu->restart()->update_texts(last_run_.time, last_run_.accuracy, last_run_.max_combo, last_run_.score, true,
                                      last_run_.is_record);
    }
}

void RunLifecycle::camera_zoom_in(std::string_view where) {
    is_zooming_ = true;
    Player* who = world_.avatar();
    engine::Camera2D* camera = who ? who->camera.get() : nullptr;
    Menu* menu = world_.menu();
    auto zoom = engine::create_tween(world_);
    zoom->set_parallel(true);
    // Reduced motion shortens the camera's travel only: the darkening and the end keep their time.
    if (camera)
        zoom->tween_property(camera_zoom(camera), engine::Vec2{1.0, 1.0}, zoom_duration(services_, ZOOM_IN_SECONDS));
    // The play field disappears behind the menu layer's black.
    if (menu && menu->background())
        zoom->tween_property(engine::props::opacity(menu->background()), 1.0, ZOOM_IN_SECONDS);
    // Runs alongside the other tweeners and keeps the whole at 2 seconds when the camera's part is
    // shorter, or when there is neither camera nor menu. chain() makes the callback wait for all
    // of them.
    zoom->tween_interval(ZOOM_IN_SECONDS);
    // The target is copied into a string because the callback runs long after the caller's view
    // may have ended. The clock, avatar and menu are looked up again for the same reason.
    zoom->chain().tween_callback([this, to = std::string(where)] {
        if (clock_.get()) clock_.get()->hide();
        if (Player* p = world_.avatar()) {
            stop_charge(*p);
            if (world_.menu() && p->parent() == &world_) p->reparent(world_.menu(), true);
        }
        // The screens shown at the end belong to the menu layer.
        if (Menu* m = world_.menu()) m->_on_run_zoomed_in(to);
        // Cleared last, so is_zooming() still answers true while the menu layer switches screens.
        is_zooming_ = false;
    });
}

}  // namespace game
