// DesktopBackend: a GLFW window with an OpenGL 3.3 core context (OpenGL ES 3.0 when core is not
// available), drawn by GlRenderer. Keys are reported by physical position; pointer positions are
// brought through the letterbox into the visible area. F11 and Alt+Enter toggle
// fullscreen and are not passed on. Gamepads are read once a frame (see GlfwGamepads). When the
// window loses focus every held key and button is released, so nothing stays stuck.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/backend.hpp"
#include "engine/platform/desktop/glfw_event_queue.hpp"
#include "engine/platform/desktop/glfw_gamepads.hpp"
#include "engine/render/gl/gl_renderer.hpp"
#include "engine/scene2d/draw_list_builder.hpp"

struct GLFWwindow;

namespace engine {

struct DesktopOptions {
    std::string title;
    // The window's class (WM_CLASS on X11), which the desktop entry's StartupWMClass names, so
    // docks match the window to its launcher; empty leaves the title.
    std::string app_id;
    // The window's and task bar's icon, in as many sizes as there are; the system picks the sizes
    // it shows. Empty leaves the system's own.
    std::vector<Texture> icons;
    // The area the program draws, in its own pixels; the window opens at this size (before the
    // monitor's content scale) and letterboxes it when resized.
    Vec2 visible_size{};
    bool fullscreen = false;
    // Hidden windows still draw; tests use them.
    bool visible = true;
    // Skips the 3.3 core attempt (tests of the fallback path).
    bool force_gles = false;
};

// Why create() opened no window.
struct WindowFailure {
    bool no_display = false;  // no window system to open one on, rather than no usable GL context
    std::string detail;       // the window system's own words
};

class DesktopBackend final : public Backend {
public:
    // Longest frame frame_delta() reports, so a stall (debugger, dragged window) is not one huge step.
    static constexpr double MAX_FRAME_DELTA = 0.25;

    // Null when there is no display or no usable GL context; `failure`, when given, says which.
    static std::unique_ptr<DesktopBackend> create(const DesktopOptions& options = {}, WindowFailure* failure = nullptr);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    void poll_events(std::vector<InputEvent>& out) override;
    void poll_text(std::u32string& out) override { events_.take_text(out); }
    double frame_delta() override;
    bool close_requested() const override;
    void present(SceneTree& tree) override;
    std::string key_label(Key key) const override;
    // Draws the last frame again and writes the visible area as a PNG at framebuffer resolution.
    bool save_screenshot(const std::filesystem::path& path) override;
    bool take_focus_lost() override { return std::exchange(focus_lost_, false); }
    double refresh_rate() const override { return refresh_rate_; }
    WindowActivity window_activity() const override;
    bool wait_for_input(double seconds) override;

    // Draws a list and shows it (present() does this with the tree's list), at the options' visible
    // size unless given another.
    void present_list(const DrawList& list);
    void present_list(const DrawList& list, Vec2 visible_size);
    // Draws the last list again into the back buffer and reads the visible area back, without
    // showing it. Empty before the first frame.
    Texture capture_frame();

    void set_fullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void request_close();
    void set_window_size(int width, int height);
    // Window size in screen coordinates and framebuffer size in pixels.
    std::array<int, 2> window_size() const;
    std::array<int, 2> framebuffer_size() const;
    GlDialect dialect() const { return renderer_.dialect(); }
    const GlRenderer& renderer() const { return renderer_; }
    std::size_t last_draw_calls() const { return renderer_.last_draw_calls(); }
    std::size_t last_quads() const { return list_.quad_count(); }

private:
    // Only create() makes one; the token keeps the constructor usable by make_unique alone.
    struct Token {
        explicit Token() = default;
    };

public:
    explicit DesktopBackend(Token) {}

private:
    bool open(const DesktopOptions& options, WindowFailure& failure);

    // GLFW callbacks, routed through the window's user pointer.
    void on_key(int glfw_key, int action, int mods);
    void on_mouse_button(int glfw_button, int action);
    void on_cursor(double x, double y);
    void on_scroll(double dx, double dy);
    void on_focus(bool focused);
    void find_refresh_rate();
    Vec2 to_visible(double window_x, double window_y) const;
    Vec2 cursor_position() const;

    GLFWwindow* window_ = nullptr;
    GlRenderer renderer_;
    DrawListBuilder builder_;
    DrawList list_;
    Vec2 options_visible_{};
    Vec2 list_visible_{};
    bool has_frame_ = false;

    GlfwEventQueue events_;
    GlfwGamepads gamepads_;

    bool fullscreen_ = false;
    bool focus_lost_ = false;
    bool toggle_fullscreen_ = false;
    bool focus_changed_ = false;          // since the last wait for input
    double refresh_rate_ = 0.0;           // of the monitor the window is on; 0 when unknown
    std::array<int, 4> windowed_rect_{};  // x, y, width, height to return to
    double last_time_ = -1.0;
};

}  // namespace engine
