/*
 * Maps the lane onto the node's own x axis by moving to one end and rotating, so draw() can lay
 * plain upright rectangles along it. One opacity tween, started in ready(), dims the whole drawing
 * and frees the node when it ends.
 */
#include "game/ui/lane_flash.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

namespace {

const engine::Color MISS_RED{1.0, 0.16, 0.12, 1.0};

}  // namespace

LaneFlash::LaneFlash(engine::Vec2 from, engine::Vec2 to, std::string name) : Node2D(std::move(name)) {
    const engine::Vec2 along = to - from;
    length_ = along.length();
    set_position(from);
    set_rotation(along.angle());
}

void LaneFlash::ready() {
    set_opacity(reduced_motion(*this) ? REDUCED_PEAK : PEAK);
    auto tween = engine::create_tween(*this);
    tween->set_trans(engine::Trans::Quad).set_ease(engine::Ease::In);
    tween->tween_property(engine::props::opacity(this), 0.0, SECONDS);
    tween->finished.connect(*this, [this] { queue_free(); });
}

void LaneFlash::draw(engine::Canvas& canvas) const {
    if (length_ <= START) return;
    // The band covers what lies beyond START: a length of 590 gives (590 - 90) / 10 = 50 per step,
    // with rectangles starting at x = 90, 140 and so on to 540, their alpha falling from 1.0 to
    // 0.1.
    const double step = (length_ - START) / STEPS;
    for (int i = 0; i < STEPS; ++i) {
        // Brightest beside the avatar, where the player looks.
        const double fade = 1.0 - static_cast<double>(i) / STEPS;
        engine::Color c = MISS_RED;
        c.a = fade;
        canvas.draw_rect({{START + step * i, -WIDTH / 2.0}, {step, WIDTH}}, c);
        // A brighter core line along the middle.
        c.a = fade * 0.9;
        canvas.draw_rect({{START + step * i, -WIDTH / 8.0}, {step, WIDTH / 4.0}}, {1.0, 0.75, 0.6, c.a});
    }
}

}  // namespace game
