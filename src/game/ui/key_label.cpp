/*
 * Draws a key or button name on a cap and controls when it can be seen. Each frame process()
 * compares the stored setting and the last used device with what is shown, and changes the label
 * only on a difference. The opacity has two writers, the blink while is_tilting is set and
 * rest_opacity() otherwise, so the tween is dropped before a resting value is set.
 */
#include "game/ui/key_label.hpp"

#include <algorithm>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/theme.hpp"
#include "game/global/config_file_manager.hpp"

namespace game {

KeyLabel::KeyLabel(std::string name, std::string text, std::string pad_text)
    : Label(std::move(name)), key_text_(std::move(text)), pad_text_(std::move(pad_text)) {
    // Key names are shown as they are, never looked up as text keys.
    set_auto_translate(false);
    set_text(key_text_);
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_vertical_alignment(engine::VerticalAlignment::Center);
    set_custom_minimum_size({SIDE, SIDE});
    set_theme_type_variation("KeyLabel");
    set_opacity(0.0);
}

void KeyLabel::ready() {
    Label::ready();
    follow_setting();
    follow_device();
}

void KeyLabel::process(double) {
    follow_setting();
    follow_device();
}

void KeyLabel::follow_device() {
    if (!tree()) return;
    const bool on_pad = tree()->input().last_device() == engine::BindingDevice::Gamepad;
    // A label without a key name shows its button name even on the keyboard; one without a button
    // name keeps its key on a pad.
    const bool pad = !pad_text_.empty() && (on_pad || key_text_.empty());
    const std::string& wanted = pad ? pad_text_ : key_text_;
    if (text() != wanted) set_text(wanted);
}

void KeyLabel::follow_setting() {
    const ConfigFileManager* config = ConfigFileManager::of(*this);
    // The revision spares a reload of the setting on every frame. It starts empty, so the first
    // call with a config loads it.
    if (!config || settings_revision_ == config->config().revision()) return;
    settings_revision_ = config->config().revision();
    const LaneKeysChoice was = lane_keys_;
    lane_keys_ = config->load_lane_keys();
    if (lane_keys_ == was) return;
    if (lane_keys_ == LaneKeysChoice::Never) stop_tilt();
    // During a blink the opacity is left to the tween, and stop_tilt() applies the new resting
    // value later.
    if (!is_tilting) set_opacity(rest_opacity());
}

double KeyLabel::rest_opacity() const {
    return at_lane_slot && lane_keys_ == LaneKeysChoice::Always ? QUIET : 0.0;
}

void KeyLabel::tilt() {
    if (lane_keys_ == LaneKeysChoice::Never) return;
    if (!field_allows_tilt()) return;
    if (is_tilting) return;
    is_tilting = true;
    drop_tilt_tween();
    start_blink(*this, engine::props::opacity(this), DIM, 1.0);
}

void KeyLabel::stop_tilt() {
    if (!is_tilting) return;
    is_tilting = false;
    drop_tilt_tween();
    set_opacity(rest_opacity());
}

engine::Rect2 KeyLabel::cap_rect() const {
    const engine::Rect2 text = text_rect();
    // Text 40 wide would need 68 with its padding, so the cap stays at 84; text 100 wide gives a
    // cap of 128.
    const engine::Vec2 cap{std::max(CAP, text.size.x + 2.0 * CAP_PADDING), std::max(CAP, text.size.y)};
    return {(size() - cap) / 2.0, cap};
}

void KeyLabel::draw(engine::Canvas& canvas) const {
    theme_style("normal").draw(canvas, cap_rect());
    Label::draw(canvas);
    // Drawn again a pixel to the right: the one face the game ships has no bold.
    const engine::Transform2D at = canvas.transform();
    engine::Transform2D right = at;
    // The step goes through the current transform, so it follows any turn or scale of the canvas.
    right.origin = at.xform({1.0, 0.0});
    canvas.set_transform(right);
    Label::draw(canvas);
    canvas.set_transform(at);
}

}  // namespace game
