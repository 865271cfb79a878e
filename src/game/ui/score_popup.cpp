#include "game/ui/score_popup.hpp"

#include <charconv>
#include <memory>

#include "engine/anim/tween_runner.hpp"
#include "engine/render/markup.hpp"
#include "engine/scene2d/properties.hpp"
#include "game/global/reduced_motion.hpp"

namespace game {

InlineMarkup parse_inline_markup(std::string_view text) {
    // Scratch kept between calls: a pop-up comes with every kill.
    thread_local engine::MarkupText parsed;
    engine::parse_markup_into(text, parsed);
    InlineMarkup out;
    out.plain = parsed.text;
    // One colour per pop-up: the first coloured character decides; any waving one makes it wave.
    for (const engine::MarkupStyle& style : parsed.styles) {
        if (!out.color && style.color) out.color = style.color;
        out.wave = out.wave || style.wave;
    }
    return out;
}

ScorePopup::ScorePopup() : engine::Label2D("ScorePopup") {
    set_scale({CREATOR_SCALE, CREATOR_SCALE});
    set_font_size(FONT_SIZE);
    set_outline_size(OUTLINE);
    set_outline_color({0.04, 0.02, 0.06, 0.9});
}

std::string ScorePopup::make_text(std::string_view color_tag, int64_t signed_points) {
    std::string text;
    // The sign and at most twenty digits: one allocation for the whole text.
    text.reserve(WAVE.size() + color_tag.size() + 21);
    text += WAVE;
    text += color_tag;
    text += signed_points < 0 ? "-" : "+";
    // Negating INT64_MIN overflows; its magnitude is written through unsigned arithmetic.
    const uint64_t magnitude = signed_points < 0 ? uint64_t{0} - static_cast<uint64_t>(signed_points)
                                                 : static_cast<uint64_t>(signed_points);
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
    return text;
}

void ScorePopup::ready() {
    // Drawn even when still: the shared random sequence stays the same with either setting.
    const double tilt = tree()->random().randf() < 0.5 ? TILT_DEGREES : -TILT_DEGREES;

    markup_ = parse_inline_markup(textToUse);
    set_text(markup_.plain);
    if (markup_.color) set_self_modulate(*markup_.color);

    auto tween = engine::create_tween(*this);
    if (reduced_motion(*this)) {
        set_scale({SETTLED_SCALE, SETTLED_SCALE});
        tween->tween_interval(BOUNCE_SECONDS);
        tween->tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
        tween->finished.connect(*this, [this] { queue_free(); });
        return;
    }
    set_rotation_degrees(tilt);
    const double placed_y = position().y;
    tween->tween_property(engine::props::scale(this), engine::Vec2{SETTLED_SCALE, SETTLED_SCALE}, BOUNCE_SECONDS)
        .set_trans(engine::Trans::Bounce)
        .set_ease(engine::Ease::InOut);
    tween->parallel()
        .tween_property(engine::props::rotation(this), 0.0, BOUNCE_SECONDS)
        .set_trans(engine::Trans::Bounce)
        .set_ease(engine::Ease::InOut);
    tween->tween_property(engine::props::position_y(this), placed_y - RISE_PIXELS, RISE_SECONDS);
    tween->parallel().tween_property(engine::props::opacity(this), 0.0, FADE_SECONDS);
    tween->finished.connect(*this, [this] { queue_free(); });
}

void ScorePopup::process(double delta) {
    age_ += delta;
    if (age_ >= MAX_LIFETIME && !is_queued_for_deletion()) queue_free();
}

}  // namespace game
