/*
 * Pins down what makes a key or mouse button a binding: its identity alone, without pressed state,
 * echo flag or position. An event is reduced to that form by binding_of, tested for fitness by
 * is_bindable and compared on that basis by same_binding, while event_text gives the wording shown
 * for it. Motion, touch and typed characters have a text but can't be bound.
 */
#include "engine/input/input_event.hpp"

#include <gtest/gtest.h>

#include "input_printers.hpp"

namespace engine {
namespace {

// These helpers sit in the unnamed namespace, so the ones with the same names in
// input_map_test.cpp don't clash with them at link time.
KeyEvent key(Key k, bool pressed = true, bool echo = false) { return KeyEvent{k, pressed, echo}; }
MouseButtonEvent mouse(int button, bool pressed = true, Vec2 at = {}) { return MouseButtonEvent{button, pressed, at}; }

TEST(EventText, DescribesEachKindOfEvent) {
    // Whether a key or button is pressed doesn't alter its text. A button without a name falls
    // back to its number, even an invalid one such as -3, but a key value outside the enum gives
    // "Unknown Key". A typed character's text does not reveal which one it was.
    const struct {
        InputEvent event;
        std::string text;
    } cases[] = {
        {key(Key::S), "S"},
        {key(Key::Space, false), "Space"},
        {key(Key::Num7), "7"},
        {key(Key::KpAdd), "KpAdd"},
        {key(Key::Unknown), "Unknown Key"},
        {key(static_cast<Key>(-7)), "Unknown Key"},
        {mouse(MOUSE_BUTTON_LEFT), "Left Mouse Button"},
        {mouse(MOUSE_BUTTON_RIGHT, false, {3, 4}), "Right Mouse Button"},
        {mouse(MOUSE_BUTTON_MIDDLE), "Middle Mouse Button"},
        {mouse(MOUSE_WHEEL_UP), "Mouse Wheel Up"},
        {mouse(MOUSE_WHEEL_DOWN), "Mouse Wheel Down"},
        {mouse(MOUSE_WHEEL_LEFT), "Mouse Wheel Left"},
        {mouse(MOUSE_WHEEL_RIGHT), "Mouse Wheel Right"},
        {mouse(MOUSE_BUTTON_EXTRA1), "Mouse Button 8"},
        {mouse(MOUSE_BUTTON_EXTRA2), "Mouse Button 9"},
        {mouse(0), "Mouse Button 0"},
        {mouse(-3), "Mouse Button -3"},
        {MouseMotionEvent{{12.5, 30}, {1, 0}}, "Mouse Motion (12.5, 30)"},
        {TouchEvent{2, TouchPhase::Move, {100, 200}}, "Touch 2 Move (100, 200)"},
        {TouchEvent{0, TouchPhase::Up, {-1, 0.25}}, "Touch 0 Up (-1, 0.25)"},
        {CharacterEvent{U'\u00F1'}, "Typed Character"},
    };
    for (const auto& c : cases) EXPECT_EQ(event_text(c.event), c.text);
}

TEST(SameBinding, MatchesSameKeyOrButtonOnly) {
    // Equal values are not enough for a match: Unknown against Unknown must fail, or all
    // unrecognised keys would trigger the same action.
    const struct {
        const char* label;
        InputEvent binding;
        InputEvent event;
        bool matches;
    } cases[] = {
        {"same key", key(Key::S), key(Key::S), true},
        {"release of bound key", key(Key::S), key(Key::S, false), true},
        {"echo of bound key", key(Key::S), key(Key::S, true, true), true},
        {"binding stored released", key(Key::S, false), key(Key::S), true},
        {"other key", key(Key::S), key(Key::D), false},
        {"keypad digit is not top-row digit", key(Key::Kp1), key(Key::Num1), false},
        {"same button", mouse(1), mouse(1, false, {50, 60}), true},
        {"other button", mouse(1), mouse(2), false},
        // Key::A and button 1 share the number 1.
        {"key binding vs button", key(Key::A), mouse(1), false},
        {"button binding vs key", mouse(1), key(Key::A), false},
        {"unknown keys never match", key(Key::Unknown), key(Key::Unknown), false},
        {"invalid button never matches", mouse(0), mouse(0), false},
        {"motion is no binding", MouseMotionEvent{}, MouseMotionEvent{}, false},
        {"touch is no binding", TouchEvent{}, TouchEvent{}, false},
        {"touch does not trigger key", key(Key::S), TouchEvent{}, false},
        // Typing "s" in a text field must not fire the action bound to S.
        {"typed character is no binding", CharacterEvent{U's'}, CharacterEvent{U's'}, false},
        {"typed character does not trigger key", key(Key::S), CharacterEvent{U's'}, false},
        {"motion does not trigger button", mouse(1), MouseMotionEvent{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_binding(c.binding, c.event), c.matches) << c.label;
}

TEST(BindingOf, KeepsOnlyKeyOrButton) {
    // The event is a release with echo set; the expected value relies on the helper's defaults,
    // pressed and no echo.
    EXPECT_EQ(binding_of(key(Key::S, false, true)), InputEvent(key(Key::S)));
    EXPECT_EQ(binding_of(mouse(3, false, {9, 9})), InputEvent(mouse(3)));
    const InputEvent motion = MouseMotionEvent{{1, 2}, {3, 4}};
    // An event that can't be bound comes back unchanged, so the result alone doesn't show that it
    // is a binding.
    EXPECT_EQ(binding_of(motion), motion);
}

TEST(IsBindable, KnownKeysAndButtonsInRange) {
    EXPECT_TRUE(is_bindable(key(Key::A)));
    EXPECT_TRUE(is_bindable(mouse(1)));
    // MAX_MOUSE_BUTTON itself is still allowed, whereas KEY_COUNT is already one past the last
    // key.
    EXPECT_TRUE(is_bindable(mouse(MAX_MOUSE_BUTTON)));
    EXPECT_FALSE(is_bindable(key(Key::Unknown)));
    EXPECT_FALSE(is_bindable(key(static_cast<Key>(KEY_COUNT))));
    EXPECT_FALSE(is_bindable(mouse(0)));
    EXPECT_FALSE(is_bindable(mouse(MAX_MOUSE_BUTTON + 1)));
    EXPECT_FALSE(is_bindable(MouseMotionEvent{}));
    EXPECT_FALSE(is_bindable(TouchEvent{}));
    EXPECT_FALSE(is_bindable(CharacterEvent{U'a'}));
}

}  // namespace
}  // namespace engine
