// The "Frame rate" setting: the rate the windowed game holds while it is played. Stored by name
// in settings.ini; the options screen steps through the choices in this order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class FrameRateChoice { Display, Fps120, Fps240, Unlimited };

inline constexpr std::array<FrameRateChoice, 4> FRAME_RATE_CHOICES{FrameRateChoice::Display, FrameRateChoice::Fps120,
                                                                   FrameRateChoice::Fps240, FrameRateChoice::Unlimited};

// "display", "120", "240", "unlimited".
std::string_view frame_rate_name(FrameRateChoice choice);
std::optional<FrameRateChoice> frame_rate_from_name(std::string_view name);
// The text key of the options screen's caption for the choice.
std::string_view frame_rate_caption_key(FrameRateChoice choice);
// The next choice on the options screen, back to the first after the last.
FrameRateChoice next_frame_rate(FrameRateChoice choice);

// Frames a second to hold; 0 is no limit. `display_rate` is the monitor's, 0 when unknown.
double held_frame_rate(FrameRateChoice choice, double display_rate);

}  // namespace game
