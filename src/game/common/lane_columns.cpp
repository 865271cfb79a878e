/*
 * Fills the two side columns with lane cells and sets them against the screen's edges, with the
 * lane table deciding which cell goes where.
 */
#include "game/common/lane_columns.hpp"

namespace game {

void add_lane_cells(engine::VBoxContainer& column, Side side) {
    // The slot loop is outermost because the table lists the right side bottom first: slot 0 finds
    // TOP_RIGHT, its last entry, and puts it on top.
    for (int slot = 0; slot < 3; ++slot) {
        for (const LaneInfo& lane : LANES) {
            if (lane.side != side || lane.slot != slot) continue;
            auto* s = column.emplace_child<engine::Control>(std::string(lane.key));
            s->expand_vertical = true;
        }
    }
}

void place_lane_columns(engine::VBoxContainer& left, engine::VBoxContainer& right, engine::Vec2 visible) {
    const engine::Vec2 column{lane_column_width(visible), visible.y};
    for (engine::VBoxContainer* c : {&left, &right}) {
        c->set_custom_minimum_size(column);
        c->set_size(column);
    }
    left.set_position({0.0, 0.0});
    // With a visible width of 1280 the column is 512 wide and starts at x = 768.
    right.set_position({visible.x - column.x, 0.0});
}

}  // namespace game
