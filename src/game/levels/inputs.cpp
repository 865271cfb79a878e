/*
 * Builds the two lane columns with their slots at construction, and places them once the layer is
 * ready, because the visible size is reached through the scene tree.
 */
#include "game/levels/inputs.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/common/lane_columns.hpp"

namespace game {

Inputs::Inputs() : CanvasLayer("Inputs") {
    left_ = emplace_child<engine::VBoxContainer>("LEFT");
    right_ = emplace_child<engine::VBoxContainer>("RIGHT");
    add_lane_cells(*left_, Side::Left);
    add_lane_cells(*right_, Side::Right);
}

void Inputs::ready() {
    place_lane_columns(*left_, *right_, tree()->system<engine::Viewport>().visible_size());
}

engine::Control* Inputs::slot(std::string_view lane_key) const {
    // LEFT is searched before RIGHT; a child that is no Control is passed over.
    for (engine::VBoxContainer* c : {left_, right_})
        if (auto* s = dynamic_cast<engine::Control*>(c->find_child(lane_key))) return s;
    return nullptr;
}

}  // namespace game
