// The two side columns of lane cells, LEFT and RIGHT: three cells each, named after the lanes of
// their side, top to bottom, sharing the column's height; each column as wide as the visible width
// over 2.5. The lane widgets of a run and the hints of key remapping stand in the same cells.
#pragma once

#include "engine/ui/box_container.hpp"
#include "game/common/lanes.hpp"

namespace game {

inline constexpr double LANE_COLUMN_SHARE = 2.5;

inline double lane_column_width(engine::Vec2 visible) {
    return visible.x / LANE_COLUMN_SHARE;
}

// The three cells of `side` added to `column`, top to bottom.
void add_lane_cells(engine::VBoxContainer& column, Side side);
// LEFT against the left edge, RIGHT against the right one, both the full visible height.
void place_lane_columns(engine::VBoxContainer& left, engine::VBoxContainer& right, engine::Vec2 visible);

}  // namespace game
