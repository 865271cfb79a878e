#include "game/ui/key_label.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"

namespace game {

KeyLabel::KeyLabel(std::string name, std::string text) : Label(std::move(name)) {
    // Key names are shown as they are, never looked up as text keys.
    set_auto_translate(false);
    set_text(std::move(text));
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_vertical_alignment(engine::VerticalAlignment::Center);
    set_custom_minimum_size({SIDE, SIDE});
    set_theme_type_variation("KeyLabel");
    set_opacity(0.0);
}

void KeyLabel::tilt() {
    if (!field_allows_tilt()) return;
    if (is_tilting) return;
    is_tilting = true;
    drop_tilt_tween();
    start_blink(*this, engine::props::opacity(this), 0.0, 1.0);
}

void KeyLabel::stop_tilt() {
    if (!is_tilting) return;
    is_tilting = false;
    drop_tilt_tween();
    set_opacity(0.0);
}

}  // namespace game
