/*
 * Translates gamepad buttons and axes to their text names and back through two tables indexed by
 * enum value. Buttons and axes are looked up separately because "LT" and "RT" stand in both
 * tables.
 */
#include "engine/input/gamepad.hpp"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// The order must follow GamepadButton: LeftStick is 9 and entry 9 is "LS". An entry left out would
// still compile, shifting the names after it and leaving an empty one at the end.
constexpr std::array<std::string_view, GAMEPAD_BUTTON_COUNT> BUTTON_NAMES = {
    "A",  "B",  "X",      "Y",         "LB",       "RB",       "Back", "Start", "Guide",
    "LS", "RS", "DpadUp", "DpadRight", "DpadDown", "DpadLeft", "LT",   "RT",
};

constexpr std::array<std::string_view, GAMEPAD_AXIS_COUNT> AXIS_NAMES = {"LeftX",  "LeftY", "RightX",
                                                                         "RightY", "LT",    "RT"};

// Folds ASCII letters only, so matching does not depend on the locale.
constexpr char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Returns the table position, which is also the enum value: " dpadup " gives 11. Blank text trims
// to nothing and gives -1, as no entry is empty.
template <std::size_t N>
int index_of(const std::array<std::string_view, N>& names, std::string_view name) {
    name = trimmed(name);
    for (std::size_t i = 0; i < N; ++i)
        if (same_name(names[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string_view gamepad_button_name(GamepadButton button) {
    return is_gamepad_button(button) ? BUTTON_NAMES[static_cast<std::size_t>(button)] : std::string_view{};
}

std::string_view gamepad_axis_name(GamepadAxis axis) {
    return is_gamepad_axis(axis) ? AXIS_NAMES[static_cast<std::size_t>(axis)] : std::string_view{};
}

bool gamepad_button_from_name(std::string_view name, GamepadButton& out) {
    const int i = index_of(BUTTON_NAMES, name);
    if (i < 0) return false;
    out = static_cast<GamepadButton>(i);
    return true;
}

bool gamepad_axis_from_name(std::string_view name, GamepadAxis& out) {
    const int i = index_of(AXIS_NAMES, name);
    if (i < 0) return false;
    out = static_cast<GamepadAxis>(i);
    return true;
}

}  // namespace engine
