// The "Show lane keys" setting: when the lanes' key labels show. While learning, only while a hint
// makes one blink; always, every lane's label quietly at its slot; never, not even for a hint.
// Stored by name in settings.ini; the options screen steps through the choices in this order.
#pragma once

#include <span>

#include "game/global/named_choices.hpp"

namespace game {

enum class LaneKeysChoice { Learning, Always, Never };

inline constexpr NamedChoice<LaneKeysChoice> LANE_KEYS_TABLE[] = {
    {LaneKeysChoice::Learning, "learning", "options_lane_keys_learning"},
    {LaneKeysChoice::Always, "always", "options_lane_keys_always"},
    {LaneKeysChoice::Never, "never", "options_lane_keys_never"},
};
inline constexpr std::span<const NamedChoice<LaneKeysChoice>> LANE_KEYS{LANE_KEYS_TABLE};

}  // namespace game
