/*
 * Checks the easing function against a table of known values for each pairing of curve and ease,
 * then at the edges of its input. The two ends must be exact, while inner points get a small
 * tolerance. Progress outside 0 to 1 and enum values outside the known set must still give defined
 * results. Bounce has its own test, because its joints fall between the table's sample points.
 */
#include "engine/anim/easing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// Both lists are kept by hand. A curve added to the enum is not covered by the clamping test until
// it is added here, nor by the value test until it has rows in CURVES.
constexpr std::array ALL_TRANS = {Trans::Linear, Trans::Sine, Trans::Quint,  Trans::Quad,    Trans::Cubic, Trans::Quart,
                                  Trans::Expo,   Trans::Back, Trans::Bounce, Trans::Elastic, Trans::Circ};
constexpr std::array ALL_EASES = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};

// Prints the enums' numeric values, which need not match the positions in the lists above.
std::string describe(Trans trans, Ease ease_type) {
    return "trans " + std::to_string(static_cast<int>(trans)) + " ease " + std::to_string(static_cast<int>(ease_type));
}

// Worked out from the curve formulas (In shape; Out(t) = 1 - In(1 - t); InOut and OutIn run one
// shape over each half). Columns: t = 0, 0.25, 0.5, 0.75, 1.
struct CurveCase {
    Trans trans;
    Ease ease_type;
    // The first and last columns only complete the row: the test checks the ends against the
    // literals 0 and 1 and reads just the three inner values.
    std::array<double, 5> expected;
};

// Quad at t = 0.25 shows how a row set is derived. In is 0.25^2 = 0.0625, and Out is 1 - 0.75^2 =
// 0.4375. InOut is half of In(0.5), 0.25 / 2 = 0.125, and OutIn is half of Out(0.5), 0.75 / 2 =
// 0.375. Back and Elastic leave the 0 to 1 range on purpose, so inner values must not be clamped.
constexpr CurveCase CURVES[] = {
    {Trans::Linear, Ease::In, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::Linear, Ease::Out, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::Linear, Ease::InOut, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::Linear, Ease::OutIn, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::Sine, Ease::In, {0, 0.0761204674887, 0.292893218813, 0.617316567635, 1}},
    {Trans::Sine, Ease::Out, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
    {Trans::Sine, Ease::InOut, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
    {Trans::Sine, Ease::OutIn, {0, 0.353553390593, 0.5, 0.646446609407, 1}},
    {Trans::Quint, Ease::In, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {Trans::Quint, Ease::Out, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {Trans::Quint, Ease::InOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {Trans::Quint, Ease::OutIn, {0, 0.484375, 0.5, 0.515625, 1}},
    {Trans::Quad, Ease::In, {0, 0.0625, 0.25, 0.5625, 1}},
    {Trans::Quad, Ease::Out, {0, 0.4375, 0.75, 0.9375, 1}},
    {Trans::Quad, Ease::InOut, {0, 0.125, 0.5, 0.875, 1}},
    {Trans::Quad, Ease::OutIn, {0, 0.375, 0.5, 0.625, 1}},
    {Trans::Cubic, Ease::In, {0, 0.015625, 0.125, 0.421875, 1}},
    {Trans::Cubic, Ease::Out, {0, 0.578125, 0.875, 0.984375, 1}},
    {Trans::Cubic, Ease::InOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {Trans::Cubic, Ease::OutIn, {0, 0.4375, 0.5, 0.5625, 1}},
    {Trans::Quart, Ease::In, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Trans::Quart, Ease::Out, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Trans::Quart, Ease::InOut, {0, 0.03125, 0.5, 0.96875, 1}},
    {Trans::Quart, Ease::OutIn, {0, 0.46875, 0.5, 0.53125, 1}},
    {Trans::Expo, Ease::In, {0, 0.00552427172802, 0.03125, 0.176776695297, 1}},
    {Trans::Expo, Ease::Out, {0, 0.823223304703, 0.96875, 0.994475728272, 1}},
    {Trans::Expo, Ease::InOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {Trans::Expo, Ease::OutIn, {0, 0.484375, 0.5, 0.515625, 1}},
    // Overshoot 1.70158: In(t) = 2.70158 t^3 - 1.70158 t^2.
    {Trans::Back, Ease::In, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {Trans::Back, Ease::Out, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {Trans::Back, Ease::InOut, {0, -0.04384875, 0.5, 1.04384875, 1}},
    {Trans::Back, Ease::OutIn, {0, 0.54384875, 0.5, 0.45615125, 1}},
    {Trans::Bounce, Ease::In, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {Trans::Bounce, Ease::Out, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {Trans::Bounce, Ease::InOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {Trans::Bounce, Ease::OutIn, {0, 0.3828125, 0.5, 0.6171875, 1}},
    {Trans::Elastic, Ease::In, {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
    {Trans::Elastic, Ease::Out, {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
    {Trans::Elastic, Ease::InOut, {0, -0.0078125, 0.5, 1.0078125, 1}},
    {Trans::Elastic, Ease::OutIn, {0, 0.5078125, 0.5, 0.4921875, 1}},
    {Trans::Circ, Ease::In, {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
    {Trans::Circ, Ease::Out, {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
    {Trans::Circ, Ease::InOut, {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
    {Trans::Circ, Ease::OutIn, {0, 0.433012701892, 0.5, 0.566987298108, 1}},
};

// Exact ends are a real demand on some curves: the Expo shape 2^(10(t - 1)) alone would give about
// 0.00098 at t = 0, not 0.
TEST(EasingCurve, MatchesValuesWorkedOutFromTheFormulas) {
    constexpr double TS[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (const CurveCase& c : CURVES) {
        SCOPED_TRACE(describe(c.trans, c.ease_type));
        // The ends are exact, not merely close: a finished animation lands on its value.
        EXPECT_EQ(ease(0.0, c.trans, c.ease_type), 0.0);
        EXPECT_EQ(ease(1.0, c.trans, c.ease_type), 1.0);
        // Runs over indexes 1 to 3. The tolerance of 1e-9 leaves room for table values rounded to
        // twelve digits.
        for (std::size_t i = 1; i + 1 < std::size(TS); ++i)
            EXPECT_NEAR(ease(TS[i], c.trans, c.ease_type), c.expected[i], 1e-9) << "t = " << TS[i];
    }
}

// NaN must come out as 0. It compares false with any number, so a check such as t < 0 would not
// catch it. The results are compared exactly, for overshooting curves too.
TEST(EasingCurve, ClampsProgressOutsideTheUnitRange) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    const struct {
        double t;
        double expected;
    } cases[] = {
        {-0.5, 0.0}, {-INF, 0.0}, {std::nan(""), 0.0}, {1.0000001, 1.0}, {7.0, 1.0}, {INF, 1.0},
    };
    for (Trans trans : ALL_TRANS)
        for (Ease ease_type : ALL_EASES)
            for (const auto& c : cases)
                EXPECT_EQ(ease(c.t, trans, ease_type), c.expected) << describe(trans, ease_type) << " t = " << c.t;
}

TEST(EasingCurve, OutOfRangeEnumValuesDoNotBreakTheCurve) {
    // An unknown curve must act as Linear, which returns 0.25 unchanged.
    EXPECT_DOUBLE_EQ(ease(0.25, static_cast<Trans>(200), Ease::In), 0.25);
    // An unknown ease must act as In. The value tells them apart: Quad gives 0.0625 for In, but
    // 0.4375 for Out, 0.125 for InOut and 0.375 for OutIn.
    EXPECT_DOUBLE_EQ(ease(0.25, Trans::Quad, static_cast<Ease>(200)), 0.0625);
    EXPECT_EQ(ease(1.0, static_cast<Trans>(200), static_cast<Ease>(200)), 1.0);
}

// Bounce is piecewise: each arc must land on 1 where the next one takes off, and the last arc
// is the small one near the end.
TEST(EasingBounce, ArcsMeetAtTheGroundAndTheLastArcIsSmall) {
    // The joints are probed just before and just after, so both neighbouring arcs are measured.
    // The steepest slope there is 5.5, so a shift of 1e-12 moves the value by far less than the
    // 1e-9 allowed.
    for (double joint : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75}) {
        EXPECT_NEAR(ease(joint - 1e-12, Trans::Bounce, Ease::Out), 1.0, 1e-9) << joint;
        EXPECT_NEAR(ease(joint + 1e-12, Trans::Bounce, Ease::Out), 1.0, 1e-9) << joint;
    }
    // 7.5625 * (0.95 - 2.625 / 2.75)^2 + 0.984375
    EXPECT_NEAR(ease(0.95, Trans::Bounce, Ease::Out), 0.98453125, 1e-9);
    // The mirrored point: In(0.05) = 1 - Out(0.95) = 0.01546875.
    EXPECT_NEAR(ease(0.05, Trans::Bounce, Ease::In), 1.0 - 0.98453125, 1e-9);
}

}  // namespace
}  // namespace engine
