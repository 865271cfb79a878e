// LightsOverlay: the object `Circle` under the play field's `Light` layer. Six shaded panels, two
// columns of three bands, darken the arena toward its outer edges; each carries the shader
// effect "intensity", which the end of every run fades to END_INTENSITY.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/anim/tween.hpp"
#include "engine/base/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "game/art/actor_art.hpp"

namespace game {

// One panel: a sprite drawn with the "intensity" effect.
class LightsPanel : public engine::Sprite2D {
public:
    static constexpr double FADE_SECONDS = 0.2;

    explicit LightsPanel(std::string name = "Panel");

    // Animates "intensity" linearly from its current value to `target`; a panel without the
    // effect is left alone.
    void fade_effect(double target);
    void set_shader_intensity(double intensity);

private:
    std::shared_ptr<engine::Tween> fade_;
};

class LightsOverlay : public engine::Node2D {
public:
    // The panels are faint by themselves; the effect scales that further.
    static constexpr double PANEL_OPACITY = 0.1;
    // Full strength while the first run is played; every ended run settles it at END_INTENSITY.
    static constexpr double START_INTENSITY = 1.0;
    static constexpr double END_INTENSITY = 0.6;
    static constexpr int LAYER = 0;  // above the world canvas, below the lane widgets and menus

    struct Placement {
        engine::Vec2 position;
        engine::Vec2 size;
    };
    static constexpr std::array<Placement, LIGHTS_PANEL_COUNT> PANELS = {{
        {{0.0, 0.0}, {470.0, 241.0}},
        {{0.0, 241.0}, {470.0, 175.0}},
        {{0.0, 416.0}, {470.0, 231.0}},
        {{683.0, 0.0}, {470.0, 241.0}},
        {{683.0, 241.0}, {470.0, 175.0}},
        {{683.0, 416.0}, {470.0, 231.0}},
    }};

    // Builds its six panels; lights_panel_textures() (painted once and shared) on first draw.
    explicit LightsOverlay(std::string name = "Circle");

    // Every panel fades to END_INTENSITY.
    void reset_lights();

    LightsPanel* panel(int index) const;
    int panel_count() const;
};

// The screen-space layer `Light` holding the overlay `Circle`.
std::unique_ptr<engine::CanvasLayer> make_lights_layer();

}  // namespace game
