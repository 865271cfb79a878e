// The six lanes: their keys, sides, default spawn points, default bindings and widget slots, in
// the order of the lane table (also the scan order of the shot judgement).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"

namespace game {

enum class Side { Left, Right };

struct LaneInfo {
    std::string_view key;
    Side side;
    int slot;  // 0 top, 1 middle, 2 bottom within its column
    engine::Vec2 default_spawn;
    std::string_view default_binding;
};

inline constexpr std::size_t LANE_COUNT = 6;

inline constexpr std::array<LaneInfo, LANE_COUNT> LANES = {{
    {"TOP_LEFT", Side::Left, 0, {-705.0, -150.0}, "S"},
    {"MID_LEFT", Side::Left, 1, {-705.0, 324.0}, "D"},
    {"BOT_LEFT", Side::Left, 2, {-705.0, 798.0}, "F"},
    {"BOT_RIGHT", Side::Right, 2, {1850.0, 798.0}, "J"},
    {"MID_RIGHT", Side::Right, 1, {1850.0, 324.0}, "K"},
    {"TOP_RIGHT", Side::Right, 0, {1850.0, -150.0}, "L"},
}};

inline constexpr std::string_view POWERUP_ACTION = "POWERUP";
inline constexpr std::string_view POWERUP_DEFAULT_BINDING = "Space";

// Index of a lane key in the lane table; exact match only.
std::optional<std::size_t> lane_index(std::string_view key);
bool is_lane_key(std::string_view key);
// Swaps "LEFT" and "RIGHT".
std::string mirror_lane(std::string_view key);
std::string to_upper(std::string_view text);

// A value per lane, indexed in lane-table order.
template <class T>
using PerLane = std::array<T, LANE_COUNT>;

PerLane<engine::Vec2> default_spawn_points();

// Lane action name -> lane key, in scan order.
using LaneKeys = std::vector<std::pair<std::string, std::string>>;

}  // namespace game

namespace game {

// A spawn pattern: an ordered list of lane keys.
using Pattern = std::vector<std::string>;

}  // namespace game
