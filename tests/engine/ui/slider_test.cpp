/*
 * Checks how a slider turns set values, pointer positions and arrow keys into a value within its
 * range and on its step grid, and which signals it sends on the way. The first tests use a slider
 * without a tree, since they only call its setters. The fixture puts one into a tree and writes
 * its signals to a single log, so their order and number are compared together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/slider.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::key;
using test::move;
using test::press;
using test::release;

TEST(HSlider, ValueSnapsToNearestStepWithinRange) {
    struct Case {
        double min, max, step, value, expected;
    };
    // A half step goes up (42.5 to 43), and negative values go to the nearer grid point: -3.7 is
    // 1.2 from -2.5 but 1.3 from -5. The maximum competes with the grid: with step 4, 9.5 is
    // nearer to 10 than to 8.
    const Case cases[] = {
        {0, 100, 1, 42.4, 42},      {0, 100, 1, 42.5, 43},    {0, 100, 5, 12, 10},
        {0, 100, 5, 13, 15},        {0, 100, 5, -20, 0},      {0, 100, 5, 250, 100},
        {500, 2000, 100, 1449, 1400}, {1, 10, 1, 0, 1},       {0, 10, 4, 9.5, 10},  // off-grid max stays reachable
        {0, 10, 4, 7, 8},           {0, 1, 0.1, 0.33, 0.3},   {0, 1, 0, 0.337, 0.337},  // no grid
        {-10, 10, 2.5, -3.7, -2.5}, {0, 100, 1, std::nan(""), 0},  // NaN keeps the value
    };
    for (const Case& c : cases) {
        // A new slider for each case keeps values from carrying over; the NaN case expects the 0
        // held before set_value.
        HSlider s;
        s.set_range(c.min, c.max);
        s.set_step(c.step);
        s.set_value(c.value);
        EXPECT_NEAR(s.value(), c.expected, 1e-9) << c.min << ".." << c.max << " step " << c.step << " v " << c.value;
    }
}

TEST(HSlider, ReversedRangeIsTakenRightWayRoundAndValueFollowsNewRange) {
    HSlider s;
    s.set_range(10, 0);
    EXPECT_EQ(s.min_value(), 0);
    EXPECT_EQ(s.max_value(), 10);
    s.set_value(8);
    std::vector<double> changes;
    // Connected after set_value(8), so the list holds only what the new range causes.
    s.value_changed.connect([&](double v) { changes.push_back(v); });
    s.set_range(0, 5);  // the value is pulled in and reported
    EXPECT_EQ(s.value(), 5);
    s.set_value(5);  // no change, no signal
    EXPECT_EQ(changes, (std::vector<double>{5}));
}

struct SliderFixture : ::testing::Test {
    SceneTree tree;
    HSlider* slider = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        slider = tree.root().emplace_child<HSlider>("Volume");
        slider->set_position({100, 100});
        // That leaves 200 px for 100 units, or 2 px per unit.
        slider->set_size({220, 20});  // grabber 20: the track runs from x 110 to 310 on screen
        slider->set_range(0, 100);
        slider->set_step(10);
        slider->value_changed.connect([&](double v) { log.push_back("value " + std::to_string(int(v))); });
        slider->drag_started.connect([&] { log.push_back("start"); });
        slider->drag_ended.connect([&](bool changed) { log.push_back(changed ? "end changed" : "end same"); });
    }
};

TEST_F(SliderFixture, DragReportsStartValuesAndEndInOrder) {
    press(tree, {210, 110});  // middle of the track: click-to-position
    move(tree, {254, 110});   // 72 % -> 70
    move(tree, {400, 130});   // past the end, and off the slider: still dragging
    release(tree, {400, 130});
    // The press reports the start before the value it sets: (210 - 110) / 200 is 50 %. The release
    // adds no value of its own, only whether the drag changed anything.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "value 50", "value 70", "value 100", "end changed"}));
    EXPECT_FALSE(slider->dragging());

    log.clear();
    press(tree, {310, 110});  // already at 100
    release(tree, {310, 110});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end same"}));
}

TEST_F(SliderFixture, PressOutsideOrWhenNotEditableDoesNothing) {
    press(tree, {50, 50});
    release(tree, {50, 50});
    // The same press at mid-track would set 50 on an editable slider, so an empty log shows that
    // the flag stops both the value and the drag signals.
    slider->editable = false;
    press(tree, {210, 110});
    release(tree, {210, 110});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(SliderFixture, ArrowKeysStepOnlyWhileFocused) {
    // The helper sends a press and a release, and the pair must count as one step.
    key(tree, Key::Right);
    EXPECT_EQ(slider->value(), 0);  // not focused yet
    slider->grab_focus();
    key(tree, Key::Right);
    key(tree, Key::Right);
    key(tree, Key::Left);
    EXPECT_EQ(slider->value(), 10);
    key(tree, Key::Left);
    key(tree, Key::Left);  // clamped at the bottom, reported once
    EXPECT_EQ(slider->value(), 0);
    // Four entries for five focused key strokes: the last Left finds the value already at 0 and
    // sends nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"value 10", "value 20", "value 10", "value 0"}));
}

}  // namespace
}  // namespace engine
