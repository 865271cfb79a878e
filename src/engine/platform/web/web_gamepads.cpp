/*
 * Connection events decide which pads the tracker knows, and each poll samples the browser once
 * and hands the tracker a fresh snapshot of those pads. The registered callbacks carry this
 * object's address, so it must stay in place until close() removes them.
 */
#include "engine/platform/web/web_gamepads.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/base/console.hpp"
#include "engine/input/standard_mapping.hpp"

namespace engine {

namespace {

EM_BOOL connected(int, const EmscriptenGamepadEvent* e, void* self) {
    static_cast<WebGamepads*>(self)->on_connected(e->index, e->id, e->mapping);
    return EM_FALSE;
}

EM_BOOL disconnected(int, const EmscriptenGamepadEvent* e, void* self) {
    static_cast<WebGamepads*>(self)->on_disconnected(e->index);
    return EM_FALSE;
}

}  // namespace

bool WebGamepads::open() {
    const EMSCRIPTEN_RESULT a = emscripten_set_gamepadconnected_callback(this, EM_FALSE, connected);
    const EMSCRIPTEN_RESULT b = emscripten_set_gamepaddisconnected_callback(this, EM_FALSE, disconnected);
    listening_ = a == EMSCRIPTEN_RESULT_SUCCESS && b == EMSCRIPTEN_RESULT_SUCCESS;
    if (!listening_) report_warning("Web: the browser gives no gamepads");
    return listening_;
}

void WebGamepads::close() {
    // The backend's destructor calls close() and this object's own destructor calls it again; the
    // flag makes the second call do nothing.
    if (!listening_) return;
    listening_ = false;
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_gamepaddisconnected_callback(nullptr, EM_FALSE, nullptr);
}

void WebGamepads::on_connected(int index, const char* id, const char* mapping) {
    if (!is_gamepad_id(index)) return;
    // A pad turned away here never enters the tracker, so poll() skips its index.
    if (std::strcmp(mapping, "standard") != 0) {
        report_warning("Gamepad ", index, ": no standard mapping; not used");
        return;
    }
    tracker_.connect(index, id);
}

void WebGamepads::on_disconnected(int index) {
    tracker_.disconnect(index);
}

void WebGamepads::poll() {
    // The status calls below read the sample taken here, so it has to come first.
    if (!listening_ || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = std::min(emscripten_get_num_gamepads(), MAX_GAMEPAD_ID + 1);
    for (int i = 0; i < count; ++i) {
        if (!tracker_.connected(i)) continue;
        EmscriptenGamepadEvent state{};
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
        // Keeps the index within `values`, which has 64 entries.
        const int buttons = std::clamp(state.numButtons, 0, 64);
        std::array<double, 64> values{};
        // A pressed button counts as 1.0 whatever its analog value; an unpressed trigger at 0.3
        // stays 0.3.
        for (int b = 0; b < buttons; ++b) values[b] = state.digitalButton[b] ? 1.0 : state.analogButton[b];
        const int axes = std::clamp(state.numAxes, 0, 64);
        tracker_.update(i, snapshot_from_standard_mapping({state.axis, static_cast<std::size_t>(axes)},
                                                          {values.data(), static_cast<std::size_t>(buttons)}));
    }
}

}  // namespace engine
