#include "game/ui/score_popup.hpp"

#include <memory>

#include "engine/anim/tween_runner.hpp"
#include "engine/scene2d/properties.hpp"

namespace game {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Handles one bracketed tag (without its brackets); false when it is no tag this label knows.
bool apply_tag(std::string_view tag, InlineMarkup& out) {
    constexpr std::string_view COLOR = "color=";
    if (tag.starts_with(COLOR)) {
        const auto color = parse_html_color(tag.substr(COLOR.size()));
        if (!color) return false;
        // One colour per label: the first colour tag decides.
        if (!out.color) out.color = color;
        return true;
    }
    if (tag == "wave" || tag.starts_with("wave ")) {
        out.wave = true;
        return true;
    }
    return tag == "/color" || tag == "/wave";
}

}  // namespace

std::optional<engine::Color> parse_html_color(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    double channels[4] = {1.0, 1.0, 1.0, 1.0};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = hex_digit(text[i]);
        const int lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<double>(hi * 16 + lo) / 255.0;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

InlineMarkup parse_inline_markup(std::string_view text) {
    InlineMarkup out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i + 1);
            if (close != std::string_view::npos && apply_tag(text.substr(i + 1, close - i - 1), out)) {
                i = close + 1;
                continue;
            }
        }
        out.plain += text[i];
        ++i;
    }
    return out;
}

ScorePopup::ScorePopup() : engine::Label2D("ScorePopup") {
    set_scale({CREATOR_SCALE, CREATOR_SCALE});
}

std::string ScorePopup::make_text(std::string_view color_tag, int64_t signed_points) {
    std::string text(WAVE);
    text += color_tag;
    text += signed_points < 0 ? "-" : "+";
    // Negating INT64_MIN overflows; its magnitude is written through unsigned arithmetic.
    const uint64_t magnitude = signed_points < 0 ? uint64_t{0} - static_cast<uint64_t>(signed_points)
                                                 : static_cast<uint64_t>(signed_points);
    text += std::to_string(magnitude);
    return text;
}

void ScorePopup::ready() {
    const double tilt = tree()->random().randf() < 0.5 ? TILT_DEGREES : -TILT_DEGREES;
    set_rotation_degrees(tilt);

    markup_ = parse_inline_markup(textToUse);
    set_text(markup_.plain);
    if (markup_.color) set_self_modulate(*markup_.color);

    const double placed_y = position().y;
    auto tween = engine::create_tween(*this);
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
