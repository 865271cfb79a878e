/*
 * Tests how InputMap keeps named actions and the bindings under them. Actions must be added before
 * events can be bound to them, and both lists keep the order of adding. Lookups run both ways,
 * from an action to its bindings and from an incoming event to the actions it triggers, and
 * compare only which key or button it is. Refused calls return false and leave the map as it was.
 */
#include "engine/input/input_map.hpp"

#include <gtest/gtest.h>

#include "input_printers.hpp"

namespace engine {
namespace {

using Names = std::vector<std::string>;

KeyEvent key(Key k, bool pressed = true, bool echo = false) { return KeyEvent{k, pressed, echo}; }
MouseButtonEvent mouse(int button, bool pressed = true, Vec2 at = {}) { return MouseButtonEvent{button, pressed, at}; }

TEST(InputMapActions, KeepDeclarationOrder) {
    InputMap map;
    EXPECT_TRUE(map.add_action("jump"));
    EXPECT_TRUE(map.add_action("left"));
    EXPECT_TRUE(map.add_action("right"));
    // A duplicate or empty name is refused, and the existing "left" keeps its place in the order.
    EXPECT_FALSE(map.add_action("left"));
    EXPECT_FALSE(map.add_action(""));
    EXPECT_EQ(map.actions(), (Names{"jump", "left", "right"}));

    EXPECT_TRUE(map.erase_action("left"));
    EXPECT_FALSE(map.erase_action("left"));
    EXPECT_FALSE(map.has_action("left"));
    // An erased action doesn't get its old place back: added again, it goes to the end, after
    // "right".
    EXPECT_TRUE(map.add_action("left"));
    EXPECT_EQ(map.actions(), (Names{"jump", "right", "left"}));
}

TEST(InputMapActions, NamesAreCaseSensitive) {
    InputMap map;
    map.add_action("jump");
    EXPECT_TRUE(map.has_action("jump"));
    EXPECT_FALSE(map.has_action("Jump"));
    EXPECT_TRUE(map.add_action("Jump"));
}

// jump: Space, left mouse; left: A, Left arrow; boost: Space.
class InputMapBindings : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture and calls this before each test, so bindings erased in one
    // test are back in the next. Space is bound to two actions on purpose of the lookup tests,
    // which expect both "jump" and "boost".
    void SetUp() override {
        map.add_action("jump");
        map.add_action("left");
        map.add_action("boost");
        map.action_add_event("jump", key(Key::Space));
        map.action_add_event("jump", mouse(MOUSE_BUTTON_LEFT));
        map.action_add_event("left", key(Key::A));
        map.action_add_event("left", key(Key::Left));
        map.action_add_event("boost", key(Key::Space));
    }

    InputMap map;
};

TEST_F(InputMapBindings, BindingsKeepTheirOrder) {
    const std::vector<InputEvent> expected{key(Key::A), key(Key::Left)};
    EXPECT_EQ(map.action_get_events("left"), expected);
}

TEST_F(InputMapBindings, StoresOnlyKeyOrButton) {
    map.add_action("fire");
    // Stored bindings are reduced to the bare key or button, so the release, the echo flag and the
    // click position given here must not show up in the list.
    EXPECT_TRUE(map.action_add_event("fire", key(Key::F, false, true)));
    EXPECT_TRUE(map.action_add_event("fire", mouse(MOUSE_BUTTON_RIGHT, false, {300, 200})));
    const std::vector<InputEvent> expected{key(Key::F), mouse(MOUSE_BUTTON_RIGHT)};
    EXPECT_EQ(map.action_get_events("fire"), expected);
}

TEST_F(InputMapBindings, AddingAnExistingBindingChangesNothing) {
    // True means that the action has the binding, not that one was added. The release of A counts
    // as the A already stored, so the count stays at two.
    EXPECT_TRUE(map.action_add_event("left", key(Key::A, false)));
    EXPECT_EQ(map.action_get_events("left").size(), 2u);
}

TEST_F(InputMapBindings, RejectsUnknownActionsAndUnbindableEvents) {
    const struct {
        const char* label;
        const char* action;
        InputEvent event;
    } cases[] = {
        {"unknown action", "crouch", key(Key::C)},
        {"motion", "left", MouseMotionEvent{{1, 2}, {3, 4}}},
        {"touch", "left", TouchEvent{0, TouchPhase::Down, {5, 5}}},
        {"unknown key", "left", key(Key::Unknown)},
        {"key outside enum", "left", key(static_cast<Key>(KEY_COUNT + 3))},
        {"button 0", "left", mouse(0)},
        {"button past max", "left", mouse(MAX_MOUSE_BUTTON + 1)},
    };
    // All rows share one map, so checking after each row shows which call changed it. Binding to
    // the unknown "crouch" must not create that action as a side effect.
    for (const auto& c : cases) {
        EXPECT_FALSE(map.action_add_event(c.action, c.event)) << c.label;
        EXPECT_EQ(map.action_get_events("left").size(), 2u) << c.label;
        EXPECT_FALSE(map.has_action("crouch")) << c.label;
    }
}

TEST_F(InputMapBindings, ActionsForMatchesByKeyOrButton) {
    const struct {
        const char* label;
        InputEvent event;
        Names actions;
    } cases[] = {
        {"shared key, in action order", key(Key::Space), {"jump", "boost"}},
        {"release matches too", key(Key::Space, false), {"jump", "boost"}},
        {"second binding", key(Key::Left), {"left"}},
        {"mouse binding", mouse(MOUSE_BUTTON_LEFT, true, {10, 20}), {"jump"}},
        // Key::A and button 1 share a number but not a binding.
        {"button 1 is not key A", mouse(1), {"jump"}},
        {"key A is not button 1", key(Key::A), {"left"}},
        {"unbound key", key(Key::Z), {}},
        {"unbound button", mouse(MOUSE_BUTTON_RIGHT), {}},
        {"unknown key", key(Key::Unknown), {}},
        {"motion", MouseMotionEvent{}, {}},
        {"touch", TouchEvent{}, {}},
    };
    // The expected names stand in the order the actions were added, so "jump" comes before "boost"
    // for Space. Events that match nothing give an empty list.
    for (const auto& c : cases) EXPECT_EQ(map.actions_for(c.event), c.actions) << c.label;
}

TEST_F(InputMapBindings, HasEventIgnoresPressedState) {
    EXPECT_TRUE(map.action_has_event("left", key(Key::A, false, true)));
    EXPECT_TRUE(map.action_has_event("jump", mouse(MOUSE_BUTTON_LEFT, false, {1, 1})));
    EXPECT_FALSE(map.action_has_event("left", key(Key::Space)));
    EXPECT_FALSE(map.action_has_event("left", mouse(1)));
    // Asking about an action that doesn't exist gives false, the same answer as for a missing
    // binding.
    EXPECT_FALSE(map.action_has_event("crouch", key(Key::A)));
}

TEST_F(InputMapBindings, EraseOneBinding) {
    // A release event is enough to name the binding to erase. Each action has its own bindings, so
    // "boost" still answers to Space after "jump" has lost it.
    EXPECT_TRUE(map.action_erase_event("jump", key(Key::Space, false)));
    EXPECT_EQ(map.action_get_events("jump"), (std::vector<InputEvent>{mouse(MOUSE_BUTTON_LEFT)}));
    EXPECT_EQ(map.actions_for(key(Key::Space)), (Names{"boost"}));

    // The result tells whether something was removed, so erasing the same binding again gives
    // false.
    EXPECT_FALSE(map.action_erase_event("jump", key(Key::Space)));
    EXPECT_FALSE(map.action_erase_event("crouch", key(Key::Space)));
}

TEST_F(InputMapBindings, EraseAllBindingsOrTheAction) {
    // Clearing the bindings leaves the action declared, ready to be bound again without being
    // added anew.
    EXPECT_TRUE(map.action_erase_events("left"));
    EXPECT_TRUE(map.has_action("left"));
    EXPECT_TRUE(map.action_get_events("left").empty());
    EXPECT_FALSE(map.action_erase_events("crouch"));

    EXPECT_TRUE(map.erase_action("boost"));
    // A removed action also gives an empty list, just as a cleared one does; has_action tells the
    // two apart.
    EXPECT_TRUE(map.action_get_events("boost").empty());
    EXPECT_EQ(map.actions_for(key(Key::Space)), (Names{"jump"}));
}

}  // namespace
}  // namespace engine
