#include "engine/platform/web/web_backend.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/desktop/glfw_input.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/render/gl/letterbox.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {

namespace {

constexpr const char* CANVAS = "#canvas";

// emscripten's GLFW has no glfwGetError: the callback keeps the last message.
std::string g_last_error;
void remember_error(int code, const char* description) {
    g_last_error = std::string(description ? description : "") + " (" + std::to_string(code) + ")";
}

WebBackend* self(GLFWwindow* window) { return static_cast<WebBackend*>(glfwGetWindowUserPointer(window)); }

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* backend) {
    static_cast<WebBackend*>(backend)->on_page_blur();
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::create(const WebOptions& options) {
    auto backend = std::make_unique<WebBackend>(Token{});
    std::string problem;
    if (!backend->open(options, problem)) {
        report_error("Window: the browser gives no WebGL 2 (", problem, ")");
        return nullptr;
    }
    return backend;
}

bool WebBackend::open(const WebOptions& options, std::string& problem) {
    visible_ = options.visible_size;
    width_ = whole_pixels(visible_.x);
    height_ = whole_pixels(visible_.y);
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) {
        problem = g_last_error.empty() ? "GLFW does not start" : g_last_error;
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    window_ = glfwCreateWindow(width_, height_, options.title.c_str(), nullptr, nullptr);
    if (!window_) {
        problem = g_last_error.empty() ? "no context" : g_last_error;
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    gl::load(nullptr);
    if (!renderer_.init(GlDialect::Es30)) {
        problem = "the renderer does not start";
        glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
        return false;
    }
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) { self(w)->on_key(key, action); });
    glfwSetMouseButtonCallback(window_,
                               [](GLFWwindow* w, int button, int action, int) { self(w)->on_mouse_button(button, action); });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { self(w)->on_cursor(x, y); });
    glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) { self(w)->on_scroll(dx, dy); });
    glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) { self(w)->events_.text(codepoint); });
    // The page losing focus (another tab, a click outside an iframe) sends no key releases.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_blur);
    gamepads_.open();
    fit_canvas();
    return true;
}

WebBackend::~WebBackend() {
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    gamepads_.close();
    if (!window_) return;
    renderer_.release();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void WebBackend::on_page_blur() {
    events_.release_all_held();
    gamepads_.release_all_held();
    focus_lost_ = true;
}

void WebBackend::fit_canvas() {
    double css_w = 0.0, css_h = 0.0;
    if (emscripten_get_element_css_size(CANVAS, &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    int cur_w = 0, cur_h = 0;
    emscripten_get_canvas_element_size(CANVAS, &cur_w, &cur_h);
    if (cur_w != w || cur_h != h) emscripten_set_canvas_element_size(CANVAS, w, h);
    width_ = w;
    height_ = h;
}

void WebBackend::poll_events(std::vector<InputEvent>& out) {
    // The browser delivers events between frames; GLFW's callbacks have already queued them.
    events_.take(out);
    gamepads_.poll();
    gamepads_.take(out);
}

double WebBackend::frame_delta() {
    const double now = emscripten_get_now() / 1000.0;
    const double delta = last_time_ < 0.0 ? 1.0 / 60.0 : now - last_time_;
    last_time_ = now;
    if (!(delta > 0.0)) return 0.0;
    // A hidden tab gets no frames for a while: that pause is not one huge step.
    return std::min(delta, MAX_FRAME_DELTA);
}

void WebBackend::present(SceneTree& tree) {
    fit_canvas();
    builder_.build(tree, list_);
    visible_ = tree.system<Viewport>().visible_size();
    renderer_.draw(list_, width_, height_, visible_);
    // The browser shows the drawing buffer when this frame's callback returns.
    ++presented_;
}

Vec2 WebBackend::to_visible(double x, double y) const {
    // GLFW reports the pointer in drawing-buffer pixels.
    return fit_letterbox(width_, height_, visible_).to_visible({x, y});
}

void WebBackend::on_key(int glfw_key, int action) {
    const Key key = key_from_glfw(glfw_key);
    if (key != Key::Unknown && action != GLFW_RELEASE && !first_key_reported_) {
        // Says that keys reach the game: inside an iframe they only do once the canvas has focus.
        first_key_reported_ = true;
        print("Web: keyboard active (first key ", key_name(key), ")");
    }
    events_.key(glfw_key, action);
}

void WebBackend::on_mouse_button(int glfw_button, int action) {
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    events_.mouse_button(glfw_button, action, to_visible(x, y));
}

void WebBackend::on_cursor(double x, double y) { events_.cursor(to_visible(x, y)); }

void WebBackend::on_scroll(double dx, double dy) {
    // emscripten's GLFW reports the wheel with the desktop's signs; the wheel lands where the
    // last motion event put the pointer.
    events_.scroll(dx, dy, events_.pointer());
}

}  // namespace engine
