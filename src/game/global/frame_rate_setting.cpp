#include "game/global/frame_rate_setting.hpp"

#include <algorithm>

#include "engine/platform/frame_pacing.hpp"

namespace game {

namespace {

struct ChoiceText {
    FrameRateChoice choice;
    std::string_view name;
    std::string_view caption_key;
};

constexpr ChoiceText TEXTS[] = {
    {FrameRateChoice::Display, "display", "options_frame_rate_display"},
    {FrameRateChoice::Fps120, "120", "options_frame_rate_120"},
    {FrameRateChoice::Fps240, "240", "options_frame_rate_240"},
    {FrameRateChoice::Unlimited, "unlimited", "options_frame_rate_unlimited"},
};

const ChoiceText& text_of(FrameRateChoice choice) {
    return *std::find_if(std::begin(TEXTS), std::end(TEXTS),
                         [choice](const ChoiceText& t) { return t.choice == choice; });
}

}  // namespace

std::string_view frame_rate_name(FrameRateChoice choice) {
    return text_of(choice).name;
}

std::optional<FrameRateChoice> frame_rate_from_name(std::string_view name) {
    for (const ChoiceText& t : TEXTS)
        if (t.name == name) return t.choice;
    return std::nullopt;
}

std::string_view frame_rate_caption_key(FrameRateChoice choice) {
    return text_of(choice).caption_key;
}

FrameRateChoice next_frame_rate(FrameRateChoice choice) {
    const auto at = std::find(FRAME_RATE_CHOICES.begin(), FRAME_RATE_CHOICES.end(), choice);
    return at + 1 == FRAME_RATE_CHOICES.end() ? FRAME_RATE_CHOICES.front() : *(at + 1);
}

double held_frame_rate(FrameRateChoice choice, double display_rate) {
    switch (choice) {
        case FrameRateChoice::Display:
            return display_rate > 0.0 ? display_rate : engine::FALLBACK_DISPLAY_RATE;
        case FrameRateChoice::Fps120:
            return 120.0;
        case FrameRateChoice::Fps240:
            return 240.0;
        case FrameRateChoice::Unlimited:
            return 0.0;
    }
    return engine::FALLBACK_DISPLAY_RATE;
}

}  // namespace game
