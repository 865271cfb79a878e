// Physical keyboard keys and their stable text names.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// A key by its position on the keyboard, named as on a US layout: Key::Z is the key
// left of X whatever the user's layout prints on it. Values are not stable across
// versions; store key_name() instead.
//
// Names (key_name / key_from_name); every name is one token, so it fits in
// whitespace-separated files:
//
//   Key                         name
//   Unknown                     ""  (empty)
//   A .. Z                      "A" .. "Z"
//   Num0 .. Num9                "0" .. "9"
//   F1 .. F24                   "F1" .. "F24"
//   Space Escape Enter Tab      "Space" "Escape" "Enter" "Tab"
//   Backspace Insert Delete     "Backspace" "Insert" "Delete"
//   Home End PageUp PageDown    "Home" "End" "PageUp" "PageDown"
//   Left Right Up Down          "Left" "Right" "Up" "Down"
//   CapsLock ScrollLock NumLock "CapsLock" "ScrollLock" "NumLock"
//   PrintScreen Pause Menu      "PrintScreen" "Pause" "Menu"
//   LeftShift RightShift        "LeftShift" "RightShift"
//   LeftCtrl RightCtrl          "LeftCtrl" "RightCtrl"
//   LeftAlt RightAlt            "LeftAlt" "RightAlt"
//   LeftSuper RightSuper        "LeftSuper" "RightSuper"
//   Apostrophe Comma Minus      "Apostrophe" "Comma" "Minus"
//   Period Slash Semicolon      "Period" "Slash" "Semicolon"
//   Equal LeftBracket           "Equal" "LeftBracket"
//   Backslash RightBracket      "Backslash" "RightBracket"
//   Grave                       "Grave"
//   Kp0 .. Kp9                  "Kp0" .. "Kp9"
//   KpDecimal KpDivide          "KpDecimal" "KpDivide"
//   KpMultiply KpSubtract       "KpMultiply" "KpSubtract"
//   KpAdd KpEnter KpEqual       "KpAdd" "KpEnter" "KpEqual"
//   World1 World2               "World1" "World2"
//
// key_from_name also takes these aliases: "Esc", "Return", "Spacebar", "Del", "Ins",
// "PgUp", "PgDn", "LeftControl", "RightControl", "Equals", "Backquote".
enum class Key : int32_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    Space, Escape, Enter, Tab, Backspace,
    Insert, Delete, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    CapsLock, ScrollLock, NumLock, PrintScreen, Pause, Menu,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftSuper, RightSuper,
    Apostrophe, Comma, Minus, Period, Slash, Semicolon, Equal,
    LeftBracket, Backslash, RightBracket, Grave,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
    KpDecimal, KpDivide, KpMultiply, KpSubtract, KpAdd, KpEnter, KpEqual,
    World1,  // the extra ISO key between left shift and Z
    World2,
};

// Number of Key values, Unknown included; every value in [0, KEY_COUNT) is a Key.
inline constexpr int32_t KEY_COUNT = static_cast<int32_t>(Key::World2) + 1;

// True for every named key; false for Unknown and for values outside the enum.
constexpr bool is_known_key(Key key) {
    const auto value = static_cast<int32_t>(key);
    return value > 0 && value < KEY_COUNT;
}

// The key's stable name from the table above; "" for Unknown or out-of-range values.
std::string_view key_name(Key key);

// Inverse of key_name: case-insensitive, surrounding whitespace ignored, aliases
// accepted. Anything else, including "", gives Key::Unknown.
Key key_from_name(std::string_view name);

}  // namespace engine
