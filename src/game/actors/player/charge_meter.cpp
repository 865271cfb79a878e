/*
 * Shows the owner's power-up charge as a ring, with a key cap once it is full. Each process()
 * takes a fresh share from the owner, moves the pulse clock on and calls on_charged() when the
 * charge has just filled or the input device has changed since the key was named. draw() and
 * cap_rect() only read what process() left behind, so the picture is that of the last processed
 * frame. The owner and the services are held by reference and must outlive the meter.
 */
#include "game/actors/player/charge_meter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/binding_label.hpp"
#include "game/common/lanes.hpp"
#include "game/common/services.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

namespace {

const engine::Color EMPTY{0.03, 0.02, 0.08, 0.55};
const engine::Color FILLED{0.55, 0.86, 1.0, 0.95};
const engine::Color GOLD{1.0, 0.84, 0.36, 1.0};
const engine::Color CAP{0.05, 0.04, 0.11, 0.92};
const engine::Color KEY_TEXT{1.0, 0.96, 0.84, 1.0};
constexpr double CAP_BORDER = 5.0;

}  // namespace

ChargeMeter::ChargeMeter(const Player& owner, const Services& services, std::string name)
    : Node2D(std::move(name)), owner_(owner), services_(services) {
    auto* key = emplace_child<engine::Label2D>("Key");
    key->set_font_size(KEY_FONT_SIZE);
    key->set_scale({KEY_SCALE, KEY_SCALE});
    key->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    key->set_self_modulate(KEY_TEXT);
    // Drawn a pixel wider all round in its own colour: the one face the game ships has no bold.
    key->set_outline_size(1);
    key->set_outline_color(KEY_TEXT);
    key->hide();
    key_ = key;
}

void ChargeMeter::process(double delta) {
    // Taken before share_ is replaced; afterwards the step from charging to charged could no
    // longer be seen.
    const bool was_charged = charged();
    share_ = owner_.charge_share();
    steady_ = reduced_motion(services_);
    // A clock held at 0 keeps the cosine in draw() at 1, which is a steady glow of 1.0.
    time_ = steady_ ? 0.0 : time_ + delta;
    // Named again when the player turns from the keyboard to a pad or back while it is charged.
    engine::SceneTree* t = tree();
    const engine::BindingDevice device = t ? t->input().last_device() : engine::BindingDevice::KeyboardMouse;
    if (charged() && (!was_charged || device != named_for_)) on_charged();
    if (!charged() && key_) key_->hide();
}

void ChargeMeter::on_charged() {
    if (!key_) return;
    const bool touch = services_.system.os_name == "Android";
    engine::SceneTree* t = tree();
    // Recorded even if the text turns out empty; otherwise process() would see a changed device
    // and call this again every frame.
    named_for_ = t ? t->input().last_device() : engine::BindingDevice::KeyboardMouse;
    const std::string text =
        touch || !t ? std::string() : binding_label(t->input_map(), POWERUP_ACTION, named_for_, services_.key_label);
    // The text goes in first, because the position below depends on the label's size.
    key_->set_text(text);
    // Centred under the ring: the label's y is its top.
    key_->set_position({0.0, CAP_Y - key_->size().y * KEY_SCALE / 2.0});
    // An empty text hides the label, which makes cap_rect() empty and has draw() leave out the
    // cap.
    key_->set_visible(!text.empty());
}

engine::Rect2 ChargeMeter::cap_rect() const {
    if (!key_ || !key_->visible()) return {};
    const engine::Vec2 text = key_->size() * KEY_SCALE;
    // The cap is never narrower than its text is high, so a single letter does not get a sliver. A
    // text of 60 by 100 gives a cap of 128 by 114.
    const engine::Vec2 size{std::max(text.x, text.y) + 2.0 * CAP_PADDING, text.y + CAP_PADDING};
    return {{-size.x / 2.0, CAP_Y - size.y / 2.0}, size};
}

void ChargeMeter::draw(engine::Canvas& canvas) const {
    if (!share_) return;
    // Counts lit segments with a fraction: a share of 0.55 gives 16.5, so segments 0 to 15 are
    // full, 16 is half lit and the rest stay dark.
    const double lit = *share_ * SEGMENTS;
    // Charged: a slow glow, held steady with reduced motion.
    const double glow = 0.8 + 0.2 * std::cos(time_ * PULSE_PER_SECOND * 2.0 * std::numbers::pi);
    // Each segment is placed from this saved transform, not from the previous segment's, and the
    // cap needs it back after the loop.
    const engine::Transform2D at = canvas.transform();
    for (int i = 0; i < SEGMENTS; ++i) {
        // Starts at the top and runs clockwise, as y points down. The half step puts a segment in
        // the middle of its 12 degrees, so the first sits at -84 degrees.
        const double angle = -std::numbers::pi / 2.0 + 2.0 * std::numbers::pi * (i + 0.5) / SEGMENTS;
        const engine::Vec2 centre{std::cos(angle) * RADIUS, std::sin(angle) * RADIUS};
        canvas.set_transform(at * engine::Transform2D::make(centre, angle + std::numbers::pi / 2.0, {1.0, 1.0}));
        const engine::Rect2 outer{{-SEGMENT_LENGTH / 2.0 - 3.0, -SEGMENT_DEPTH / 2.0 - 3.0},
                                  {SEGMENT_LENGTH + 6.0, SEGMENT_DEPTH + 6.0}};
        canvas.draw_rect(outer, EMPTY);
        engine::Color c = charged() ? GOLD : FILLED;
        // The segment being filled lights up with its second.
        const double part = std::clamp(lit - i, 0.0, 1.0);
        // Skips only the light: the dark backing is already drawn, so an unfilled segment still
        // shows as empty.
        if (part <= 0.0) continue;
        // When charged, the alpha swings between 0.6 and 1.0; while filling, it grows with the
        // segment's own part.
        c.a *= charged() ? glow : part;
        canvas.draw_rect({{-SEGMENT_LENGTH / 2.0, -SEGMENT_DEPTH / 2.0}, {SEGMENT_LENGTH, SEGMENT_DEPTH}}, c);
    }
    canvas.set_transform(at);
    const engine::Rect2 cap = cap_rect();
    if (cap.size.x <= 0.0) return;
    const engine::Rect2 rim{cap.position - engine::Vec2{CAP_BORDER, CAP_BORDER},
                            cap.size + engine::Vec2{2.0 * CAP_BORDER, 2.0 * CAP_BORDER}};
    engine::Color rim_color = GOLD;
    rim_color.a = glow;
    canvas.draw_rect(rim, rim_color);
    canvas.draw_rect(cap, CAP);
}

}  // namespace game
