/*
 * Lays out the panels as child sprites that take their textures from one shared set, and fades
 * their shader intensity with a tween held by each panel. The overlay keeps no list of its own:
 * panel() and panel_count() read the child list, so the order of creation is the panel index.
 */
#include "game/ui/lights_overlay.hpp"

#include <algorithm>

#include "engine/anim/property.hpp"
#include "engine/anim/tween_runner.hpp"

namespace game {

namespace {

const std::array<std::shared_ptr<const engine::Texture>, LIGHTS_PANEL_COUNT>& shared_panel_textures() {
    // Painting the vignette is the costly part; every overlay shares one set.
    static const auto textures = lights_panel_textures();
    return textures;
}

}  // namespace

LightsPanel::LightsPanel(std::string name) : Sprite2D(std::move(name)) {}

void LightsPanel::set_shader_intensity(double intensity) {
    // The qualified name reaches the base setter; unqualified, the call would find this method
    // again and recurse without end.
    engine::CanvasItem::set_shader_intensity(std::clamp(intensity, 0.0, 1.0));
}

void LightsPanel::fade_effect(double target) {
    if (!has_shader_effect() || !is_inside_tree()) return;
    // A fade still running is killed first, or two tweens would write the same intensity. The new
    // one starts from wherever the old one stopped.
    if (fade_) fade_->kill();
    auto intensity = engine::make_property<double>(
        this, [](LightsPanel& p) { return p.shader_intensity(); },
        [](LightsPanel& p, const double& v) { p.set_shader_intensity(v); });
    fade_ = engine::create_tween(*this);
    fade_->set_trans(engine::Trans::Linear);
    fade_->tween_property(intensity, target, FADE_SECONDS);
}

LightsOverlay::LightsOverlay(std::string name) : Node2D(std::move(name)) {
    for (int i = 0; i < LIGHTS_PANEL_COUNT; ++i) {
        const Placement& at = PANELS[static_cast<std::size_t>(i)];
        auto* panel = emplace_child<LightsPanel>("Panel" + std::to_string(i + 1));
        // Painted at the panel's size when first drawn: a run that never draws never paints them.
        panel->set_deferred_texture(at.size, [i] { return shared_panel_textures()[static_cast<std::size_t>(i)]; });
        panel->set_centered(false);
        panel->set_position(at.position);
        panel->set_opacity(PANEL_OPACITY);
        panel->set_shader_intensity(START_INTENSITY);
    }
}

void LightsOverlay::reset_lights() {
    for (int i = 0; i < panel_count(); ++i)
        if (LightsPanel* p = panel(i)) p->fade_effect(END_INTENSITY);
}

LightsPanel* LightsOverlay::panel(int index) const {
    // Out-of-range indices give null, and so does a child that is no LightsPanel, which is why
    // reset_lights() tests each result.
    if (index < 0 || index >= static_cast<int>(children().size())) return nullptr;
    return dynamic_cast<LightsPanel*>(children()[static_cast<std::size_t>(index)].get());
}

int LightsOverlay::panel_count() const { return static_cast<int>(children().size()); }

std::unique_ptr<engine::CanvasLayer> make_lights_layer() {
    auto light = std::make_unique<engine::CanvasLayer>("Light");
    light->set_layer(LightsOverlay::LAYER);
    light->emplace_child<LightsOverlay>();
    return light;
}

}  // namespace game
