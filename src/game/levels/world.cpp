#include "game/levels/world.hpp"

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/gamepad_bindings.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/penalty_popup.hpp"
#include "game/ui/lane_flash.hpp"
#include "game/ui/lane_widget.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/score_and_combo.hpp"

namespace game {

World::World(Services& services)
    : Node2D("World"), services_(services), global_(*services.global), resource_cache_(services.resources) {
    tutorials_.register_tutorial(own_tutorial_);
    lane_widgets_.set_field(run_lifecycle_);
    add_fixed_children();
}

void World::add_fixed_children() {
    timer_ = emplace_child<RunClock>("Timer");
    // Hidden until a run's countdown turns into it: the cancel key pauses only while it shows.
    timer_->hide();
    timer_->accuracy = timer_->emplace_child<engine::Label2D>("Accuracy", std::string(RunClock::START_ACCURACY));
    timer_->timeElapsed.connect(*this,
                                [this](double totalSeconds) { survival_ramp_._on_timer_time_elapsed(totalSeconds); });
    timer_->set_hooks(clock_hooks_);
    // The lights overlay covers the screen above the arena, so it does not follow the camera.
    add_child(make_lights_layer());
    lights_ = get_node_as<LightsOverlay>("Light/Circle");
    // Shown by the countdown's end and hidden when the run ends; nothing to show before a run.
    scoreAndCombo_ = emplace_child<ScoreAndCombo>(services_);
    scoreAndCombo_->hide();
    inputs_ = emplace_child<Inputs>();
    enemies_ = emplace_child<engine::Node2D>("Enemies");
    bullets_ = emplace_child<engine::Node2D>("Bullets");
    shot_judge_.set_enemies(*enemies_);
    spawner_.set_field(*this, *enemies_, *timer_, player_);
    survival_ramp_.set_field(*this, *enemies_, *timer_);
    lane_widgets_.set_layer(*inputs_, shot_judge_);
    run_lifecycle_.set_field(*timer_, *scoreAndCombo_, lights_.get(), *inputs_, *enemies_);
    child_entered_tree.connect(*this, [this](engine::Node* child) { run_lifecycle_._on_child_entered_tree(child); });
}

World::~World() = default;

Arena* World::tilesetCastle() const {
    return tilesetCastle_.get();
}

Arena* World::tilesetDark() const {
    return tilesetDark_.get();
}

LightsOverlay* World::lights() const {
    return lights_.get();
}

Menu* World::menu() const {
    return menu_.get();
}

Inputs* World::inputs() const {
    return inputs_.get();
}

Player* World::avatar() const {
    return avatar_.get();
}

void World::set_player(engine::Node2D* who) {
    player_ = who;
    avatar_ = dynamic_cast<Player*>(who);
}

// The frame's steps in their order; what a judgement leads to runs in the listeners that
// connect_judgement wires (rules first, then what shows them).
void World::process(double delta) {
    Player* who = avatar();
    engine::InputState& input = tree()->input();
    shot_judge_._process_power_up(input, who && who->canPowerUp);

    if (!who || global_.playerDying() || run_lifecycle_.is_paused()) return;

    spawner_._spawn_stage(delta);

    Enemy* target = shot_judge_.find_closest_enemy();
    if (target) {
        const engine::Vec2 from = to_local(who->global_position());
        const engine::Vec2 to = to_local(target->global_position());
        // On top of the avatar there is no direction; the last one stays.
        if (from != to) who->shootDirection = from.direction_to(to);
    }

    if (target && timer_ && timer_->is_processing()) {
        shot_judge_._process_input(input);
        const SaveLoad* saves = services().save_load.get();
        if (!(saves && saves->needs_tutorial("timer"))) lane_widgets_.change_input_size();
    }
}

void World::update_spawn_positions(engine::Node& selected_tileset) {
    engine::Node* markers = selected_tileset.find_child("SpawnPositions");
    if (!markers) return;
    for (const auto& child : markers->children()) {
        const auto index = lane_index(to_upper(child->name()));
        const auto* marker = dynamic_cast<const engine::Node2D*>(child.get());
        if (!index || !marker) continue;
        spawnPositions_[*index] = to_local(marker->global_position());
    }
}

void World::ready() {
    connect_judgement();
    _load_keybindings_from_settings();
    _load_tilesets_menu_thread();
    spawner_.set_all_patterns();
    spawner_.clear_pattern_history();
}

void World::connect_judgement() {
    // The power-up: the avatar fires it, the tutorial takes its step, its widget's hint stops.
    shot_judge_.power_up.connect(*this, [this] {
        if (Player* who = avatar()) who->shoot_power_up();
        tutorials_.hooks().tutorial_power_up_hook();
        if (LaneWidget* widget = lane_widgets_.power_up_widget(); widget && widget->is_tilting) widget->stop_tilt();
    });
    // A hit: the avatar fires at the answered target, the tutorial hears of it, the accuracy rule.
    shot_judge_.hit.connect(*this, [this](Enemy& target, double accuracy) {
        if (Player* who = avatar()) who->shoot();
        tutorials_.hooks().tutorial_hit_hook(target);
        if (ScoreManager* score = services_.score.get()) score->apply_hit(accuracy);
    });
    // A miss: the error sound and a flash on the lane pressed, then the penalty rule, whose
    // pop-up shows beside the avatar.
    shot_judge_.missed.connect(*this, [this](const std::string& lane, double accuracy) {
        if (Player* who = avatar()) {
            who->play_error();
            const auto at = lane_index(lane);
            if (at && bullets_)
                bullets_->add_child(
                    std::make_unique<LaneFlash>(to_local(who->global_position()), spawnPositions_[*at]));
        }
        if (ScoreManager* score = services_.score.get()) score->apply_miss(accuracy);
    });
    ScoreManager* score = services_.score.get();
    if (!score) return;
    score->penalized.connect(*this, [this](int64_t penalty) {
        Player* who = avatar();
        if (!who) return;
        who->show_hurt();
        if (bullets_) add_penalty_popup(*this, *who, *bullets_, penalty);
    });
    // The clock's accuracy label shows what the rule made of the press.
    score->update_accuracy.connect(*this, [this](double acc) {
        if (timer_) timer_->show_accuracy(acc);
    });
}

void World::_load_keybindings_from_settings() {
    if (!services_.config) return;
    engine::InputMap& map = tree()->input_map();
    for (const auto& [action, event] : services_.config->load_keybindings()) {
        if (!map.has_action(action)) {
            engine::print("Input: la acción ", action, " no existe; no se asigna");
            continue;
        }
        map.action_erase_events(action);
        map.action_add_event(action, event);
    }
    bind_gamepad_buttons(map, *services_.config);
}

void World::_load_tilesets_menu_thread() {
    pending_castle_ = resource_cache_.load_resource_as<Arena>(scene_paths::TILESET_CASTLE);
    pending_dark_ = resource_cache_.load_resource_as<Arena>(scene_paths::TILESET_DARK);
    pending_menu_ = resource_cache_.load_resource_as<Menu>(scene_paths::MENU);
    tilesetCastle_ = pending_castle_.get();
    tilesetDark_ = pending_dark_.get();
    menu_ = pending_menu_.get();
    if (menu_) {
        menu_->toMenu.connect(*this, [this] { run_lifecycle_._on_menu_to_menu(); });
        menu_->set_run_control(&run_lifecycle_);
    }
    engine::Handle<World> self(this);
    tree()->call_deferred([self] {
        if (World* w = self.get()) w->_add_tilesets_menu_to_scene();
    });
}

void World::_add_tilesets_menu_to_scene() {
    if (pending_castle_) add_child(std::move(pending_castle_));
    if (pending_dark_) add_child(std::move(pending_dark_));
    if (pending_menu_) add_child(std::move(pending_menu_));
    const engine::Vec2 at = Arena::placement(tree()->system<engine::Viewport>().visible_size());
    if (tilesetCastle_) {
        move_child(tilesetCastle_.get(), 0);
        tilesetCastle_->set_position(at);
    }
    if (tilesetDark_) {
        move_child(tilesetDark_.get(), 1);
        tilesetDark_->set_position(at);
    }
    if (tilesetCastle_) update_spawn_positions(*tilesetCastle_);
    // Until a run picks one, the castle is the arena in effect: the dark one waits hidden.
    if (tilesetCastle_ && tilesetDark_) tilesetDark_->hide();
}

std::unique_ptr<World> make_world(Services& services) {
    // The parts hold the game state from here on; the field is made only once it is there.
    if (!services.global) return nullptr;
    return std::make_unique<World>(services);
}

}  // namespace game
