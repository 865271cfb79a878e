/*
 * Tests the two layers a tween step rests on: the arithmetic on animated values, and the property
 * object that reads and writes a value on a node. Interpolation and addition are checked on
 * numbers, vectors and colours. The property tests then cover both ways of building one, from a
 * pair of functions or from a member pointer, and the cases in which it must report itself
 * invalid.
 */
#include "engine/anim/property.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mover.hpp"

namespace engine {
namespace {

using test::Mover;

// Types the animation steps accept, and a type they must refuse at compile time.
static_assert(Tweenable<double>);
static_assert(Tweenable<Vec2>);
static_assert(Tweenable<Color>);
// A string can be joined with + but not subtracted or scaled, so a constraint that asked only for
// + would let it in.
static_assert(!Tweenable<std::string>);

TEST(TweenValueLerp, InterpolatesEachKindComponentwise) {
    // The number runs from 2 to 10, so t = 0.25 gives 2 + 8 * 0.25 = 4. Colour channels are not
    // clamped: at t = 1.5 blue, going from 1 to 0, reaches -0.5.
    const struct {
        double t;
        double d;
        Vec2 v;
        Color c;
    } cases[] = {
        {0.0, 2.0, {1.0, -2.0}, {0.0, 0.5, 1.0, 1.0}},
        {0.25, 4.0, {2.0, -1.0}, {0.25, 0.5, 0.75, 0.875}},
        {0.5, 6.0, {3.0, 0.0}, {0.5, 0.5, 0.5, 0.75}},
        {1.0, 10.0, {5.0, 2.0}, {1.0, 0.5, 0.0, 0.5}},
        // Overshooting curves push past the end.
        {1.5, 14.0, {7.0, 4.0}, {1.5, 0.5, -0.5, 0.25}},
        {-0.5, -2.0, {-1.0, -4.0}, {-0.5, 0.5, 1.5, 1.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_DOUBLE_EQ(lerp_value(2.0, 10.0, c.t), c.d);
        const Vec2 v = lerp_value(Vec2{1.0, -2.0}, Vec2{5.0, 2.0}, c.t);
        EXPECT_DOUBLE_EQ(v.x, c.v.x);
        EXPECT_DOUBLE_EQ(v.y, c.v.y);
        const Color col = lerp_value(Color{0.0, 0.5, 1.0, 1.0}, Color{1.0, 0.5, 0.0, 0.5}, c.t);
        EXPECT_DOUBLE_EQ(col.r, c.c.r);
        EXPECT_DOUBLE_EQ(col.g, c.c.g);
        EXPECT_DOUBLE_EQ(col.b, c.c.b);
        EXPECT_DOUBLE_EQ(col.a, c.c.a);
    }
}

TEST(TweenValueLerp, EndsAreExact) {
    // With these values a + (b - a) * 1 misses b by a rounding step.
    EXPECT_EQ(lerp_value(-3.3, 7.9, 1.0), 7.9);
    EXPECT_EQ(lerp_value(-3.3, 7.9, 0.0), -3.3);
    EXPECT_EQ(lerp_value(Vec2{100.1, -3.3}, Vec2{-0.3, 7.9}, 1.0), (Vec2{-0.3, 7.9}));
}

TEST(TweenValueAdd, AddsEachKindComponentwise) {
    EXPECT_DOUBLE_EQ(add_values(1.5, -4.0), -2.5);
    // The parentheses around the expected Vec2 are needed because the macro would otherwise split
    // its braces at the comma.
    EXPECT_EQ(add_values(Vec2{1.0, 2.0}, Vec2{-3.0, 0.5}), (Vec2{-2.0, 2.5}));
    EXPECT_EQ(add_values(Color{0.25, 0.5, 0.0, 1.0}, Color{0.5, -0.5, 0.125, 0.0}), (Color{0.75, 0.0, 0.125, 1.0}));
}

TEST(TweenProperty, ReadsAndWritesThroughTheNodeType) {
    Mover m;
    // The getter doubles and the setter halves, so a property that skipped them would show: a
    // stored 3 reads as 6, and writing 10 stores 5.
    Property<double> p = make_property<double>(
        &m, [](Mover& n) { return n.value * 2.0; }, [](Mover& n, const double& v) { n.value = v / 2.0; });
    ASSERT_TRUE(p.valid());
    m.value = 3.0;
    // Access goes through the base type, so the property itself must get back to Mover.
    Node& as_node = m;
    EXPECT_DOUBLE_EQ(p.get(as_node), 6.0);
    p.set(as_node, 10.0);
    EXPECT_DOUBLE_EQ(m.value, 5.0);
}

TEST(TweenProperty, MemberPointerFormReachesTheMember) {
    Mover m;
    Property<Vec2> p = test::position_of(&m);
    p.set(m, Vec2{4.0, -1.0});
    EXPECT_EQ(m.position, (Vec2{4.0, -1.0}));
    m.position = {7.0, 8.0};
    EXPECT_EQ(p.get(m), (Vec2{7.0, 8.0}));
}

TEST(TweenProperty, IsInvalidWithoutANode) {
    struct Case {
        std::string name;
        Property<double> property;
    };
    auto freed = std::make_unique<Mover>();
    // Checked as valid first, so the later failure can only come from the node's destruction.
    Property<double> of_freed = test::value_of(freed.get());
    EXPECT_TRUE(of_freed.valid());
    freed.reset();
    const Case cases[] = {
        {"freed node", of_freed},
        {"null node", make_property(static_cast<Mover*>(nullptr), &Mover::value)},
        {"null member", make_property(static_cast<Mover*>(nullptr), static_cast<double Mover::*>(nullptr))},
        {"default", Property<double>{}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.property.valid()) << c.name;
        EXPECT_EQ(c.property.target.get(), nullptr) << c.name;
    }
    Mover alive;
    // A living node is not enough: a null member pointer must make the property invalid too.
    EXPECT_FALSE(make_property(&alive, static_cast<double Mover::*>(nullptr)).valid());
}

}  // namespace
}  // namespace engine
