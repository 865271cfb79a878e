// World: the play field's wiring. It lives from the hand-over of the splash screen until the
// program exits, creates the field's fixed children and its parts, and connects them; each rule
// and each step of a run is a part's own. It binds the stored keys and takes an arena's spawn points.
#pragma once

#include <memory>

#include "engine/scene2d/node2d.hpp"
#include "game/common/lanes.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"
#include "game/levels/clock_hooks.hpp"
#include "game/levels/lane_widgets.hpp"
#include "game/levels/resource_cache.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/run_lifecycle.hpp"
#include "game/levels/shot_judge.hpp"
#include "game/levels/spawner.hpp"
#include "game/levels/survival_ramp.hpp"
#include "game/levels/tutorial.hpp"
#include "game/levels/tutorial_slot.hpp"
#include "game/ui/score_and_combo.hpp"

namespace game {

class Arena;
class Menu;
class Inputs;
class LightsOverlay;
class Player;

class World : public engine::Node2D {
public:
    explicit World(Services& services);
    ~World() override;

    // --- the play field's parts
    ResourceCache& resource_cache() { return resource_cache_; }
    Spawner& spawner() { return spawner_; }
    const Spawner& spawner() const { return spawner_; }
    SurvivalRamp& survival_ramp() { return survival_ramp_; }
    ShotJudge& shot_judge() { return shot_judge_; }
    const ShotJudge& shot_judge() const { return shot_judge_; }
    LaneWidgets& lane_widgets() { return lane_widgets_; }
    const LaneWidgets& lane_widgets() const { return lane_widgets_; }
    RunLifecycle& run_lifecycle() { return run_lifecycle_; }
    const RunLifecycle& run_lifecycle() const { return run_lifecycle_; }
    RunClockHooks& clock_hooks() { return clock_hooks_; }
    Tutorial& tutorial() { return own_tutorial_; }

    // Binds the stored keys, creates the arenas and the menu layer, builds the pattern pool.
    void ready() override;
    // The frame loop: power-up trigger, spawn stage, aiming, judgement of one lane press.
    void process(double delta) override;
    // Each lane with a marker in the arena's SpawnPositions takes the marker's point.
    void update_spawn_positions(engine::Node& selected_tileset);

    // The tutorial of the current run.
    TutorialSlot& tutorials() { return tutorials_; }

    // --- what the parts share: the services, the fixed children, the avatar and the lanes
    Services& services() const { return services_; }
    RunClock* timer() const { return timer_.get(); }
    LightsOverlay* lights() const;
    ScoreAndCombo* scoreAndCombo() const { return scoreAndCombo_.get(); }
    Arena* tilesetCastle() const;
    Arena* tilesetDark() const;
    Menu* menu() const;
    Inputs* inputs() const;
    engine::Node2D* enemies() const { return enemies_.get(); }
    engine::Node2D* bullets() const { return bullets_.get(); }
    // The avatar that takes part in runs, or null until the first run or the end of key remapping.
    engine::Node2D* player() const { return player_.get(); }
    Player* avatar() const;
    void set_player(engine::Node2D* who);
    const PerLane<engine::Vec2>& spawnPositions() const { return spawnPositions_; }

private:
    // The clock, the lights, the HUD, the lane widgets' layer and the containers of a run.
    void add_fixed_children();
    // Start-up steps, in the order ready() runs them.
    void connect_judgement();
    void _load_keybindings_from_settings();
    void _load_tilesets_menu_thread();
    void _add_tilesets_menu_to_scene();

    Services& services_;
    Global& global_;
    // Before the parts: the judgement holds it.
    PerLane<engine::Vec2> spawnPositions_ = default_spawn_points();
    ResourceCache resource_cache_;
    TutorialSlot tutorials_;
    Spawner spawner_{services_, global_, resource_cache_, spawnPositions_, tutorials_};
    SurvivalRamp survival_ramp_{services_, global_, resource_cache_, tutorials_};
    LaneWidgets lane_widgets_{services_, resource_cache_};
    ShotJudge shot_judge_{lane_widgets_.current_keys(), spawnPositions_};
    RunLifecycle run_lifecycle_{*this, services_, global_, spawner_, shot_judge_, lane_widgets_};
    ClockHooks clock_hooks_{services_};
    Tutorial own_tutorial_{*this, services_, global_};

    engine::Handle<RunClock> timer_;
    engine::Handle<LightsOverlay> lights_;
    engine::Handle<ScoreAndCombo> scoreAndCombo_;
    engine::Handle<Arena> tilesetCastle_;
    engine::Handle<Arena> tilesetDark_;
    engine::Handle<Menu> menu_;
    engine::Handle<engine::Node2D> enemies_;
    engine::Handle<engine::Node2D> bullets_;
    engine::Handle<Inputs> inputs_;
    engine::Handle<engine::Node2D> player_;
    // The same node as the Player it is (or none), found once per set_player: asked every frame.
    engine::Handle<Player> avatar_;
    // Created at start-up, added to the tree at the end of that frame.
    std::unique_ptr<Arena> pending_castle_;
    std::unique_ptr<Arena> pending_dark_;
    std::unique_ptr<Menu> pending_menu_;
};

// The play field's own layout: the world with its fixed children.
std::unique_ptr<World> make_world(Services& services);

}  // namespace game
