/*
 * One table of code and key pairs feeds two arrays, so a translation in either direction is a
 * bounds check and an index rather than a search. The arrays are filled on the first lookup and
 * are read-only from then on. Mouse buttons need no table, since a switch covers the named ones
 * and arithmetic the rest. Codes without a counterpart come back as Key::Unknown, GLFW_KEY_UNKNOWN
 * or 0, which callers must test before using the result as an index.
 */
#include "engine/platform/desktop/glfw_input.hpp"

#include <array>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/input/input_event.hpp"

namespace engine {

namespace {

// The single source for both directions: a new key needs one row here. Each code and each key
// should appear once, because a repeated one would overwrite the earlier row's entry in Lookup and
// the two directions would no longer agree. The order of rows does not matter.
constexpr std::pair<int, Key> TABLE[] = {
    {GLFW_KEY_SPACE, Key::Space},
    {GLFW_KEY_APOSTROPHE, Key::Apostrophe},
    {GLFW_KEY_COMMA, Key::Comma},
    {GLFW_KEY_MINUS, Key::Minus},
    {GLFW_KEY_PERIOD, Key::Period},
    {GLFW_KEY_SLASH, Key::Slash},
    {GLFW_KEY_0, Key::Num0},
    {GLFW_KEY_1, Key::Num1},
    {GLFW_KEY_2, Key::Num2},
    {GLFW_KEY_3, Key::Num3},
    {GLFW_KEY_4, Key::Num4},
    {GLFW_KEY_5, Key::Num5},
    {GLFW_KEY_6, Key::Num6},
    {GLFW_KEY_7, Key::Num7},
    {GLFW_KEY_8, Key::Num8},
    {GLFW_KEY_9, Key::Num9},
    {GLFW_KEY_SEMICOLON, Key::Semicolon},
    {GLFW_KEY_EQUAL, Key::Equal},
    {GLFW_KEY_A, Key::A},
    {GLFW_KEY_B, Key::B},
    {GLFW_KEY_C, Key::C},
    {GLFW_KEY_D, Key::D},
    {GLFW_KEY_E, Key::E},
    {GLFW_KEY_F, Key::F},
    {GLFW_KEY_G, Key::G},
    {GLFW_KEY_H, Key::H},
    {GLFW_KEY_I, Key::I},
    {GLFW_KEY_J, Key::J},
    {GLFW_KEY_K, Key::K},
    {GLFW_KEY_L, Key::L},
    {GLFW_KEY_M, Key::M},
    {GLFW_KEY_N, Key::N},
    {GLFW_KEY_O, Key::O},
    {GLFW_KEY_P, Key::P},
    {GLFW_KEY_Q, Key::Q},
    {GLFW_KEY_R, Key::R},
    {GLFW_KEY_S, Key::S},
    {GLFW_KEY_T, Key::T},
    {GLFW_KEY_U, Key::U},
    {GLFW_KEY_V, Key::V},
    {GLFW_KEY_W, Key::W},
    {GLFW_KEY_X, Key::X},
    {GLFW_KEY_Y, Key::Y},
    {GLFW_KEY_Z, Key::Z},
    {GLFW_KEY_LEFT_BRACKET, Key::LeftBracket},
    {GLFW_KEY_BACKSLASH, Key::Backslash},
    {GLFW_KEY_RIGHT_BRACKET, Key::RightBracket},
    {GLFW_KEY_GRAVE_ACCENT, Key::Grave},
    {GLFW_KEY_WORLD_1, Key::World1},
    {GLFW_KEY_WORLD_2, Key::World2},
    {GLFW_KEY_ESCAPE, Key::Escape},
    {GLFW_KEY_ENTER, Key::Enter},
    {GLFW_KEY_TAB, Key::Tab},
    {GLFW_KEY_BACKSPACE, Key::Backspace},
    {GLFW_KEY_INSERT, Key::Insert},
    {GLFW_KEY_DELETE, Key::Delete},
    {GLFW_KEY_RIGHT, Key::Right},
    {GLFW_KEY_LEFT, Key::Left},
    {GLFW_KEY_DOWN, Key::Down},
    {GLFW_KEY_UP, Key::Up},
    {GLFW_KEY_PAGE_UP, Key::PageUp},
    {GLFW_KEY_PAGE_DOWN, Key::PageDown},
    {GLFW_KEY_HOME, Key::Home},
    {GLFW_KEY_END, Key::End},
    {GLFW_KEY_CAPS_LOCK, Key::CapsLock},
    {GLFW_KEY_SCROLL_LOCK, Key::ScrollLock},
    {GLFW_KEY_NUM_LOCK, Key::NumLock},
    {GLFW_KEY_PRINT_SCREEN, Key::PrintScreen},
    {GLFW_KEY_PAUSE, Key::Pause},
    {GLFW_KEY_F1, Key::F1},
    {GLFW_KEY_F2, Key::F2},
    {GLFW_KEY_F3, Key::F3},
    {GLFW_KEY_F4, Key::F4},
    {GLFW_KEY_F5, Key::F5},
    {GLFW_KEY_F6, Key::F6},
    {GLFW_KEY_F7, Key::F7},
    {GLFW_KEY_F8, Key::F8},
    {GLFW_KEY_F9, Key::F9},
    {GLFW_KEY_F10, Key::F10},
    {GLFW_KEY_F11, Key::F11},
    {GLFW_KEY_F12, Key::F12},
    {GLFW_KEY_F13, Key::F13},
    {GLFW_KEY_F14, Key::F14},
    {GLFW_KEY_F15, Key::F15},
    {GLFW_KEY_F16, Key::F16},
    {GLFW_KEY_F17, Key::F17},
    {GLFW_KEY_F18, Key::F18},
    {GLFW_KEY_F19, Key::F19},
    {GLFW_KEY_F20, Key::F20},
    {GLFW_KEY_F21, Key::F21},
    {GLFW_KEY_F22, Key::F22},
    {GLFW_KEY_F23, Key::F23},
    {GLFW_KEY_F24, Key::F24},
    {GLFW_KEY_KP_0, Key::Kp0},
    {GLFW_KEY_KP_1, Key::Kp1},
    {GLFW_KEY_KP_2, Key::Kp2},
    {GLFW_KEY_KP_3, Key::Kp3},
    {GLFW_KEY_KP_4, Key::Kp4},
    {GLFW_KEY_KP_5, Key::Kp5},
    {GLFW_KEY_KP_6, Key::Kp6},
    {GLFW_KEY_KP_7, Key::Kp7},
    {GLFW_KEY_KP_8, Key::Kp8},
    {GLFW_KEY_KP_9, Key::Kp9},
    {GLFW_KEY_KP_DECIMAL, Key::KpDecimal},
    {GLFW_KEY_KP_DIVIDE, Key::KpDivide},
    {GLFW_KEY_KP_MULTIPLY, Key::KpMultiply},
    {GLFW_KEY_KP_SUBTRACT, Key::KpSubtract},
    {GLFW_KEY_KP_ADD, Key::KpAdd},
    {GLFW_KEY_KP_ENTER, Key::KpEnter},
    {GLFW_KEY_KP_EQUAL, Key::KpEqual},
    {GLFW_KEY_LEFT_SHIFT, Key::LeftShift},
    {GLFW_KEY_LEFT_CONTROL, Key::LeftCtrl},
    {GLFW_KEY_LEFT_ALT, Key::LeftAlt},
    {GLFW_KEY_LEFT_SUPER, Key::LeftSuper},
    {GLFW_KEY_RIGHT_SHIFT, Key::RightShift},
    {GLFW_KEY_RIGHT_CONTROL, Key::RightCtrl},
    {GLFW_KEY_RIGHT_ALT, Key::RightAlt},
    {GLFW_KEY_RIGHT_SUPER, Key::RightSuper},
    {GLFW_KEY_MENU, Key::Menu},
};

// Dense lookups both ways, built once from the table.
struct Lookup {
    // Indexed by GLFW code, with room for GLFW_KEY_LAST itself. GLFW's codes have gaps, so many
    // slots belong to no key.
    std::array<Key, GLFW_KEY_LAST + 1> from_glfw{};
    std::array<int, KEY_COUNT> to_glfw{};
    Lookup() {
        // Both arrays start as "no counterpart" before the rows go in. Zero-initialised slots
        // would not do: 0 is not GLFW_KEY_UNKNOWN, which is -1, so a key without a row would seem
        // to have a code.
        from_glfw.fill(Key::Unknown);
        to_glfw.fill(GLFW_KEY_UNKNOWN);
        for (const auto& [code, key] : TABLE) {
            // GLFW_KEY_A is 65, so its row sets from_glfw[65] to Key::A and the slot of Key::A in
            // to_glfw to 65.
            from_glfw[static_cast<std::size_t>(code)] = key;
            to_glfw[static_cast<std::size_t>(key)] = code;
        }
    }
};

const Lookup& lookup() {
    // Built at the first call, which the language makes happen once even when threads race, so
    // lookups do not depend on the initialisation order of other globals.
    static const Lookup table;
    return table;
}

}  // namespace

Key key_from_glfw(int glfw_key) {
    // GLFW reports keys it cannot name as -1; cast to size_t that would index far beyond the
    // array, so the range is checked first.
    if (glfw_key < 0 || glfw_key > GLFW_KEY_LAST) return Key::Unknown;
    return lookup().from_glfw[static_cast<std::size_t>(glfw_key)];
}

int glfw_from_key(Key key) {
    if (!is_known_key(key)) return GLFW_KEY_UNKNOWN;
    return lookup().to_glfw[static_cast<std::size_t>(key)];
}

int mouse_button_from_glfw(int glfw_button) {
    switch (glfw_button) {
        case GLFW_MOUSE_BUTTON_LEFT:
            return MOUSE_BUTTON_LEFT;
        case GLFW_MOUSE_BUTTON_RIGHT:
            return MOUSE_BUTTON_RIGHT;
        case GLFW_MOUSE_BUTTON_MIDDLE:
            return MOUSE_BUTTON_MIDDLE;
        case GLFW_MOUSE_BUTTON_4:
            return MOUSE_BUTTON_EXTRA1;
        case GLFW_MOUSE_BUTTON_5:
            return MOUSE_BUTTON_EXTRA2;
        default:
            // Buttons past the fifth follow on from MOUSE_BUTTON_EXTRA2: GLFW's 5 is one past
            // GLFW_MOUSE_BUTTON_5 (4), giving 9 + 1 = 10, and 7 gives 12.
            if (glfw_button > GLFW_MOUSE_BUTTON_5 && glfw_button <= GLFW_MOUSE_BUTTON_LAST)
                return MOUSE_BUTTON_EXTRA2 + (glfw_button - GLFW_MOUSE_BUTTON_5);
            return 0;
    }
}

}  // namespace engine
