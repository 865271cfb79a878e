// The "Frame rate" setting: the rate the windowed game holds while it is played. Stored by name
// in settings.ini; the options screen steps through the choices in this order.
#pragma once

#include <span>

#include "game/global/named_choices.hpp"

namespace game {

enum class FrameRateChoice { Display, Fps120, Fps240, Unlimited };

inline constexpr NamedChoice<FrameRateChoice> FRAME_RATE_TABLE[] = {
    {FrameRateChoice::Display, "display", "options_frame_rate_display"},
    {FrameRateChoice::Fps120, "120", "options_frame_rate_120"},
    {FrameRateChoice::Fps240, "240", "options_frame_rate_240"},
    {FrameRateChoice::Unlimited, "unlimited", "options_frame_rate_unlimited"},
};
inline constexpr std::span<const NamedChoice<FrameRateChoice>> FRAME_RATE{FRAME_RATE_TABLE};

// Frames a second to hold; 0 is no limit. `display_rate` is the monitor's, 0 when unknown.
double held_frame_rate(FrameRateChoice choice, double display_rate);

}  // namespace game
