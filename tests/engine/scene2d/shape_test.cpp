/*
 * Checks how circles and rectangles are placed in global space and whether two placed shapes
 * overlap. A shape and its node's transform go through place_shape, which gives a record with
 * centre, radius and bounds, or nothing when the numbers cannot be used; shapes_overlap takes two
 * such pairs and answers directly. Tables of named cases keep the geometry close to the limit on
 * both sides, so a slightly wrong formula changes an answer.
 */
#include "engine/scene2d/shape.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

// Takes degrees to keep the tables readable and converts them to radians for Transform2D::make.
Transform2D at(Vec2 position, double degrees = 0.0, Vec2 scale = {1, 1}) {
    return Transform2D::make(position, deg_to_rad(degrees), scale);
}

TEST(ShapeOverlap, ExactTestsAgreeWithGeometry) {
    struct Case {
        const char* name;
        Shape a;
        Transform2D ta;
        Shape b;
        Transform2D tb;
        bool overlap;
    };
    const CircleShape unit_circle{1.0, {}};
    const RectShape square{{2, 2}, {}};  // half-extent 1
    // The near misses come in pairs. A circle at (1.8, 1.8) is 0.8 * sqrt(2) = 1.13 from the box
    // corner (1, 1) and misses, while at (1.6, 1.6) it is 0.85 away and hits. Along the diagonal a
    // box turned by 45 degrees shows a flat side at distance 1, so a unit circle misses at 1.5 *
    // sqrt(2) = 2.12 and hits at 1.84. Its corner reaches sqrt(2) along x: from 2.5 that leaves
    // 1.09, a miss, but 0.94 once the box is scaled by 1.1.
    const std::vector<Case> cases = {
        {"circles apart", unit_circle, at({0, 0}), unit_circle, at({2.5, 0}), false},
        {"circles overlapping", unit_circle, at({0, 0}), unit_circle, at({1.9, 0}), true},
        {"circles touching do not overlap", unit_circle, at({0, 0}), unit_circle, at({2, 0}), false},
        {"circle inside circle", CircleShape{5, {}}, at({0, 0}), unit_circle, at({1, 1}), true},
        {"circle scaled by its node", unit_circle, at({0, 0}, 0, {3, 3}), unit_circle, at({3.5, 0}), true},
        {"circle offset moves with rotation", CircleShape{1, {10, 0}}, at({0, 0}, 90), unit_circle, at({0, 10}), true},
        {"circle beside box", unit_circle, at({1.9, 0}), square, at({0, 0}), true},
        {"circle clear of box side", unit_circle, at({2.1, 0}), square, at({0, 0}), false},
        // In these the bounds overlap and the shapes do not (or only just do).
        {"circle off a box corner", unit_circle, at({1.8, 1.8}), square, at({0, 0}), false},
        {"circle reaching a box corner", unit_circle, at({1.6, 1.6}), square, at({0, 0}), true},
        {"circle inside box", CircleShape{0.1, {}}, at({0.2, 0.3}), square, at({0, 0}), true},
        {"circle off a rotated box's flat side", unit_circle, at({1.5, 1.5}), square, at({0, 0}, 45), false},
        {"circle on a rotated box's flat side", unit_circle, at({1.3, 1.3}), square, at({0, 0}, 45), true},
        {"circle clear of a rotated box's corner", unit_circle, at({2.5, 0}), square, at({0, 0}, 45), false},
        {"circle over a rotated box's corner", unit_circle, at({2.5, 0}), square, at({0, 0}, 45, {1.1, 1.1}), true},
        {"boxes side by side", square, at({0, 0}), square, at({1.9, 0}), true},
        {"boxes touching do not overlap", square, at({0, 0}), square, at({2, 0}), false},
        {"diamond edge clear of box corner", square, at({0, 0}), square, at({2.2, 2.2}, 45), false},
        {"diamond edge over box corner", square, at({0, 0}), square, at({1.6, 1.6}, 45), true},
        {"diamond corner in box", square, at({0, 0}), square, at({2.3, 0}, 45), true},
        {"diamond beside box", square, at({0, 0}), square, at({2.5, 0}, 45), false},
        {"two rotated boxes", square, at({0, 0}, 30), square, at({1.2, 1.2}, -20), true},
        {"long thin rotated box crosses", RectShape{{20, 0.2}, {}}, at({0, 0}, 45), square, at({6, 6}), true},
        {"long thin rotated box misses", RectShape{{20, 0.2}, {}}, at({0, 0}, 45), square, at({6, -6}), false},
        {"rect offset under scale", RectShape{{2, 2}, {5, 0}}, at({0, 0}, 0, {2, 2}), square, at({10, 0}), true},
        {"negative sizes count as their magnitude", RectShape{{-2, -2}, {}}, at({0, 0}), square, at({1.5, 0}), true},
        {"zero-size rect is a point", RectShape{{0, 0}, {}}, at({0.5, 0.5}), square, at({0, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapes_overlap(c.a, c.ta, c.b, c.tb), c.overlap);
        EXPECT_EQ(shapes_overlap(c.b, c.tb, c.a, c.ta), c.overlap);  // symmetric
    }
}

// Placement gives an empty result for numbers it cannot use, and an overlap test with such a shape
// answers false instead of failing.
TEST(ShapeOverlap, UnplaceableShapesOverlapNothing) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    const RectShape square{{2, 2}, {}};
    EXPECT_FALSE(place_shape(CircleShape{NaN, {}}, at({0, 0})));
    EXPECT_FALSE(place_shape(CircleShape{1, {INF, 0}}, at({0, 0})));
    EXPECT_FALSE(place_shape(square, Transform2D{{NaN, 0}, {0, 1}, {}}));
    // A node flattened to zero scale cannot hold a box.
    EXPECT_FALSE(place_shape(square, at({0, 0}, 0, {0, 1})));
    // Both squares sit on the origin, so only the zero scale can make this false.
    EXPECT_FALSE(shapes_overlap(square, at({0, 0}, 0, {0, 0}), square, at({0, 0})));
    // The same square under a plain transform is placed, which shows that the refusals above come
    // from the bad numbers.
    EXPECT_TRUE(place_shape(square, at({0, 0})));
}

// A circle on its node's origin under a move alone takes a shorter way; it must give what the
// general way gives, and refuse the same bad numbers.
TEST(ShapeOverlap, CirclesUnderAMoveAlonePlaceLikeAnyOther) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double BIG = std::numeric_limits<double>::max();
    // The centre and radius are read only when placed is true; refused cases leave them at zero.
    struct Case {
        const char* name;
        CircleShape circle;
        Transform2D global;
        bool placed;
        Vec2 center;
        double radius;
    };
    // The first three cases meet the conditions for the shorter way. The next three each break one
    // of them, by offset, rotation or scale, and so need the general one. In the last case radius
    // and position are both finite, but their sum, the right-hand bound, overflows to infinity, so
    // the bounds have to be checked as well as the inputs.
    const Case cases[] = {
        {"moved", {3, {}}, at({10, -4}), true, {10, -4}, 3},
        {"negative radius counts as its size", {-3, {}}, at({10, -4}), true, {10, -4}, 3},
        {"zero radius", {0, {}}, at({1, 2}), true, {1, 2}, 0},
        {"off its origin", {3, {2, 0}}, at({10, -4}), true, {12, -4}, 3},
        {"turned", {3, {}}, at({10, -4}, 90), true, {10, -4}, 3},
        {"scaled", {3, {}}, at({10, -4}, 0, {2, 2}), true, {10, -4}, 6},
        {"NaN radius", {NaN, {}}, at({0, 0}), false, {}, 0},
        {"infinite radius", {INF, {}}, at({0, 0}), false, {}, 0},
        {"NaN position", {3, {}}, at({NaN, 0}), false, {}, 0},
        {"infinite position", {3, {}}, at({0, -INF}), false, {}, 0},
        {"bounds past the largest number", {BIG, {}}, at({BIG, 0}), false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = place_shape(c.circle, c.global);
        // Stops the test on a mismatch, because the lines below read through the optional.
        ASSERT_EQ(placed.has_value(), c.placed);
        if (!placed) continue;
        EXPECT_NEAR(placed->center.x, c.center.x, 1e-12);
        EXPECT_NEAR(placed->center.y, c.center.y, 1e-12);
        EXPECT_NEAR(placed->radius, c.radius, 1e-12);
        EXPECT_NEAR(placed->min.x, c.center.x - c.radius, 1e-12);
        EXPECT_NEAR(placed->max.y, c.center.y + c.radius, 1e-12);
        // Written into a reused record, the result is the same.
        PlacedShape reused = *place_shape(RectShape{{5, 7}, {1, 1}}, at({3, 3}, 30));
        // The record held a turned rectangle a moment ago, so any field that placing a circle
        // fails to overwrite could show up here.
        ASSERT_TRUE(place_shape_into(c.circle, c.global, reused));
        EXPECT_EQ(reused.kind, PlacedShape::Kind::Circle);
        EXPECT_EQ(reused.radius, placed->radius);
        // A circle overlaps its own copy unless its radius is 0: touching does not count, and a
        // centre distance of 0 is not less than 0 + 0.
        EXPECT_TRUE(placed_shapes_overlap(reused, *placed) == (c.radius > 0));
    }
}

TEST(ShapeOverlap, BoundsCoverTheRotatedShape) {
    const auto box = place_shape(RectShape{{2, 2}, {}}, at({10, 0}, 45));
    ASSERT_TRUE(box);
    // Half the diagonal of a 2 by 2 square, which is how far its corners reach along each axis
    // after a 45 degree turn.
    const double r = std::sqrt(2.0);
    EXPECT_NEAR(box->min.x, 10 - r, 1e-12);
    EXPECT_NEAR(box->max.y, r, 1e-12);
    // Uneven scale does not make an ellipse. The circle stays a circle and takes the larger
    // factor, so it covers the stretched shape: 1 * 3 = 3.
    const auto circle = place_shape(CircleShape{1, {}}, at({0, 0}, 0, {2, 3}));
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->radius, 3.0);  // the larger axis scale
}

}  // namespace
}  // namespace engine
