// World: the play-field controller. It lives from the hand-over of the splash screen until the
// program exits, owns the containers of everything in a run, creates objects from templates
// through its own cache, binds the stored keys, and takes the spawn points from an arena.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/template.hpp"
#include "engine/scene2d/node2d.hpp"
#include "game/levels/lanes.hpp"
#include "game/levels/run_clock.hpp"
#include "game/services.hpp"

namespace game {

class Arena;
class Menu;
class Inputs;

class World : public engine::Node2D {
public:
    using TemplateMap = std::map<std::string, engine::TemplatePtr, std::less<>>;

    static constexpr std::string_view tilesetCastleScene = "scenes/levels/tileset_2";
    static constexpr std::string_view tilesetDarkScene = "scenes/levels/tileset";
    static constexpr std::string_view menuScene = "scenes/ui/menu";
    static constexpr std::string_view startTimerScene = "scenes/ui/startTimer";
    static constexpr std::string_view newAreaScene = "scenes/input";
    static constexpr std::string_view popUpScene = "scenes/ui/pop_up";
    static constexpr std::string_view tutorialScene = "scenes/ui/tutorial";
    static constexpr std::array<std::string_view, 2> enemyScenes = {"scenes/actors/enemies/slime",
                                                                    "scenes/actors/enemies/mage"};

    explicit World(Services& services);
    ~World() override;

    void set_preloaded_resources(TemplateMap resources);
    // A new instance of the template at `path`: handed-over templates first, then the own cache.
    std::unique_ptr<engine::Node> load_resource(std::string_view path);
    template <class T>
    std::unique_ptr<T> load_resource_as(std::string_view path) {
        std::unique_ptr<engine::Node> node = load_resource(path);
        if (auto* typed = dynamic_cast<T*>(node.get())) {
            node.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }
    void update_spawn_positions(engine::Node& selected_tileset);

    void ready() override;

    // Start-up steps, in the order ready() runs them.
    void _load_keybindings_from_settings();
    void _load_tilesets_menu_thread();
    void _add_tilesets_menu_to_scene();

    void _on_menu_to_menu();

    // --- spawn patterns
    // Rebuilds the pool of layout 3 from the base patterns and the unlocked extra ones.
    void set_all_patterns();
    // The next pattern into current_pattern, from pattern_index 0; recorded in the history.
    void generate_new_pattern();
    Pattern mirror_pattern(const Pattern& pattern) const;

    // --- survival ramp, at every tick of the run clock
    void _on_timer_time_elapsed(double totalSeconds);
    // The survival tutorial's own ramp, which replaces the normal one while that tutorial is due.
    std::function<void(double)> tutorial_timer_ramp;

    Services& services() const { return services_; }

    // --- fields
    TemplateMap preloaded_resources;
    TemplateMap _resource_cache;

    engine::Handle<RunClock> timer;
    engine::Handle<engine::Node2D> circle;
    engine::Handle<engine::Node2D> scoreAndCombo;
    engine::Handle<Arena> tilesetCastle;
    engine::Handle<Arena> tilesetDark;
    engine::Handle<Menu> menu;

    int shots = 0;
    int hits = 0;
    double accuracy = 0.0;
    engine::Handle<engine::Node2D> player;
    bool needsToTilt = true;
    bool is_zooming = false;
    bool power_up_tutorial_pressed = false;
    PerLane<engine::Vec2> spawnPositions = default_spawn_points();
    std::map<int, std::vector<Pattern>> totalPatterns{{1, {}}, {2, {}}, {3, {}}};
    std::vector<Pattern> patternHistory;
    int current_enemy_type = 0;
    double spawn_timer = 0.0;
    Pattern current_pattern;
    int pattern_index = 0;
    bool is_paused = false;
    // Lane layout -> (action name -> lane key), in lane-table order.
    std::map<int, std::vector<std::pair<std::string, std::string>>> key_mapping;
    std::vector<std::pair<std::string, std::string>> current_keys;

private:
    Services& services_;
    // Created at start-up, added to the tree at the end of that frame.
    std::unique_ptr<Arena> pending_castle_;
    std::unique_ptr<Arena> pending_dark_;
    std::unique_ptr<Menu> pending_menu_;
};

// The play field's own layout: the world with its fixed children.
std::unique_ptr<World> make_world(Services& services);

}  // namespace game
