// GlfwEventQueue: turns GLFW's key, button, pointer, wheel and focus callbacks into engine input
// events, shared by the desktop and browser back ends. Positions come in already brought into the
// visible area (each back end has its own letterbox). It keeps what is held so that a release
// never seen pressed is dropped, repeats of a held key are echoes, and focus loss lets go of
// everything. Needs no window.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

class GlfwEventQueue {
public:
    // action is GLFW_PRESS, GLFW_REPEAT or GLFW_RELEASE.
    void key(int glfw_key, int action);
    void mouse_button(int glfw_button, int action, Vec2 at);
    void cursor(Vec2 at);
    // Each direction scrolled is one press and release of MOUSE_WHEEL_UP/DOWN/LEFT/RIGHT.
    void scroll(double dx, double dy, Vec2 at);
    // Releases every held key and button, at the last pointer position.
    void release_all_held();

    // Appends the queued events to out and empties the queue.
    void take(std::vector<InputEvent>& out);
    // A typed character (the layout's text, from the character callback); control codes are dropped.
    void text(unsigned int codepoint);
    void take_text(std::u32string& out);
    // A key or button event, or a character, waits to be taken; pointer motion alone does not
    // count, so moving the mouse does not wake a waiting frame.
    bool has_pending_press() const;
    // Where the last motion event put the pointer; the origin before the first one.
    Vec2 pointer() const { return last_pointer_; }

private:
    std::vector<InputEvent> pending_;
    std::bitset<KEY_COUNT> held_keys_;
    std::bitset<MAX_MOUSE_BUTTON + 1> held_buttons_;
    Vec2 last_pointer_{};
    bool pointer_known_ = false;
    std::u32string typed_;
};

}  // namespace engine
