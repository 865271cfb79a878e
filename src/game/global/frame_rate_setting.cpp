/*
 * Maps a frame rate choice to a number, using the monitor's rate only for Display.
 */
#include "game/global/frame_rate_setting.hpp"

#include "engine/platform/frame_pacing.hpp"

namespace game {

double held_frame_rate(FrameRateChoice choice, double display_rate) {
    switch (choice) {
        case FrameRateChoice::Display:
            // An unknown rate of 0 can't pass through, as callers would take it for no limit.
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
