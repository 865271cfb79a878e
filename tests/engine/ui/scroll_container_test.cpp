/*
 * Checks that a scroll view keeps its offset between zero and the part of its content that does
 * not fit, whether code, wheel, drag or keyboard focus moves it. Each test gets a fresh tree from
 * the fixture, acts on it through input events or direct calls, and reads back the offset or a
 * place on screen. Removed rows and new focus are checked only after a tree.step.
 */
#include <gtest/gtest.h>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_container.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::move;
using test::press;
using test::release;

// A 200 px high view onto a 1000 px list of ten 100 px rows.
struct List : ::testing::Test {
    SceneTree tree;
    ScrollContainer* scroll = nullptr;
    VBoxContainer* rows = nullptr;

    void SetUp() override {
        scroll = tree.root().emplace_child<ScrollContainer>("Scroll");
        // The view covers y 100 to 300 on screen. The pointer positions in the tests depend on
        // this: y 200 is over the list, y 50 is above it.
        scroll->set_position({0, 100});
        scroll->set_size({300, 200});
        rows = scroll->emplace_child<VBoxContainer>("Rows");
        for (int i = 0; i < 10; ++i) rows->emplace_child<Control>("Row")->set_custom_minimum_size({0, 100});
    }
};

TEST_F(List, OffsetIsClampedToContent) {
    EXPECT_EQ(scroll->max_v_scroll(), 800);
    struct Case {
        double set, expected;
    };
    // The order matters: NaN leaves the offset alone, so it expects the 800 that the 5000 case was
    // clamped to just before.
    for (const Case& c : {Case{300, 300}, Case{-50, 0}, Case{5000, 800}, Case{std::nan(""), 800}}) {
        scroll->set_v_scroll(c.set);
        EXPECT_EQ(scroll->get_v_scroll(), c.expected) << c.set;
        EXPECT_EQ(rows->position().y, -c.expected);
    }
    // Content shrinking under the offset pulls it back.
    for (int i = 0; i < 7; ++i) rows->child(i)->queue_free();
    // The freed rows go in this step, which leaves 3 x 100 - 200 = 100 to scroll.
    tree.step(0.016);
    EXPECT_EQ(scroll->max_v_scroll(), 100);
    EXPECT_EQ(scroll->get_v_scroll(), 100);
}

TEST_F(List, WheelScrollsByStepWithinRangeAndOnlyOverTheList) {
    tree.push_input(MouseButtonEvent{MOUSE_WHEEL_DOWN, true, {150, 200}});
    tree.push_input(MouseButtonEvent{MOUSE_WHEEL_DOWN, true, {150, 200}});
    EXPECT_EQ(scroll->get_v_scroll(), 2 * ScrollContainer::DEFAULT_WHEEL_STEP);
    tree.push_input(MouseButtonEvent{MOUSE_WHEEL_DOWN, true, {150, 50}});  // above the list
    EXPECT_EQ(scroll->get_v_scroll(), 80);
    // From 80, five steps of 40 would end at -120, so this also tests the lower limit.
    for (int i = 0; i < 5; ++i) tree.push_input(MouseButtonEvent{MOUSE_WHEEL_UP, true, {150, 200}});
    EXPECT_EQ(scroll->get_v_scroll(), 0);
}

TEST_F(List, WheelOverAButtonInsideStillScrollsAndDragScrolls) {
    auto* button = rows->emplace_child<Button>("Row");
    // As first row the button lies under the pointer at y 110; left at the end it would be out of
    // view.
    rows->move_child(button, 0);
    tree.push_input(MouseButtonEvent{MOUSE_WHEEL_DOWN, true, {150, 110}});
    EXPECT_EQ(scroll->get_v_scroll(), 40);

    scroll->set_v_scroll(0);
    press(tree, {150, 280});  // over a plain row
    move(tree, {150, 200});
    move(tree, {150, 130});
    release(tree, {150, 130});
    // The content follows the pointer: from y 280 up to 130 is 150, with the first move counted in
    // full.
    EXPECT_EQ(scroll->get_v_scroll(), 150);
}

TEST_F(List, FollowsKeyboardFocusOntoRowsOutOfView) {
    auto* button = rows->emplace_child<Button>("Last");  // the 11th row, at 1000 in the list
    button->grab_focus();
    tree.step(0.016);
    const Rect2 r = button->screen_rect();
    EXPECT_GE(r.position.y, 100);
    EXPECT_LE(r.end().y, 300 + 1e-9);
}

}  // namespace
}  // namespace engine
