// GlfwGamepads: the desktop's pads through GLFW's gamepad API (its standard mapping), polled once
// a frame, with hot-plug through the joystick callback. A joystick GLFW has no mapping for is
// named on the console and left alone. GLFW has one joystick callback for the whole program, so
// one instance at a time listens.
#pragma once

#include <vector>

#include "engine/input/gamepad_tracker.hpp"

namespace engine {

// GLFW's gamepad state (buttons in GLFW_GAMEPAD_BUTTON_* order, axes with triggers at -1
// released and 1 pressed) as a snapshot.
GamepadSnapshot snapshot_from_glfw(const unsigned char (&buttons)[15], const float (&axes)[6]);

class GlfwGamepads {
public:
    GlfwGamepads() = default;
    GlfwGamepads(const GlfwGamepads&) = delete;
    GlfwGamepads& operator=(const GlfwGamepads&) = delete;
    ~GlfwGamepads() { close(); }

    // After glfwInit: takes the pads already plugged in and listens for others.
    void open();
    // Before glfwTerminate: stops listening.
    void close();
    // After glfwPollEvents: reads every connected pad. An unfocused window reads nothing, so
    // a pad in the player's hands while another program has the focus plays no part.
    void poll(bool focused);
    void release_all_held() { tracker_.release_all_held(); }
    void take(std::vector<InputEvent>& out) { tracker_.take(out); }

    void on_joystick(int jid, bool connected);

private:
    GamepadTracker tracker_;
    bool listening_ = false;
};

}  // namespace engine
