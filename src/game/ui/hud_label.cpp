/*
 * Draws a HUD number whose turn and scale can be animated about a pivot. The position, pivot,
 * angle and scale are kept as separate fields, and apply() rebuilds the whole local transform from
 * them, so place() and a running bump can change their own part without losing the other's.
 */
#include "game/ui/hud_label.hpp"

#include "engine/anim/property.hpp"
#include "engine/anim/tween_runner.hpp"
#include "engine/base/math.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

namespace {

// The gold of a record being beaten.
const engine::Color RECORD_GOLD{0xFF / 255.0, 0xD6 / 255.0, 0x5C / 255.0, 1.0};

}  // namespace

HudLabel::HudLabel(std::string name) : Label(std::move(name)) {
    set_auto_translate(false);
}

void HudLabel::show(std::string_view text, bool gold) {
    set_text(text);
    gold_ = gold;
    set_font_color_override(gold ? std::optional<engine::Color>(RECORD_GOLD) : std::nullopt);
}

void HudLabel::place(engine::Vec2 at) {
    set_position(at);
    at_ = at;
    apply();
}

void HudLabel::set_bump(double degrees, double scale) {
    rotation_degrees_ = degrees;
    scale_ = scale;
    apply();
}

// The pivot stays fixed whatever the scale: with at_ (100, 50), pivot (10, 0), no turn and scale
// 1.2, the pivot remains at (110, 50) while the label's origin moves to (98, 50).
void HudLabel::apply() {
    // Turned and scaled about the pivot: position + pivot, then the turn, then back by the pivot.
    const engine::Transform2D about =
        engine::Transform2D::make(at_ + pivot_, engine::deg_to_rad(rotation_degrees_), {scale_, scale_});
    set_local_transform(about * engine::Transform2D::make(-pivot_, 0.0, {1.0, 1.0}));
}

void HudLabel::bump(engine::Vec2 pivot, double start_degrees, double start_scale) {
    // The old tween would otherwise go on writing the same angle and scale as the new one.
    if (bump_) bump_->kill();
    pivot_ = pivot;
    if (is_inside_tree() && reduced_motion(*this)) {
        set_bump(0.0, 1.0);
        return;
    }
    set_bump(start_degrees, start_scale);
    if (!is_inside_tree()) return;
    // Each setter passes on the other value as it is now, so the two parallel animations do not
    // undo each other.
    auto scale = engine::make_property<double>(
        this, [](HudLabel& l) { return l.scale_; },
        [](HudLabel& l, const double& v) { l.set_bump(l.rotation_degrees_, v); });
    auto turn = engine::make_property<double>(
        this, [](HudLabel& l) { return l.rotation_degrees_; },
        [](HudLabel& l, const double& v) { l.set_bump(v, l.scale_); });
    bump_ = engine::create_tween(*this);
    bump_->set_parallel(true);
    bump_->set_trans(engine::Trans::Bounce);
    bump_->set_ease(engine::Ease::Out);
    bump_->tween_property(scale, 1.0, BUMP_SECONDS);
    bump_->tween_property(turn, 0.0, BUMP_SECONDS);
}

}  // namespace game
