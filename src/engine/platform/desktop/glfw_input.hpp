// Translations between GLFW's input codes and the engine's. GLFW key codes name physical positions
// on a US layout, as engine::Key does, so the table is one to one; only GLFW_KEY_F25 has no
// engine key (Key::Unknown). Pure functions: usable without a window.
#pragma once

#include "engine/input/key.hpp"

namespace engine {

// A GLFW_KEY_* code to the key at that position; Key::Unknown for codes without one.
Key key_from_glfw(int glfw_key);
// The GLFW_KEY_* code of a key; GLFW_KEY_UNKNOWN (-1) for Key::Unknown and values outside the enum.
int glfw_from_key(Key key);

// GLFW's button 0 (left), 1 (right), 2 (middle) to the engine's 1, 2, 3; buttons 3 and 4 (back,
// forward) to MOUSE_BUTTON_EXTRA1/2; 5..7 to 10..12. 0 for codes outside GLFW's range.
int mouse_button_from_glfw(int glfw_button);

}  // namespace engine
