#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_manager.hpp"
#include "engine/ui/label.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::click;
using test::key;

// A column of three buttons with a label between the first two, and a row of two below.
struct Menu : ::testing::Test {
    std::vector<std::string> log;  // outlives the tree, whose teardown still reports focus_exited
    SceneTree tree;
    VBoxContainer* column = nullptr;
    Button *play = nullptr, *options = nullptr, *exit = nullptr, *left = nullptr, *right = nullptr;

    Button* add_button(Node* parent, const std::string& name) {
        auto* b = parent->emplace_child<Button>(name, name);
        b->set_custom_minimum_size({100, 40});
        b->focus_entered.connect([this, name] { log.push_back("in " + name); });
        b->focus_exited.connect([this, name] { log.push_back("out " + name); });
        return b;
    }
    std::string focused() {
        Control* f = tree.system<FocusManager>().focused();
        return f ? f->name() : "none";
    }
    void SetUp() override {
        column = tree.root().emplace_child<VBoxContainer>("Column");
        play = add_button(column, "Play");
        column->emplace_child<Label>("Title", "title");
        options = add_button(column, "Options");
        exit = add_button(column, "Exit");
        auto* row = column->emplace_child<HBoxContainer>("Row");
        left = add_button(row, "Left");
        right = add_button(row, "Right");
        column->set_size({400, 400});
    }
};

TEST_F(Menu, TabWalksTreeOrderBothWaysAndWraps) {
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        key(tree, Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Options", "Exit", "Left", "Right", "Play"}));
    tree.push_input(KeyEvent{Key::LeftShift, true});
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Right");
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Left");
    tree.push_input(KeyEvent{Key::LeftShift, false});
}

TEST_F(Menu, ArrowsMoveByPositionOnScreen) {
    key(tree, Key::Down);  // from nothing: the first
    EXPECT_EQ(focused(), "Play");
    key(tree, Key::Down);
    EXPECT_EQ(focused(), "Options");
    key(tree, Key::Down);
    key(tree, Key::Down);  // the row's right button is nearer straight below the wide Exit
    EXPECT_EQ(focused(), "Right");
    key(tree, Key::Left);
    EXPECT_EQ(focused(), "Left");
    key(tree, Key::Left);  // nothing further left: the key is not used
    EXPECT_EQ(focused(), "Left");
    key(tree, Key::Up);
    EXPECT_EQ(focused(), "Exit");
    key(tree, Key::Up);
    key(tree, Key::Up);
    key(tree, Key::Up);  // past the top: round to the end of the list
    EXPECT_EQ(focused(), "Right");
}

TEST_F(Menu, HiddenAndDisabledControlsAreSkippedAndLoseFocus) {
    options->hide();
    exit->set_disabled(true);
    key(tree, Key::Tab);
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Left");

    left->hide();  // the focused control disappears: the focus goes with the next frame
    tree.step(0.016);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(log, (std::vector<std::string>{"in Play", "out Play", "in Left", "out Left"}));

    column->hide();  // a hidden parent hides them all
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "none");
}

TEST_F(Menu, ControlLeavingTheTreeLosesFocusAndClickFocuses) {
    click(tree, {50, 20});  // Play is at the top of the column
    EXPECT_EQ(focused(), "Play");
    exit->grab_focus();
    EXPECT_EQ(focused(), "Exit");
    exit->queue_free();
    tree.step(0.016);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(log, (std::vector<std::string>{"in Play", "out Play", "in Exit", "out Exit"}));
}

TEST_F(Menu, EnterActivatesTheFocusedButtonOnly) {
    int plays = 0, exits = 0;
    play->pressed.connect([&] { ++plays; });
    exit->pressed.connect([&] { ++exits; });
    key(tree, Key::Enter);  // nothing focused: nothing happens
    key(tree, Key::Tab);
    key(tree, Key::Enter);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(exits, 0);
}

TEST_F(Menu, APadMovesWithTheDpadOrTheStickAndChoosesWithA) {
    int exits = 0;
    exit->pressed.connect([&] { ++exits; });
    auto pad = [&](GamepadButton b) {
        tree.push_input(GamepadButtonEvent{1, b, true});
        tree.push_input(GamepadButtonEvent{1, b, false});
    };
    auto stick = [&](GamepadAxis a, double v) { tree.push_input(GamepadAxisEvent{0, a, v}); };
    pad(GamepadButton::DpadDown);  // from nothing: the first, as the arrows do
    EXPECT_EQ(focused(), "Play");
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(focused(), "Options");
    // The stick moves once per push past the mark, whatever it does on the way.
    for (double v : {0.3, 0.6, 0.8, 1.0, 0.55}) stick(GamepadAxis::LeftY, v);
    EXPECT_EQ(focused(), "Exit");
    stick(GamepadAxis::LeftY, 0.0);
    stick(GamepadAxis::LeftY, -1.0);
    EXPECT_EQ(focused(), "Options");
    stick(GamepadAxis::LeftY, 1.0);  // straight across: the other way at once
    EXPECT_EQ(focused(), "Exit");
    stick(GamepadAxis::RightY, 1.0);  // the right stick does not navigate
    EXPECT_EQ(focused(), "Exit");
    pad(GamepadButton::South);
    EXPECT_EQ(exits, 1);
    pad(GamepadButton::East);  // going back is the screen's, not the focus manager's
    EXPECT_EQ(focused(), "Exit");

    // Held (a screen taking every key), nothing moves the focus from nothing.
    tree.system<FocusManager>().set_focus(nullptr);
    tree.system<FocusManager>().hold_navigation(true);
    pad(GamepadButton::DpadDown);
    key(tree, Key::Down);
    EXPECT_EQ(focused(), "none");
    tree.system<FocusManager>().hold_navigation(false);
    pad(GamepadButton::DpadUp);
    EXPECT_EQ(focused(), "Right");
}

TEST(FocusManager, NonInteractiveControlsLetPointerEventsThrough) {
    SceneTree tree;
    auto* button = tree.root().emplace_child<Button>("Under");
    button->set_size({100, 100});
    auto* label = tree.root().emplace_child<Label>("Over", "over the button");
    label->set_size({100, 100});  // drawn above, sees events first, but is not interactive
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    click(tree, {50, 50});
    EXPECT_EQ(pressed, 1);
}

// Systems are found by a slot per type: the controls of two trees taking turns, and those of a
// tree made where a destroyed one stood, must each reach their own tree's focus manager.
TEST(FocusManager, EachTreeKeepsItsOwnFocus) {
    const auto focused_in = [](SceneTree& tree) {
        Control* f = tree.system<FocusManager>().focused();
        return f ? f->name() : std::string("none");
    };
    SceneTree a, b;
    a.root().emplace_child<Button>("A", "a");
    b.root().emplace_child<Button>("B", "b");
    key(a, Key::Tab);
    EXPECT_EQ(focused_in(a), "A");
    EXPECT_EQ(focused_in(b), "none");
    key(b, Key::Tab);
    EXPECT_EQ(focused_in(b), "B");
    EXPECT_EQ(focused_in(a), "A");

    std::optional<SceneTree> in_turn(std::in_place);
    in_turn->root().emplace_child<Button>("Old", "old");
    key(*in_turn, Key::Tab);
    EXPECT_EQ(focused_in(*in_turn), "Old");
    for (const char* name : {"New", "Newer"}) {
        in_turn.emplace();  // most likely where the last one stood
        Button* button = in_turn->root().emplace_child<Button>(name, name);
        EXPECT_FALSE(button->has_focus()) << name;
        key(*in_turn, Key::Tab);
        EXPECT_EQ(focused_in(*in_turn), name);
        EXPECT_TRUE(button->has_focus()) << name;
    }
}

}  // namespace
}  // namespace engine
