// RemapHints: the marks of key remapping over the arena. One hint per action, in the order the
// actions are bound, standing where that action's lane widget stands in a run: `tl`, `ml`, `bl` in
// the top, middle and bottom cells of the left column LEFT; `br`, `bm`, `bt` in the bottom,
// middle and top cells of the right column RIGHT; `pu` at the centre object PowerUp.
#pragma once

#include <array>
#include <cstddef>

#include "engine/ui/box_container.hpp"
#include "engine/ui/panel.hpp"

namespace game {

class RemapHints : public engine::Control {
public:
    static constexpr std::size_t COUNT = 7;

    RemapHints();

    // Lays the columns out over `visible` and centres each hint in its place.
    void layout(engine::Vec2 visible);
    engine::PanelContainer* label(std::size_t index) const;
    void hide_all();
    void show_label(std::size_t index);
    void hide_label(std::size_t index);

private:
    engine::VBoxContainer* left_ = nullptr;
    engine::VBoxContainer* right_ = nullptr;
    engine::Control* power_up_ = nullptr;
    std::array<engine::PanelContainer*, COUNT> labels_{};
};

}  // namespace game
