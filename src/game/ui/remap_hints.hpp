// RemapHints: the marks of key remapping over the arena. One hint per action, in the order the
// actions are bound, standing where that action's lane widget stands in a run: `tl`, `ml`, `bl` in
// the top, middle and bottom cells of the left column LEFT; `br`, `bm`, `bt` in the bottom,
// middle and top cells of the right column RIGHT; `pu` at the centre object PowerUp. A lane's hint
// stands beside that lane's portal as the remapping camera shows it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/ui/box_container.hpp"
#include "engine/ui/panel.hpp"
#include "game/common/lanes.hpp"

namespace game {

class RemapHints : public engine::Control {
public:
    static constexpr std::size_t COUNT = 7;

    RemapHints();

    // Room between a portal and the hint that points at it.
    static constexpr double PORTAL_GAP = 12.0;
    // The notice's height on screen, as a share of it, and its letters.
    static constexpr double CONFIRM_AT = 0.78;
    static constexpr int CONFIRM_FONT_SIZE = 28;

    // Lays the columns out over `visible` and puts each lane's hint beside its portal as the
    // camera shows it at `zoom`; the power-up's at the centre.
    void layout(engine::Vec2 visible, double zoom);
    engine::PanelContainer* label(std::size_t index) const;
    void hide_all();
    void show_label(std::size_t index);
    void hide_label(std::size_t index);
    // A short notice over the arena below the avatar, for what is said as the controls screen
    // closes: it holds, fades and frees itself.
    void confirm(const std::string& text);
    static constexpr double CONFIRM_HOLD_SECONDS = 1.2;
    static constexpr double CONFIRM_FADE_SECONDS = 0.6;

private:
    void beside_portal(engine::PanelContainer& hint, const engine::Control& cell, engine::Rect2 portal, Side side);

    engine::VBoxContainer* left_ = nullptr;
    engine::VBoxContainer* right_ = nullptr;
    engine::Control* power_up_ = nullptr;
    std::array<engine::PanelContainer*, COUNT> labels_{};
};

}  // namespace game
