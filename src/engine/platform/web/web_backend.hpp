// WebBackend: the browser build's window is the page's canvas (id "canvas"), driven through
// emscripten's GLFW with a WebGL 2 context and drawn by GlRenderer. The canvas' drawing buffer
// follows its size on the page times the device pixel ratio, and the renderer letterboxes the
// visible area inside it. Keys are reported by physical position as on the desktop;
// F11 is the browser's (fullscreen) and reaches the game like any other key it does not use.
// Gamepads come through the browser's Gamepad API (see WebGamepads). When the page loses focus
// every held key and button is released.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/backend.hpp"
#include "engine/platform/desktop/glfw_event_queue.hpp"
#include "engine/platform/web/web_gamepads.hpp"
#include "engine/render/gl/gl_renderer.hpp"
#include "engine/scene2d/draw_list_builder.hpp"

struct GLFWwindow;

namespace engine {

struct WebOptions {
    std::string title;
    // The area the program draws, in its own pixels, letterboxed inside the canvas.
    Vec2 visible_size{};
};

class WebBackend final : public Backend {
public:
    static constexpr double MAX_FRAME_DELTA = 0.25;

    // Null, after one console line, when the page gives no WebGL 2 context.
    static std::unique_ptr<WebBackend> create(const WebOptions& options);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void poll_events(std::vector<InputEvent>& out) override;
    void poll_text(std::u32string& out) override { events_.take_text(out); }
    double frame_delta() override;
    bool close_requested() const override { return false; }
    void present(SceneTree& tree) override;
    bool take_focus_lost() override { return std::exchange(focus_lost_, false); }

    // Drawing-buffer size in pixels.
    std::array<int, 2> framebuffer_size() const { return {width_, height_}; }
    std::size_t presented_frames() const { return presented_; }
    // The page lost focus: nothing stays held.
    void on_page_blur();

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit WebBackend(Token) {}

private:
    bool open(const WebOptions& options, std::string& problem);
    void fit_canvas();
    void on_key(int glfw_key, int action);
    void on_mouse_button(int glfw_button, int action);
    void on_cursor(double x, double y);
    void on_scroll(double dx, double dy);
    Vec2 to_visible(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    bool focus_lost_ = false;
    GlRenderer renderer_;
    DrawListBuilder builder_;
    DrawList list_;
    Vec2 visible_{};
    int width_ = 1;
    int height_ = 1;
    std::size_t presented_ = 0;
    bool first_key_reported_ = false;

    GlfwEventQueue events_;
    WebGamepads gamepads_;
    double last_time_ = -1.0;
};

}  // namespace engine
