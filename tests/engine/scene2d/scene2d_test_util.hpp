// Shared helpers for the 2D scene tests: vector comparisons and stepping a tree by frames.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/math.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "(" << v.x << ", " << v.y << ")"; }

}  // namespace engine

namespace engine::test {

inline constexpr double FRAME = 1.0 / 60.0;
// The visible size the screen positions in these tests are worked out for.
inline constexpr Vec2 SCREEN{1152.0, 648.0};

inline ::testing::AssertionResult near(Vec2 actual, Vec2 expected, double tolerance = 1e-9) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), expected (" << expected.x
                                         << ", " << expected.y << ")";
}

// Angles compared on the circle, so -pi and pi agree.
inline ::testing::AssertionResult same_angle(double actual, double expected, double tolerance = 1e-9) {
    const double d = std::remainder(actual - expected, 2.0 * std::numbers::pi);
    if (std::abs(d) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << " rad, expected " << expected << " rad";
}

inline void step_frames(SceneTree& tree, int frames) {
    for (int i = 0; i < frames; ++i) tree.step(FRAME);
}

}  // namespace engine::test
