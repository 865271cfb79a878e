/*
 * Input arrives one call at a time and gathers in two independent buffers: pending_ for events, in
 * arrival order, and typed_ for characters. take() and take_text() each drain their own, so the
 * order between a key event and the character it typed is not kept. The held bitsets decide which
 * releases and repeats are believed.
 */
#include "engine/platform/desktop/glfw_event_queue.hpp"

#include <algorithm>
#include <variant>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/platform/desktop/glfw_input.hpp"

namespace engine {

void GlfwEventQueue::key(int glfw_key, int action) {
    const Key key = key_from_glfw(glfw_key);
    if (key == Key::Unknown) return;
    const auto index = static_cast<std::size_t>(key);
    if (action == GLFW_RELEASE) {
        // A release for a key we never reported down (one held when the window opened, one the
        // back end kept for itself, or one already released on focus loss) would be a phantom.
        if (!held_keys_.test(index)) return;
        held_keys_.reset(index);
        pending_.emplace_back(KeyEvent{key, false, false});
        return;
    }
    // A repeat of a key not marked held is reported as a fresh press. After release_all_held(), a
    // key still physically down that repeats gives pressed true, echo false.
    const bool echo = action == GLFW_REPEAT && held_keys_.test(index);
    held_keys_.set(index);
    pending_.emplace_back(KeyEvent{key, true, echo});
}

void GlfwEventQueue::mouse_button(int glfw_button, int action, Vec2 at) {
    const int button = mouse_button_from_glfw(glfw_button);
    // Zero means no engine button; the bounds also keep the index inside held_buttons_.
    if (button <= 0 || button > MAX_MOUSE_BUTTON) return;
    const auto index = static_cast<std::size_t>(button);
    const bool press = action == GLFW_PRESS;
    if (!press && !held_buttons_.test(index)) return;
    held_buttons_.set(index, press);
    pending_.emplace_back(MouseButtonEvent{button, press, at});
}

void GlfwEventQueue::cursor(Vec2 at) {
    // The first motion has nothing to be measured from, so it reports no movement: (100, 50) first
    // gives (0, 0), then (103, 50) gives (3, 0).
    const Vec2 relative = pointer_known_ ? at - last_pointer_ : Vec2{};
    last_pointer_ = at;
    pointer_known_ = true;
    pending_.emplace_back(MouseMotionEvent{at, relative});
}

void GlfwEventQueue::scroll(double dx, double dy, Vec2 at) {
    // Wheel steps bypass held_buttons_ because press and release are queued together. The amount
    // is ignored: dy of 0.1 or 3.0 is one step.
    auto step = [&](int button) {
        pending_.emplace_back(MouseButtonEvent{button, true, at});
        pending_.emplace_back(MouseButtonEvent{button, false, at});
    };
    if (dy > 0.0) step(MOUSE_WHEEL_UP);
    if (dy < 0.0) step(MOUSE_WHEEL_DOWN);
    // GLFW's positive x offset is a scroll to the left.
    if (dx > 0.0) step(MOUSE_WHEEL_LEFT);
    if (dx < 0.0) step(MOUSE_WHEEL_RIGHT);
}

// Clearing the bits afterwards makes key() and mouse_button() drop the real releases if they
// arrive later.
void GlfwEventQueue::release_all_held() {
    for (int32_t k = 0; k < KEY_COUNT; ++k)
        if (held_keys_.test(static_cast<std::size_t>(k)))
            pending_.emplace_back(KeyEvent{static_cast<Key>(k), false, false});
    held_keys_.reset();
    for (int b = 1; b <= MAX_MOUSE_BUTTON; ++b)
        if (held_buttons_.test(static_cast<std::size_t>(b)))
            pending_.emplace_back(MouseButtonEvent{b, false, last_pointer_});
    held_buttons_.reset();
}

bool GlfwEventQueue::has_pending_press() const {
    if (!typed_.empty()) return true;
    return std::any_of(pending_.begin(), pending_.end(), [](const InputEvent& e) {
        return std::holds_alternative<KeyEvent>(e) || std::holds_alternative<MouseButtonEvent>(e);
    });
}

void GlfwEventQueue::take(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void GlfwEventQueue::text(unsigned int codepoint) {
    // Control characters arrive as keys (Backspace, Enter); surrogates and out-of-range values are no text.
    if (codepoint < 0x20 || codepoint == 0x7F || (codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF)
        return;
    typed_.push_back(static_cast<char32_t>(codepoint));
}

void GlfwEventQueue::take_text(std::u32string& out) {
    out += typed_;
    typed_.clear();
}

}  // namespace engine
