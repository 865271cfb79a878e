#include "game/templates.hpp"

#include "engine/input/key.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/lanes.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/speed_up_notice.hpp"

namespace game {

const std::vector<std::string_view>& critical_resources() {
    static const std::vector<std::string_view> list = {
        "scenes/levels/tileset_2", "scenes/levels/tileset",       "scenes/ui/menu",
        "scenes/actors/player/player", "scenes/actors/enemies/slime", "scenes/actors/enemies/mage",
        "scenes/ui/startTimer",    "scenes/input",                "scenes/ui/pop_up",
        "scenes/ui/tutorial",
    };
    return list;
}

void register_templates(engine::ResourceRegistry& registry, Services& services) {
    Services* s = &services;
    registry.register_factory(std::string(WORLD_SCENE), [s] { return make_world(*s); });
    registry.register_factory(std::string(World::tilesetCastleScene), [] { return make_castle_arena(); });
    registry.register_factory(std::string(World::tilesetDarkScene), [] { return make_dark_arena(); });
    registry.register_factory(std::string(World::menuScene), [s] { return std::make_unique<Menu>(*s); });
    registry.register_factory(std::string(World::popUpScene), [] { return std::make_unique<SpeedUpNotice>(); });
}

void declare_input_actions(engine::InputMap& map) {
    for (const LaneInfo& lane : LANES) {
        map.add_action(std::string(lane.key));
        map.action_add_event(std::string(lane.key), engine::KeyEvent{engine::key_from_name(lane.default_binding)});
    }
    map.add_action(std::string(POWERUP_ACTION));
    map.action_add_event(std::string(POWERUP_ACTION), engine::KeyEvent{engine::Key::Space});
    // The cancel key pauses and resumes a run and leaves key remapping.
    map.add_action("ui_cancel");
    map.action_add_event("ui_cancel", engine::KeyEvent{engine::Key::Escape});
    map.add_action("ui_accept");
    map.action_add_event("ui_accept", engine::KeyEvent{engine::Key::Enter});
    map.action_add_event("ui_accept", engine::KeyEvent{engine::Key::KpEnter});
}

}  // namespace game
