// Inputs: the screen-space layer of the lane widgets. Two columns, LEFT and RIGHT, each with three
// slots named after the lanes of its side, top to bottom, sharing the column's height.
#pragma once

#include "engine/scene2d/canvas_layer.hpp"
#include "engine/ui/box_container.hpp"

namespace game {

class Inputs : public engine::CanvasLayer {
public:
    Inputs();

    engine::VBoxContainer& left() { return *left_; }
    engine::VBoxContainer& right() { return *right_; }
    // The slot of a lane, or null for a text that is no lane key.
    engine::Control* slot(std::string_view lane_key) const;

    void ready() override;

private:
    engine::VBoxContainer* left_ = nullptr;
    engine::VBoxContainer* right_ = nullptr;
};

}  // namespace game
