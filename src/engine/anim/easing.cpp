#include "engine/anim/easing.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double BACK_OVERSHOOT = 1.70158;

// Bounce is defined by its Out shape: four parabolic arcs of shrinking height.
double bounce_out(double t) {
    constexpr double N = 7.5625;
    constexpr double D = 2.75;
    if (t < 1.0 / D) return N * t * t;
    if (t < 2.0 / D) {
        t -= 1.5 / D;
        return N * t * t + 0.75;
    }
    if (t < 2.5 / D) {
        t -= 2.25 / D;
        return N * t * t + 0.9375;
    }
    t -= 2.625 / D;
    return N * t * t + 0.984375;
}

// The In shape of each curve on [0, 1]; the other directions are built from it.
double ease_in(Trans trans, double t) {
    // Pinning the ends keeps every composed curve exact at 0, 0.5 and 1.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (trans) {
        case Trans::Linear:
            return t;
        case Trans::Sine:
            return 1.0 - std::cos(t * PI / 2.0);
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Quart:
            return t * t * t * t;
        case Trans::Quint:
            return t * t * t * t * t;
        case Trans::Expo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Trans::Circ:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Trans::Back:
            return (BACK_OVERSHOOT + 1.0) * t * t * t - BACK_OVERSHOOT * t * t;
        case Trans::Bounce:
            return 1.0 - bounce_out(1.0 - t);
        case Trans::Elastic:
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * PI / 3.0));
    }
    return t;  // an out-of-range enum value animates linearly
}

double ease_out(Trans trans, double t) {
    return 1.0 - ease_in(trans, 1.0 - t);
}

}  // namespace

double ease(double t, Trans trans, Ease ease_type) {
    if (!(t > 0.0)) return 0.0;  // also NaN
    if (t >= 1.0) return 1.0;
    switch (ease_type) {
        case Ease::In:
            return ease_in(trans, t);
        case Ease::Out:
            return ease_out(trans, t);
        case Ease::InOut:
            return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 0.5 + ease_out(trans, 2.0 * t - 1.0) / 2.0;
        case Ease::OutIn:
            return t < 0.5 ? ease_out(trans, 2.0 * t) / 2.0 : 0.5 + ease_in(trans, 2.0 * t - 1.0) / 2.0;
    }
    return ease_in(trans, t);
}

}  // namespace engine
