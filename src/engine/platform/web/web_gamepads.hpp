// WebGamepads: the page's pads through the browser's Gamepad API (emscripten's html5 functions),
// sampled once a frame, with hot-plug through the connected and disconnected events. Pads
// without the standard mapping are named on the console and left alone. Browsers announce a pad
// only after one of its buttons is pressed while the page is shown.
#pragma once

#include <vector>

#include "engine/input/gamepad_tracker.hpp"

namespace engine {

class WebGamepads {
public:
    WebGamepads() = default;
    WebGamepads(const WebGamepads&) = delete;
    WebGamepads& operator=(const WebGamepads&) = delete;
    ~WebGamepads() { close(); }

    // Listens for pads; false (with a console line) when the browser has no Gamepad API.
    bool open();
    void close();
    // Reads every connected pad.
    void poll();
    void release_all_held() { tracker_.release_all_held(); }
    void take(std::vector<InputEvent>& out) { tracker_.take(out); }

    void on_connected(int index, const char* id, const char* mapping);
    void on_disconnected(int index);

private:
    GamepadTracker tracker_;
    bool listening_ = false;
};

}  // namespace engine
