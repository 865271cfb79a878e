// Easing curves for animations: a transition shape (how the value moves) and an ease direction
// (which end of the motion the shape applies to).
#pragma once

#include <cstdint>

namespace engine {

// The shape of the motion.
enum class Trans : uint8_t { Linear, Sine, Quint, Quad, Cubic, Quart, Expo, Back, Bounce, Elastic, Circ };

// Which end of the motion the shape is applied to.
enum class Ease : uint8_t {
    In,     // slow start
    Out,    // slow end
    InOut,  // slow at both ends: In over the first half, Out over the second
    OutIn,  // fast at both ends: Out over the first half, In over the second
};

// Eased progress for `t` in [0, 1]; `t` outside that range (or NaN) is clamped. Every curve gives
// exactly 0 at 0 and exactly 1 at 1; Back and Elastic leave [0, 1] in between.
double ease(double t, Trans trans, Ease ease_type);

// One curve with its shape and direction fixed, for a step that eases every frame: found once,
// it costs no choice per call. ease_curve(trans, ease_type)(t) == ease(t, trans, ease_type).
using EaseCurve = double (*)(double t);
EaseCurve ease_curve(Trans trans, Ease ease_type);

}  // namespace engine
