/*
 * Drives a single-line text field through simulated clicks, keys and frame steps, then checks its
 * text, its caret and the signals it emits. The shared fixture puts one field at the origin of a
 * fresh scene tree and appends each signal to a vector, so a test can compare the order and number
 * of signals as well as the final state. Keys travel through the tree and need the field focused
 * first, while text is inserted by calling the field directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/line_edit.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::click;
using test::key;

struct Field : ::testing::Test {
    // Declared before the tree: leaving the tree at teardown still reports focus_exited.
    std::vector<std::string> changes, submits, focus;
    SceneTree tree;
    LineEdit* edit = nullptr;

    void SetUp() override {
        edit = tree.root().emplace_child<LineEdit>("Name");
        edit->set_position({0, 0});
        edit->set_size({400, 50});
        edit->text_changed.connect([&](std::string t) { changes.push_back(t); });
        edit->text_submitted.connect([&](std::string t) { submits.push_back(t); });
        edit->focus_entered.connect([&] { focus.push_back("in"); });
        edit->focus_exited.connect([&] { focus.push_back("out"); });
    }
};

// Columns count characters, not UTF-8 bytes: "héllo" is six bytes but leaves the caret at 5. From
// there the text goes "héll", "éll", then "éXll" with the caret at 2; End moves it to 4 and Left
// to 3.
TEST_F(Field, TypingEditingKeysAndCaret) {
    click(tree, {10, 25});
    edit->insert_text(U"héllo");
    EXPECT_EQ(edit->text(), "héllo");
    EXPECT_EQ(edit->caret_column(), 5u);
    key(tree, Key::Backspace);
    key(tree, Key::Home);
    key(tree, Key::Delete);
    key(tree, Key::Right);
    edit->insert_text(U"X");
    key(tree, Key::End);
    key(tree, Key::Left);
    EXPECT_EQ(edit->text(), "éXll");
    EXPECT_EQ(edit->caret_column(), 3u);
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "héll", "éll", "éXll"}));

    key(tree, Key::Home);
    key(tree, Key::Backspace);  // nothing before the caret: no change reported
    key(tree, Key::Left);
    EXPECT_EQ(edit->caret_column(), 0u);
    EXPECT_EQ(changes.size(), 4u);
    key(tree, Key::Enter);
    EXPECT_EQ(submits, (std::vector<std::string>{"éXll"}));
}

TEST_F(Field, ControlCharactersAndLengthLimitAreEnforced) {
    edit->max_length = 4;
    // The literal is split after \x7f because a hex escape would otherwise swallow the following
    // d, e and f as digits. Control characters are dropped before the limit counts, so "abcdef" is
    // cut to "abcd" and reported once.
    edit->insert_text(U"a\nb\tc\x7f" "d" "ef");
    EXPECT_EQ(edit->text(), "abcd");
    edit->set_text("abcdefgh");  // set programmatically: cut too, and no signal
    EXPECT_EQ(edit->text(), "abcd");
    EXPECT_EQ(changes, (std::vector<std::string>{"abcd"}));
}

TEST_F(Field, FocusEventsAndKeysOnlyWhileFocused) {
    auto* other = tree.root().emplace_child<Button>("Ok");
    other->set_position({0, 100});
    other->set_size({100, 40});
    key(tree, Key::Enter);
    EXPECT_TRUE(submits.empty());
    click(tree, {10, 25});
    click(tree, {500, 500});  // a press elsewhere takes the focus away
    click(tree, {10, 25});
    click(tree, {10, 110});  // a button takes it
    EXPECT_EQ(focus, (std::vector<std::string>{"in", "out", "in", "out"}));
    // The button holds the focus now, so Enter no longer reaches the field.
    key(tree, Key::Enter);
    EXPECT_TRUE(submits.empty());
}

TEST_F(Field, CaretBlinksWhileFocused) {
    EXPECT_FALSE(edit->caret_visible());
    edit->grab_focus();
    EXPECT_TRUE(edit->caret_visible());
    tree.step(0.3);
    EXPECT_TRUE(edit->caret_visible());
    // 0.6 s after gaining focus the caret has passed into its hidden phase.
    tree.step(0.3);
    EXPECT_FALSE(edit->caret_visible());
    edit->insert_text(U"a");  // typing shows it at once
    EXPECT_TRUE(edit->caret_visible());
}

TEST_F(Field, ClickPlacesCaretAtNearestGap) {
    edit->set_text("abcdef");
    // Fixed metrics at 24 px: 14.4 px per glyph, text starting after 6 px of padding.
    click(tree, {6 + 14.4 * 2 + 3, 25});
    // The click at x = 37.8 is 3 px past gap 2 (34.8) and 11.4 px short of gap 3 (49.2).
    EXPECT_EQ(edit->caret_column(), 2u);
    click(tree, {390, 25});
    // The text ends at 92.4 px, so a click far beyond it lands after the last glyph.
    EXPECT_EQ(edit->caret_column(), 6u);
}

}  // namespace
}  // namespace engine
