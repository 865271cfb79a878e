/*
 * Lookups and text helpers over the lane table, whose order gives every index used here.
 */
#include "game/common/lanes.hpp"

#include <cctype>

namespace game {

std::optional<std::size_t> lane_index(std::string_view key) {
    for (std::size_t i = 0; i < LANES.size(); ++i)
        if (LANES[i].key == key) return i;
    return std::nullopt;
}

bool is_lane_key(std::string_view key) { return lane_index(key).has_value(); }

// Only the first match is swapped, and the else keeps a fresh "RIGHT" from being turned back:
// TOP_LEFT gives TOP_RIGHT. A text with neither word comes back unchanged.
std::string mirror_lane(std::string_view key) {
    std::string out(key);
    if (auto at = out.find("LEFT"); at != std::string::npos)
        out.replace(at, 4, "RIGHT");
    else if (auto at2 = out.find("RIGHT"); at2 != std::string::npos)
        out.replace(at2, 5, "LEFT");
    return out;
}

std::string to_upper(std::string_view text) {
    std::string out(text);
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

PerLane<engine::Vec2> default_spawn_points() {
    PerLane<engine::Vec2> points{};
    for (std::size_t i = 0; i < LANES.size(); ++i) points[i] = LANES[i].default_spawn;
    return points;
}

}  // namespace game
