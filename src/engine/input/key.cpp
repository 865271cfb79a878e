/*
 * Translates between Key values and their text names through two tables built at compile time.
 * key_name indexes the main table directly by enum value, so that table must follow the enum row
 * for row. key_from_name trims its input and scans the main table, then the aliases, ignoring
 * ASCII case. Two static_asserts check the tables, so a row out of order or an alias equal to a
 * real name stops the build. There is no mutable state, and no call has to come first.
 */
#include "engine/input/key.hpp"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// The row type of both tables. The default key, Unknown, matters: a row left out of a table is
// filled with it, and the order check then notices.
struct KeyName {
    Key key = Key::Unknown;
    std::string_view name;
};

// Indexed by the enum value; the static_assert below keeps it in step with the enum.
constexpr std::array<KeyName, KEY_COUNT> KEY_NAMES{{
    {Key::Unknown, ""},
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::F13, "F13"},
    {Key::F14, "F14"},
    {Key::F15, "F15"},
    {Key::F16, "F16"},
    {Key::F17, "F17"},
    {Key::F18, "F18"},
    {Key::F19, "F19"},
    {Key::F20, "F20"},
    {Key::F21, "F21"},
    {Key::F22, "F22"},
    {Key::F23, "F23"},
    {Key::F24, "F24"},
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
    {Key::Enter, "Enter"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Delete"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::CapsLock, "CapsLock"},
    {Key::ScrollLock, "ScrollLock"},
    {Key::NumLock, "NumLock"},
    {Key::PrintScreen, "PrintScreen"},
    {Key::Pause, "Pause"},
    {Key::Menu, "Menu"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftCtrl, "LeftCtrl"},
    {Key::RightCtrl, "RightCtrl"},
    {Key::LeftAlt, "LeftAlt"},
    {Key::RightAlt, "RightAlt"},
    {Key::LeftSuper, "LeftSuper"},
    {Key::RightSuper, "RightSuper"},
    {Key::Apostrophe, "Apostrophe"},
    {Key::Comma, "Comma"},
    {Key::Minus, "Minus"},
    {Key::Period, "Period"},
    {Key::Slash, "Slash"},
    {Key::Semicolon, "Semicolon"},
    {Key::Equal, "Equal"},
    {Key::LeftBracket, "LeftBracket"},
    {Key::Backslash, "Backslash"},
    {Key::RightBracket, "RightBracket"},
    {Key::Grave, "Grave"},
    {Key::Kp0, "Kp0"},
    {Key::Kp1, "Kp1"},
    {Key::Kp2, "Kp2"},
    {Key::Kp3, "Kp3"},
    {Key::Kp4, "Kp4"},
    {Key::Kp5, "Kp5"},
    {Key::Kp6, "Kp6"},
    {Key::Kp7, "Kp7"},
    {Key::Kp8, "Kp8"},
    {Key::Kp9, "Kp9"},
    {Key::KpDecimal, "KpDecimal"},
    {Key::KpDivide, "KpDivide"},
    {Key::KpMultiply, "KpMultiply"},
    {Key::KpSubtract, "KpSubtract"},
    {Key::KpAdd, "KpAdd"},
    {Key::KpEnter, "KpEnter"},
    {Key::KpEqual, "KpEqual"},
    {Key::World1, "World1"},
    {Key::World2, "World2"},
}};

// Each row must sit at the index equal to its enum value. Without the row for Key::B, index 2
// would hold Key::C, whose value is 3, and the check fails. A row missing at the end leaves a
// default Unknown (0) at a nonzero index, which fails as well.
constexpr bool names_follow_enum_order() {
    for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (static_cast<std::size_t>(KEY_NAMES[i].key) != i) return false;
    }
    return true;
}
static_assert(names_follow_enum_order(), "KEY_NAMES must list every Key in enum order");

// Spellings people type in config files; none may shadow a real name.
constexpr std::array<KeyName, 11> KEY_ALIASES{{
    {Key::Escape, "Esc"},
    {Key::Enter, "Return"},
    {Key::Space, "Spacebar"},
    {Key::Delete, "Del"},
    {Key::Insert, "Ins"},
    {Key::PageUp, "PgUp"},
    {Key::PageDown, "PgDn"},
    {Key::LeftCtrl, "LeftControl"},
    {Key::RightCtrl, "RightControl"},
    {Key::Equal, "Equals"},
    {Key::Grave, "Backquote"},
}};

// Shifts A to Z by the distance between the cases, so 'Q' becomes 'q'; other characters pass
// unchanged. It ignores the locale and can run at compile time, which the alias check needs.
constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equals_ignore_case(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below, and stop "Esc" from matching the start of "Escape".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// Takes a char of any value, negative ones included, which std::isspace does not allow.
constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Returns a narrower view of the same characters, not a copy; text made of whitespace alone
// becomes empty.
constexpr std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// key_from_name looks through the names first, so an alias equal to a name could not be reached.
// The comparison ignores case because the lookup does too.
constexpr bool aliases_are_not_names() {
    for (const KeyName& alias : KEY_ALIASES) {
        for (const KeyName& entry : KEY_NAMES) {
            if (equals_ignore_case(alias.name, entry.name)) return false;
        }
    }
    return true;
}
static_assert(aliases_are_not_names(), "an alias would hide a key name");

}  // namespace

std::string_view key_name(Key key) {
    // The check must come before the indexing: a Key cast from an arbitrary integer could lie
    // outside the table.
    if (!is_known_key(key)) return {};
    return KEY_NAMES[static_cast<std::size_t>(key)].name;
}

Key key_from_name(std::string_view name) {
    name = trim(name);
    // An empty name would match the first row, which is also Unknown, so this just saves the scan.
    if (name.empty()) return Key::Unknown;
    for (const KeyName& entry : KEY_NAMES) {
        if (equals_ignore_case(entry.name, name)) return entry.key;
    }
    // Reached when no real name matched: " pgup " is trimmed to "pgup", misses every row above and
    // matches the alias "PgUp", giving Key::PageUp.
    for (const KeyName& entry : KEY_ALIASES) {
        if (equals_ignore_case(entry.name, name)) return entry.key;
    }
    return Key::Unknown;
}

}  // namespace engine
