/*
 * Tells the engine how to build the game's scenes and which inputs trigger its actions.
 * `register_templates` ties each scene path to a function that the registry can call later:
 * factories build a node directly, while loaders return a shared template. Most of the work is
 * therefore put off until a scene is asked for, and the functions reach the game's services
 * through a captured pointer. `declare_input_actions` is independent of this and only fills the
 * input map with default bindings.
 */
#include "game/templates.hpp"

#include "engine/input/key.hpp"
#include "game/actors/enemies/enemy_templates.hpp"
#include "game/actors/player/player.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/common/cancel_key.hpp"
#include "game/common/gamepad_layout.hpp"
#include "game/common/lanes.hpp"
#include "game/global/global.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/start_timer.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/projectiles/shockwave.hpp"
#include "game/scenes/touch_zone.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/mission_completed_banner.hpp"
#include "game/ui/speed_up_notice.hpp"
#include "game/ui/tutorial_hint.hpp"

namespace game {

namespace {

// The static local paints the texture on the first call and hands out the same shared pointer
// afterwards. It also keeps its own reference, so the texture outlives the arenas that use it.
std::shared_ptr<const engine::Texture> castle_floor() {
    static const auto floor = castle_arena_texture();
    return floor;
}

std::shared_ptr<const engine::Texture> dark_floor() {
    static const auto floor = dark_arena_texture();
    return floor;
}

}  // namespace

// Holds views, not copies, so the path constants behind them must live as long as the program.
// Keep each entry in step with a path that gets registered, as a view here registers nothing by
// itself.
const std::vector<std::string_view>& critical_resources() {
    static const std::vector<std::string_view> list = {
        scene_paths::TILESET_CASTLE,  scene_paths::TILESET_DARK, scene_paths::MENU,        Player::SCENE,
        scene_paths::ENEMIES[0],      scene_paths::ENEMIES[1],   scene_paths::START_TIMER, scene_paths::TOUCH_ZONE,
        scene_paths::SPEED_UP_NOTICE, scene_paths::TUTORIAL,
    };
    return list;
}

void register_templates(engine::ResourceRegistry& registry, Services& services) {
    // The lambdas below copy this pointer, not the services, so `services` must stay alive at the
    // same address for as long as the registry may call them.
    Services* s = &services;
    // The lights overlay's panels are painted when first drawn, not with the preloaded art.
    registry.register_loader(std::string(WORLD_SCENE), [s](engine::LoadProgress&) {
        // The inner lambda needs its own copy of the pointer, because the template can call it
        // long after the loader has returned.
        return std::make_shared<const engine::Template>(std::string(WORLD_SCENE), [s] { return make_world(*s); });
    });
    // The arenas' backdrops are painted once per process, when an arena is first drawn.
    registry.register_factory(std::string(scene_paths::TILESET_CASTLE), [] { return make_castle_arena(castle_floor); });
    // Passes the function itself rather than its result; calling it here would paint the floor
    // during registration.
    registry.register_factory(std::string(scene_paths::TILESET_DARK), [] { return make_dark_arena(dark_floor); });
    // `global` is looked up on each call, not at registration, so the menu can be registered
    // before the game state exists. The return type is spelled out because the two returns,
    // `nullptr` and a `Menu` pointer, would not deduce to one type.
    registry.register_factory(std::string(scene_paths::MENU), [s]() -> std::unique_ptr<engine::Node> {
        // Made only once the game state is there.
        if (!s->global) return nullptr;
        return std::make_unique<Menu>(*s, *s->global);
    });
    registry.register_factory(std::string(AppliedNotice::SCENE), [] { return std::make_unique<AppliedNotice>(); });
    registry.register_factory(std::string(MissionCompletedBanner::SCENE),
                              [] { return std::make_unique<MissionCompletedBanner>(); });
    registry.register_factory(std::string(scene_paths::SPEED_UP_NOTICE),
                              [] { return std::make_unique<SpeedUpNotice>(); });
    registry.register_loader(std::string(Player::SCENE),
                             [s](engine::LoadProgress&) { return load_player_template(*s); });
    registry.register_loader(std::string(Bullet::SCENE), [](engine::LoadProgress&) { return load_bullet_template(); });
    registry.register_loader(std::string(Shockwave::SCENE),
                             [](engine::LoadProgress&) { return load_shockwave_template(); });
    register_enemy_templates(registry, services);
    // The lane touch zone; on the simulated phone a mouse press stands in for a touch.
    registry.register_factory(std::string(scene_paths::TOUCH_ZONE),
                              [s] { return std::make_unique<TouchZone>(s->system.os_name == "Android"); });
    registry.register_factory(std::string(scene_paths::START_TIMER), [] { return std::make_unique<StartTimer>(); });
    registry.register_factory(std::string(scene_paths::TUTORIAL), [s] { return std::make_unique<TutorialHint>(*s); });
}

void declare_input_actions(engine::InputMap& map) {
    for (const LaneInfo& lane : LANES) {
        map.add_action(std::string(lane.key));
        // The lane's default key is stored as text and turned into a key code here, so the name in
        // the lane table must be one that `key_from_name` knows.
        map.action_add_event(std::string(lane.key), engine::KeyEvent{engine::key_from_name(lane.default_binding)});
    }
    map.add_action(std::string(POWERUP_ACTION));
    map.action_add_event(std::string(POWERUP_ACTION), engine::KeyEvent{engine::Key::Space});
    // Only adds events and declares no actions, so it runs after the lanes and the power-up are in
    // the map. A table entry for a new action needs an `add_action` of its own.
    for (const GamepadDefault& d : GAMEPAD_DEFAULTS)
        map.action_add_event(d.action, engine::GamepadButtonEvent{0, d.button, true});
    // The cancel key pauses and resumes a run and leaves key remapping.
    map.add_action("ui_cancel");
    map.action_add_event("ui_cancel", engine::KeyEvent{CANCEL_KEY});
    map.action_add_event("ui_cancel", engine::GamepadButtonEvent{0, GAMEPAD_CANCEL, true});
    map.add_action("ui_back");
    map.action_add_event("ui_back", engine::GamepadButtonEvent{0, GAMEPAD_BACK, true});
    map.add_action("ui_accept");
    // The main and keypad Enter keys are separate key codes, so each needs its own event.
    map.action_add_event("ui_accept", engine::KeyEvent{engine::Key::Enter});
    map.action_add_event("ui_accept", engine::KeyEvent{engine::Key::KpEnter});
    map.action_add_event("ui_accept", engine::GamepadButtonEvent{0, engine::GamepadButton::South, true});
}

}  // namespace game
