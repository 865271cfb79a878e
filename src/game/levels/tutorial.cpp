/*
 * Runs the guided versions of both modes on ticks that arrive through the hooks. The survival path
 * spawns through the normal spawner, speeds up with the ramp and ends only when enough time has
 * passed and the power-up was used; the constant path ends on time alone. The saved completion
 * flag steers it all: once it is set, survival_due turns false and the survival hooks that test it
 * do nothing. Hints are widgets that tilt, chosen anew by tilt_in_tutorial after a delay or a hit.
 */
#include "game/levels/tutorial.hpp"

#include <algorithm>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/common/survival_pace.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lane_widget.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/tutorial_hint.hpp"

namespace game {

namespace {

// Reaches only the enemies already walking; later ones get their speed when they spawn. Children
// that are not speed followers are passed over.
void set_every_enemy_speed(World& world, double speed) {
    if (engine::Node* enemies = world.enemies())
        for (const auto& child : enemies->children())
            if (auto* follower = dynamic_cast<SpeedFollower*>(child.get())) follower->set_speed(speed);
}

}  // namespace

TutorialHint* Tutorial::hint() const {
    Inputs* layer = world_.inputs();
    engine::Node* found = layer ? layer->find_child("Tutorial") : nullptr;
    // A hint already waiting to be deleted counts as absent, so nobody starts working with a node
    // that is about to go.
    return found && !found->is_queued_for_deletion() ? dynamic_cast<TutorialHint*>(found) : nullptr;
}

bool Tutorial::survival_due() const {
    const SaveLoad* saves = services_.save_load.get();
    return saves && saves->needs_tutorial("timer");
}

bool Tutorial::add_hint_if_missing() {
    Inputs* layer = world_.inputs();
    if (!layer || global_.playerFromOptions() || layer->find_child("Tutorial")) return false;
    std::unique_ptr<engine::Node> made = world_.resource_cache().load_resource(scene_paths::TUTORIAL);
    if (!made) return false;
    layer->add_child(std::move(made));
    return true;
}

template <typename Fn>
void Tutorial::for_each_lane_widget(Fn fn) const {
    Inputs* layer = world_.inputs();
    if (!layer) return;
    for (engine::VBoxContainer* column : {&layer->left(), &layer->right()})
        for (const auto& slot : column->children())
            if (auto* widget = dynamic_cast<LaneWidget*>(LaneWidgets::lane_widget_of(*slot)))
                fn(*widget, static_cast<const engine::Node&>(*LaneWidgets::lane_widget_of(*slot)));
}

void Tutorial::tutorial_timer_mode() {
    // True only on the tick that adds the hint, so the slow starting pace is set once and does not
    // undo what the ramp has reached since.
    if (add_hint_if_missing()) {
        global_.enemySpeed = TUTORIAL_SPEED;
        global_.spawnSpeed = TUTORIAL_INTERVAL;
    }
    const RunClock* clock = world_.timer();
    // Time alone is not enough: at 40 seconds without the power-up the tutorial goes on spawning.
    // The tick that completes it spawns nothing.
    if (survival_due() && clock && clock->elapsedTime >= TIMER_COMPLETION_SECONDS && power_up_tutorial_pressed) {
        complete_timer_tutorial();
        return;
    }
    world_.spawner().spawn_next_enemy();
    // Each tick's own check, after its wait: from the hint's 30-second mark on only hits move the hint.
    auto wait = world_.tree()->create_timer(HINT_DELAY_SECONDS);
    wait->timeout.connect(world_, [this] {
        const TutorialHint* label = hint();
        if (!label || label->timer < HINT_POWER_UP_MARK) tilt_in_tutorial();
    });
}

void Tutorial::complete_timer_tutorial() {
    const Services& s = services_;
    // Comes first so that survival_due is false from here on. Waits started by earlier ticks can
    // still expire up to 3.5 seconds later, and tilt_in_tutorial then returns without lighting a
    // lane again.
    if (s.save_load) s.save_load->set_tutorial_completed("timer", true);
    global_.enemySpeed = SURVIVAL_BASE_SPEED;
    global_.spawnSpeed = SURVIVAL_BASE_INTERVAL;
    world_.shot_judge().reset_counts();
    if (s.score) s.score->reset_all();
    if (world_.timer()) world_.timer()->reset_timer();
    engine::print("Tutorial timer completado - Cambiando a modo normal");
    if (TutorialHint* label = hint()) label->fade_out_and_free();
    stop_all_tilts();
}

void Tutorial::tutorial_constant_mode() {
    add_hint_if_missing();
    Spawner& spawner = world_.spawner();
    // Needed here because spawn_at_next_lane, called directly below, does not renew a used-up
    // pattern itself.
    spawner.renew_used_up_pattern();
    const SaveLoad* saves = services_.save_load.get();
    const RunClock* clock = world_.timer();
    if (saves && saves->needs_tutorial("constant") && clock && clock->elapsedTime >= CONSTANT_COMPLETION_SECONDS) {
        complete_constant_tutorial();
        return;
    }
    if (clock && clock->is_processing()) spawner.spawn_at_next_lane(TUTORIAL_SPEED, false);
}

void Tutorial::complete_constant_tutorial() {
    const Services& s = services_;
    if (s.save_load) s.save_load->set_tutorial_completed("constant", true);
    const EnemySettings settings = s.config ? s.config->load_enemy_settings() : EnemySettings{};
    // This mode has no ramp, so enemies sent at TUTORIAL_SPEED have to be brought to the stored
    // speed here.
    set_every_enemy_speed(world_, static_cast<double>(settings.get("speed").as_int(ConfigFileManager::DEFAULT_SPEED)));
    engine::print("Tutorial constant completado - Cambiando a modo normal");
    if (Menu* menu = world_.menu()) menu->main()->make_mission_container_visible();
    world_.shot_judge().reset_counts();
    if (world_.timer()) world_.timer()->reset_timer();
    if (s.score) s.score->reset_all();
    if (TutorialHint* label = hint()) {
        label->fade_out_and_free();
        stop_all_tilts();
    }
}

void Tutorial::tutorial_timer_ramp(double totalSeconds) {
    if (!survival_due()) return;
    engine::print(totalSeconds);
    // Share of the way from the tutorial pace to the normal one: 15 seconds gives 0.5, halfway for
    // both speed and interval, and 45 is capped at 1. The full pace is thus reached at 30 seconds,
    // before the earliest completion at 35.
    const double p = std::min(totalSeconds / RAMP_SECONDS, 1.0);
    global_.enemySpeed = TUTORIAL_SPEED + (SURVIVAL_BASE_SPEED - TUTORIAL_SPEED) * p;
    global_.spawnSpeed = TUTORIAL_INTERVAL - (TUTORIAL_INTERVAL - SURVIVAL_BASE_INTERVAL) * p;
    // Uses the value as stored in global_, the one spawn_next_enemy also reads, so walking and new
    // enemies keep the same speed.
    set_every_enemy_speed(world_, static_cast<double>(global_.enemySpeed));
}

void Tutorial::tilt_in_tutorial() {
    if (!survival_due()) return;
    const TutorialHint* label = hint();
    // From the mark on, the lanes go dark and only the power-up widget may tilt. Before it, the
    // widget named like the closest enemy's positionKey tilts and the others stop; with no target,
    // or with needsToTilt off, all of them stop.
    if (label && label->timer >= HINT_POWER_UP_MARK) {
        for_each_lane_widget([](LaneWidget& widget, const engine::Node&) { widget.stop_tilt(); });
        LaneWidget* power_up = world_.lane_widgets().power_up_widget();
        if (power_up && world_.run_lifecycle().needsToTilt() && !power_up->is_tilting) power_up->tilt();
        return;
    }
    const Enemy* target = world_.shot_judge().find_closest_enemy();
    const bool allowed = world_.run_lifecycle().needsToTilt();
    for_each_lane_widget([&](LaneWidget& widget, const engine::Node& node) {
        if (target && node.name() == target->positionKey && allowed)
            widget.tilt();
        else
            widget.stop_tilt();
    });
}

void Tutorial::stop_all_tilts() {
    for_each_lane_widget([](LaneWidget& widget, const engine::Node&) { widget.stop_tilt(); });
    if (LaneWidget* power_up = world_.lane_widgets().power_up_widget()) power_up->stop_tilt();
}

void Tutorial::tutorial_power_up_hook() {
    if (!survival_due()) return;
    power_up_tutorial_pressed = true;
    // With this off, later calls of tilt_in_tutorial start no widget, lanes included, until it is
    // switched on again.
    world_.run_lifecycle().set_needsToTilt(false);
    stop_all_tilts();
}

void Tutorial::tutorial_hit_hook(Enemy& enemy) {
    if (!survival_due()) return;
    for_each_lane_widget([&](LaneWidget& widget, const engine::Node& node) {
        if (node.name() == enemy.positionKey) widget.stop_tilt();
    });
    // Picks the next hint at once instead of waiting for a delayed check. The hit lane was stopped
    // first, and tilts again if the next target comes from there.
    tilt_in_tutorial();
}

}  // namespace game
