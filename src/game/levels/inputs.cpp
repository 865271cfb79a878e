#include "game/levels/inputs.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/common/lanes.hpp"

namespace game {

namespace {

void add_slots(engine::VBoxContainer& column, Side side) {
    for (int slot = 0; slot < 3; ++slot) {
        for (const LaneInfo& lane : LANES) {
            if (lane.side != side || lane.slot != slot) continue;
            auto* s = column.emplace_child<engine::Control>(std::string(lane.key));
            s->expand_vertical = true;
        }
    }
}

}  // namespace

Inputs::Inputs() : CanvasLayer("Inputs") {
    left_ = emplace_child<engine::VBoxContainer>("LEFT");
    right_ = emplace_child<engine::VBoxContainer>("RIGHT");
    add_slots(*left_, Side::Left);
    add_slots(*right_, Side::Right);
}

void Inputs::ready() {
    const engine::Vec2 visible = tree()->system<engine::Viewport>().visible_size();
    const engine::Vec2 column{visible.x / 2.5, visible.y};
    for (engine::VBoxContainer* c : {left_, right_}) {
        c->set_custom_minimum_size(column);
        c->set_size(column);
    }
    left_->set_position({0.0, 0.0});
    right_->set_position({visible.x - column.x, 0.0});
}

engine::Control* Inputs::slot(std::string_view lane_key) const {
    for (engine::VBoxContainer* c : {left_, right_})
        if (auto* s = dynamic_cast<engine::Control*>(c->find_child(lane_key))) return s;
    return nullptr;
}

}  // namespace game
