/*
 * Sends pointer and key events through a scene tree and checks when buttons fire, how they look
 * and which one receives an event. Most tests count a button's pressed signals after a short run
 * of presses, moves and releases at screen positions. A press ties the pointer to the button under
 * it until the release, and keys reach only the button with focus. Check box toggling, hits
 * through an offset canvas layer and the minimum size of a captioned button are covered too.
 */
#include <gtest/gtest.h>

#include "engine/scene2d/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::click;
using test::key;
using test::move;
using test::press;
using test::release;

// The button covers x from 100 to 300 and y from 100 to 150; the positions in the tests are chosen
// around those edges.
struct ButtonFixture : ::testing::Test {
    SceneTree tree;
    Button* button = nullptr;
    int pressed = 0;

    void SetUp() override {
        button = tree.root().emplace_child<Button>("Play", "play");
        button->set_position({100, 100});
        button->set_size({200, 50});
        button->pressed.connect([&] { ++pressed; });
    }
};

TEST_F(ButtonFixture, PressedOnlyWhenReleasedInsideAfterPressingInside) {
    struct Case {
        Vec2 down, up;
        int expected;
    };
    const Case cases[] = {
        {{150, 120}, {160, 130}, 1},  // inside, inside
        {{150, 120}, {400, 400}, 0},  // dragged off before release
        {{50, 50}, {150, 120}, 0},    // pressed elsewhere, released over it
        {{299, 149}, {100, 100}, 1},  // corners belong to it
    };
    for (const Case& c : cases) {
        // The cases share one button, so the count has to start from zero each time.
        pressed = 0;
        press(tree, c.down);
        move(tree, c.up);
        release(tree, c.up);
        EXPECT_EQ(pressed, c.expected) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
        // Holds for every case, including a release far outside: the button must not stay stuck in
        // the held state.
        EXPECT_FALSE(button->is_held());
    }
}

// The button that took the press also gets the release, but does not fire because the pointer is
// no longer over it. The other one does not fire either, since it never saw a press.
TEST_F(ButtonFixture, ReleaseOverAnotherButtonStillReachesTheHolderOnly) {
    auto* other = tree.root().emplace_child<Button>("Other");
    other->set_position({100, 200});
    other->set_size({200, 50});
    int other_pressed = 0;
    other->pressed.connect([&] { ++other_pressed; });
    press(tree, {150, 120});
    release(tree, {150, 220});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(other_pressed, 0);
}

TEST_F(ButtonFixture, DisabledOrHiddenButtonIgnoresPointerAndKeys) {
    button->grab_focus();
    button->set_disabled(true);
    // Disabling also takes the focus away, so the Enter sent below has no button to act on.
    EXPECT_FALSE(button->has_focus());
    click(tree, {150, 120});
    key(tree, Key::Enter);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(button->draw_state(), "disabled");

    // Enabled again first, so that being hidden is the only thing left to stop the next click.
    button->set_disabled(false);
    button->hide();
    click(tree, {150, 120});
    EXPECT_EQ(pressed, 0);
}

TEST_F(ButtonFixture, EnterAndSpaceActivateWhenFocusedAndEchoDoesNotRepeat) {
    // Without focus the key does nothing, even though this is the only button in the tree.
    key(tree, Key::Enter);
    EXPECT_EQ(pressed, 0);
    button->grab_focus();
    key(tree, Key::Enter);
    key(tree, Key::Space);
    key(tree, Key::KpEnter);
    // A fourth key event, this time marked as an echo from a key held down. The count stays at 3,
    // so holding Enter does not fire the button again and again.
    tree.push_input(KeyEvent{Key::Enter, true, true});
    EXPECT_EQ(pressed, 3);
}

TEST_F(ButtonFixture, HoverFollowsPointerAndDrivesLook) {
    int entered = 0, exited = 0;
    button->mouse_entered.connect([&] { ++entered; });
    button->mouse_exited.connect([&] { ++exited; });
    move(tree, {150, 120});
    EXPECT_EQ(button->draw_state(), "hover");
    // A move within the button must not send mouse_entered a second time, hence the count of 1
    // below.
    move(tree, {160, 125});
    move(tree, {10, 10});
    EXPECT_EQ(button->draw_state(), "normal");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    press(tree, {150, 120});
    EXPECT_EQ(button->draw_state(), "pressed");
    release(tree, {150, 120});
}

TEST(Button, ToggleModeFlipsStateAndCheckBoxReportsIt) {
    SceneTree tree;
    auto* box = tree.root().emplace_child<CheckBox>("CheckBox", "screen_shake");
    box->set_size({300, 40});
    std::vector<bool> toggles;
    box->toggled.connect([&](bool on) { toggles.push_back(on); });
    click(tree, {10, 20});
    click(tree, {10, 20});
    box->set_pressed_no_signal(true);  // loading a stored value is not a change by the player
    EXPECT_TRUE(box->button_pressed());
    // Two clicks give on and then off. The silent change to on shows in button_pressed() but adds
    // no third entry.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST(Button, PointerHitsUseTheCanvasLayerOffset) {
    SceneTree tree;
    auto* layer = tree.root().emplace_child<CanvasLayer>("Menu");
    layer->set_offset({100, 50});
    auto* panel = layer->emplace_child<Control>("Panel");
    panel->set_position({20, 10});
    auto* button = panel->emplace_child<Button>("B");
    button->set_size({40, 20});
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    // The offsets add up to (100 + 20, 50 + 10), so the button covers x from 120 to 160 and y from
    // 60 to 80 on screen.
    click(tree, {130, 65});  // inside the button only once both offsets are counted
    EXPECT_EQ(pressed, 1);
    click(tree, {30, 15});   // where it would be without the layer
    EXPECT_EQ(pressed, 1);
    layer->set_visible(false);  // a hidden layer hides its buttons
    click(tree, {130, 65});
    EXPECT_EQ(pressed, 1);
}

TEST(Button, MinimumSizeFitsCaptionAndPadding) {
    Button b("B", "abcd");
    const Vec2 min = b.combined_minimum_size();
    // Fixed metrics: 0.6 em per glyph at the theme's 28 px, plus 8 px padding each side.
    EXPECT_NEAR(min.x, 4 * 0.6 * 28 + 16, 1e-9);
    EXPECT_NEAR(min.y, 1.2 * 28 + 16, 1e-9);
}

}  // namespace
}  // namespace engine
