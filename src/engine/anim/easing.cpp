#include "engine/anim/easing.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr std::size_t TRANS_COUNT = static_cast<std::size_t>(Trans::Circ) + 1;
constexpr std::size_t EASE_COUNT = static_cast<std::size_t>(Ease::OutIn) + 1;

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
template <Trans T>
double ease_in(double t) {
    // Pinning the ends keeps every composed curve exact at 0, 0.5 and 1.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    if constexpr (T == Trans::Sine)
        return 1.0 - std::cos(t * PI / 2.0);
    else if constexpr (T == Trans::Quad)
        return t * t;
    else if constexpr (T == Trans::Cubic)
        return t * t * t;
    else if constexpr (T == Trans::Quart)
        return t * t * t * t;
    else if constexpr (T == Trans::Quint)
        return t * t * t * t * t;
    else if constexpr (T == Trans::Expo)
        return std::pow(2.0, 10.0 * t - 10.0);
    else if constexpr (T == Trans::Circ)
        return 1.0 - std::sqrt(1.0 - t * t);
    else if constexpr (T == Trans::Back)
        return (BACK_OVERSHOOT + 1.0) * t * t * t - BACK_OVERSHOOT * t * t;
    else if constexpr (T == Trans::Bounce)
        return 1.0 - bounce_out(1.0 - t);
    else if constexpr (T == Trans::Elastic)
        return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * PI / 3.0));
    else
        return t;
}

template <Trans T>
double ease_out(double t) {
    return 1.0 - ease_in<T>(1.0 - t);
}

template <Trans T, Ease E>
double eased(double t) {
    if (!(t > 0.0)) return 0.0;  // also NaN
    if (t >= 1.0) return 1.0;
    if constexpr (E == Ease::Out)
        return ease_out<T>(t);
    else if constexpr (E == Ease::InOut)
        return t < 0.5 ? ease_in<T>(2.0 * t) / 2.0 : 0.5 + ease_out<T>(2.0 * t - 1.0) / 2.0;
    else if constexpr (E == Ease::OutIn)
        return t < 0.5 ? ease_out<T>(2.0 * t) / 2.0 : 0.5 + ease_in<T>(2.0 * t - 1.0) / 2.0;
    else
        return ease_in<T>(t);
}

// Row by shape, column by direction, in the order of the enums.
template <std::size_t... I>
constexpr std::array<EaseCurve, sizeof...(I)> curve_table(std::index_sequence<I...>) {
    return {&eased<static_cast<Trans>(I / EASE_COUNT), static_cast<Ease>(I % EASE_COUNT)>...};
}

constexpr auto CURVES = curve_table(std::make_index_sequence<TRANS_COUNT * EASE_COUNT>{});

}  // namespace

EaseCurve ease_curve(Trans trans, Ease ease_type) {
    // An out-of-range shape animates linearly; an out-of-range direction is In.
    auto shape = static_cast<std::size_t>(trans);
    auto direction = static_cast<std::size_t>(ease_type);
    if (shape >= TRANS_COUNT) shape = static_cast<std::size_t>(Trans::Linear);
    if (direction >= EASE_COUNT) direction = static_cast<std::size_t>(Ease::In);
    return CURVES[shape * EASE_COUNT + direction];
}

double ease(double t, Trans trans, Ease ease_type) {
    return ease_curve(trans, ease_type)(t);
}

}  // namespace engine
