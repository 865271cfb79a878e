/*
 * Pads reach the tracker by two routes: on_joystick() adds and removes them, and poll() feeds the
 * state of those it holds. Joystick callbacks run inside GLFW's event processing, so polling after
 * it sees the current set.
 */
#include "engine/platform/desktop/glfw_gamepads.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstddef>

#include "engine/base/console.hpp"

namespace engine {

namespace {

// The callback receives just an id and an event, so the listening instance is found here.
GlfwGamepads* g_listener = nullptr;

void joystick_changed(int jid, int event) {
    if (g_listener) g_listener->on_joystick(jid, event == GLFW_CONNECTED);
}

// The mapping's name comes first; a joystick without a mapping falls back to the device's name,
// and a null becomes an empty string.
const char* name_of(int jid) {
    const char* name = glfwGetGamepadName(jid);
    if (!name) name = glfwGetJoystickName(jid);
    return name ? name : "";
}

}  // namespace

GamepadSnapshot snapshot_from_glfw(const unsigned char (&buttons)[15], const float (&axes)[6]) {
    static_assert(GLFW_GAMEPAD_BUTTON_LAST + 1 == GAMEPAD_DIGITAL_BUTTON_COUNT);
    static_assert(GLFW_GAMEPAD_AXIS_LAST + 1 == GAMEPAD_AXIS_COUNT);
    GamepadSnapshot s;
    // GLFW's button order is the engine's.
    for (std::size_t b = 0; b < s.buttons.size(); ++b) s.buttons[b] = buttons[b] == GLFW_PRESS;
    for (std::size_t a = 0; a < s.axes.size(); ++a) s.axes[a] = axes[a];
    // Triggers go from -1..1 to 0..1: released -1 gives 0, halfway 0 gives 0.5. Sticks keep their
    // range.
    for (GamepadAxis t : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}) {
        double& v = s.axes[static_cast<std::size_t>(t)];
        v = (v + 1.0) / 2.0;
    }
    return s;
}

void GlfwGamepads::close() {
    if (!listening_) return;
    listening_ = false;
    // If another instance has opened since, the callback now serves that one and must stay.
    if (g_listener != this) return;
    glfwSetJoystickCallback(nullptr);
    g_listener = nullptr;
}

void GlfwGamepads::open() {
    g_listener = this;
    listening_ = true;
    glfwSetJoystickCallback(joystick_changed);
    // The callback reports changes alone, so pads already present are announced by hand.
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid)
        if (glfwJoystickPresent(jid)) on_joystick(jid, true);
}

void GlfwGamepads::on_joystick(int jid, bool connected) {
    if (!is_gamepad_id(jid)) return;
    if (!connected) {
        tracker_.disconnect(jid);
        return;
    }
    if (!glfwJoystickIsGamepad(jid)) {
        report_warning("Gamepad ", jid, ": ", name_of(jid), " has no standard mapping; not used");
        return;
    }
    tracker_.connect(jid, name_of(jid));
}

void GlfwGamepads::poll(bool focused) {
    if (!focused) return;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        if (!tracker_.connected(jid)) continue;
        GLFWgamepadstate state{};
        if (glfwGetGamepadState(jid, &state) != GLFW_TRUE) continue;
        tracker_.update(jid, snapshot_from_glfw(state.buttons, state.axes));
    }
}

}  // namespace engine
