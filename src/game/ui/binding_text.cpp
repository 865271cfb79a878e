/*
 * Turns the first event bound to an action into display text, ruling out an unknown action and an
 * empty event list before it reads the front event.
 */
#include "game/ui/binding_text.hpp"

#include <variant>

#include "engine/input/input_map.hpp"
#include "game/common/services.hpp"

namespace game {

std::string binding_text(const engine::InputMap& map, const Services& services, std::string_view action) {
    if (!map.has_action(action)) return {};
    const auto& events = map.action_get_events(action);
    if (events.empty()) return {};
    // Without a key_label function, the engine's key name serves.
    if (const auto* key = std::get_if<engine::KeyEvent>(&events.front()))
        return services.key_label ? services.key_label(key->key) : std::string(engine::key_name(key->key));
    return engine::event_text(events.front());
}

}  // namespace game
