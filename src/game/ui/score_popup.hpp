// ScorePopup: the short-lived text that shows a kill's points or a penalty where it happened.
// It tilts, bounces from its creator's scale down to 4, then rises and fades, and frees itself
// 0.9 s after it appeared. With reduced motion it stands still, upright at 4, and only fades.
// Large, outlined text in its value's colour keeps it readable over both arenas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/scene2d/label2d.hpp"

namespace game {

// What a text with inline markup shows: the visible characters, the colour of its colour tag
// and whether it waves. Unknown bracketed text is shown as it stands.
struct InlineMarkup {
    std::string plain;
    std::optional<engine::Color> color;
    bool wave = false;
};
InlineMarkup parse_inline_markup(std::string_view text);

class ScorePopup : public engine::Label2D {
public:
    static constexpr std::string_view WAVE = "[wave amp=100 freq=4]";
    static constexpr std::string_view PENALTY_COLOR = "[color=#FF0000]";
    static constexpr double CREATOR_SCALE = 5.0;
    static constexpr double TILT_DEGREES = 5.0;
    static constexpr double SETTLED_SCALE = 4.0;
    static constexpr double BOUNCE_SECONDS = 0.3;
    static constexpr double RISE_PIXELS = 50.0;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.5;
    // Its own lifetime limit, well past the animation: a pop-up whose animation was stopped
    // (every running animation can be stopped at once) still goes away.
    static constexpr double MAX_LIFETIME = 2.0;
    // Text size and dark outline, in the pop-up's own pixels (it is drawn at scale 4 to 5).
    static constexpr int FONT_SIZE = 24;
    static constexpr int OUTLINE = 2;

    ScorePopup();

    // The text a kill or a penalty gives a pop-up: wave, colour tag, then the signed value
    // ("+100", "-500").
    static std::string make_text(std::string_view color_tag, int64_t signed_points);

    // Set by the creator before the pop-up is added, as are its position and scale.
    std::string textToUse;

    // How textToUse was read when the pop-up appeared.
    const InlineMarkup& markup() const { return markup_; }

    void ready() override;
    void process(double delta) override;

private:
    InlineMarkup markup_;
    double age_ = 0.0;
};

}  // namespace game
