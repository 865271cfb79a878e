/*
 * Opens a GLFW window with an OpenGL context, turns its callbacks into queued input events and
 * draws frames into it. create() runs open(), which must succeed before any other method is used,
 * since they all work on window_. GLFW calls the callbacks while it processes events; they find
 * the object through the window's user pointer and mostly fill events_ or set flags, which
 * poll_events and wait_for_input then act on. Each presented frame leaves its draw list and
 * visible size behind: screenshots draw that list again, and cursor positions are converted with
 * that size.
 */
#include "engine/platform/desktop/desktop_backend.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/desktop/glfw_input.hpp"
#include "engine/platform/desktop/png_file.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/scene2d/viewport.hpp"

namespace engine {

namespace {

// GLFW reports errors through a callback; the last one explains a failed start.
std::string g_last_glfw_error;

// GLFW may pass no description, and building a std::string from null is undefined, so an empty one
// takes its place.
void remember_error(int code, const char* description) {
    g_last_glfw_error = std::string(description ? description : "") + " (" + std::to_string(code) + ")";
}

// Valid only once open() has set the user pointer; before that it returns null.
DesktopBackend* self(GLFWwindow* window) {
    return static_cast<DesktopBackend*>(glfwGetWindowUserPointer(window));
}

// Returns null when the system cannot provide the context, which lets open() try the other kind.
// Both kinds are version 3: desktop GL 3.3 core, or GLES 3.0.
GLFWwindow* make_window(const DesktopOptions& options, int width, int height, bool gles) {
    // Hints stay set between calls, so they are reset first; otherwise the GLES attempt would
    // inherit the core profile settings of the failed desktop attempt.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    if (gles) {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    // These two hints take effect on X11 only; GLFW ignores them elsewhere.
    if (!options.app_id.empty()) {
        glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
    }
    return glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
}

// The monitor holding the window's centre; the primary one otherwise.
GLFWmonitor* monitor_of(GLFWwindow* window) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    glfwGetWindowPos(window, &wx, &wy);
    glfwGetWindowSize(window, &ww, &wh);
    // The centre decides for a window lying across two monitors: at x = 1800 and 400 wide its
    // centre is 2000, which belongs to a monitor starting at 1920.
    const int cx = wx + ww / 2, cy = wy + wh / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // The far edges are excluded, so a centre exactly on a shared edge counts for one monitor
        // only. A 1920 wide monitor at 0 covers 0 to 1919.
        if (mode && cx >= mx && cy >= my && cx < mx + mode->width && cy < my + mode->height) return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

void set_icons(GLFWwindow* window, const std::vector<Texture>& icons) {
    std::vector<GLFWimage> images;
    for (const Texture& icon : icons) {
        // An icon with fewer bytes than its size calls for is skipped, as GLFW would read past the
        // end of its pixels.
        if (icon.empty() || icon.rgba.size() < icon.byte_count()) continue;
        // GLFW copies the pixels and never writes through the pointer.
        images.push_back({icon.width, icon.height, const_cast<unsigned char*>(icon.rgba.data())});
    }
    if (!images.empty()) glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

}  // namespace

// The caller may pass null for failure when the reason does not matter. When open() fails, window_
// is null, so destroying the backend here does nothing more to GLFW.
std::unique_ptr<DesktopBackend> DesktopBackend::create(const DesktopOptions& options, WindowFailure* failure) {
    auto backend = std::make_unique<DesktopBackend>(Token{});
    WindowFailure why;
    if (!backend->open(options, why)) {
        if (failure) *failure = why;
        return nullptr;
    }
    return backend;
}

bool DesktopBackend::open(const DesktopOptions& options, WindowFailure& failure) {
    g_last_glfw_error.clear();
    // GLFW allows this before glfwInit, and it has to come first so that a failing glfwInit can
    // still leave its reason.
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) {
        // Only this path sets the first field to true; the later failures fill in the detail
        // alone.
        failure = {true, g_last_glfw_error.empty() ? "no display" : g_last_glfw_error};
        return false;
    }
    // High-DPI monitors get a window of the same apparent size, kept inside the work area.
    float sx = 1.0f, sy = 1.0f;
    // options_visible_ stays as the default for present_list, while list_visible_ changes with
    // each frame. Setting it now lets cursor positions be converted before the first frame.
    options_visible_ = options.visible_size;
    list_visible_ = options.visible_size;
    int width = whole_pixels(options.visible_size.x), height = whole_pixels(options.visible_size.y);
    if (GLFWmonitor* primary = glfwGetPrimaryMonitor()) {
        glfwGetMonitorContentScale(primary, &sx, &sy);
        // A scale that is zero, negative or not finite leaves the unscaled size in place. At a
        // scale of 1.5, 1280x720 becomes 1920x1080.
        if (sx > 0.0f && sy > 0.0f && std::isfinite(sx) && std::isfinite(sy)) {
            width = static_cast<int>(std::lround(width * sx));
            height = static_cast<int>(std::lround(height * sy));
        }
        int ax = 0, ay = 0, aw = 0, ah = 0;
        glfwGetMonitorWorkarea(primary, &ax, &ay, &aw, &ah);
        if (aw > 0 && ah > 0 && (width > aw || height > ah)) {
            // The smaller ratio serves both sides, so the shape is kept, and 0.9 leaves some room
            // around the window. For 1920x1080 in a 1920x1040 area the ratios are 0.9 and about
            // 0.867, giving roughly 1664x936. The lower limit of 1 is there because GLFW refuses a
            // size of zero.
            const double fit = std::min(0.9 * aw / width, 0.9 * ah / height);
            width = std::max(1, static_cast<int>(width * fit));
            height = std::max(1, static_cast<int>(height * fit));
        }
    }

    // The dialect must match the context that was really created, because the renderer is started
    // with it. With force_gles the desktop attempt is skipped and window_ is still null for the
    // second test.
    GlDialect dialect = GlDialect::Core33;
    if (!options.force_gles) window_ = make_window(options, width, height, false);
    if (!window_) {
        dialect = GlDialect::Es30;
        window_ = make_window(options, width, height, true);
    }
    if (!window_) {
        failure.detail = g_last_glfw_error.empty() ? "no GL context" : g_last_glfw_error;
        // The destructor returns early without a window, so each failure after glfwInit has to end
        // GLFW itself.
        glfwTerminate();
        return false;
    }
    // Setting the swap interval, loading the GL functions and starting the renderer all need a
    // current context, so this comes before them.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    const std::vector<std::string> missing = gl::load(glfwGetProcAddress);
    // The renderer is started only when no GL function is missing, since its start may call them.
    if (!missing.empty() || !renderer_.init(dialect)) {
        failure.detail = missing.empty() ? "the renderer does not start" : "missing " + missing.front();
        glfwDestroyWindow(window_);
        // Marks the window as gone; otherwise the destructor would destroy it a second time.
        window_ = nullptr;
        glfwTerminate();
        return false;
    }

    set_icons(window_, options.icons);
    // Set before the callbacks, because each of them goes through self() and would otherwise get a
    // null pointer.
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_,
                       [](GLFWwindow* w, int key, int, int action, int mods) { self(w)->on_key(key, action, mods); });
    glfwSetMouseButtonCallback(
        window_, [](GLFWwindow* w, int button, int action, int) { self(w)->on_mouse_button(button, action); });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { self(w)->on_cursor(x, y); });
    glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) { self(w)->on_scroll(dx, dy); });
    glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) { self(w)->events_.text(codepoint); });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) { self(w)->on_focus(focused == GLFW_TRUE); });
    // A window moved to another monitor takes that monitor's rate.
    glfwSetWindowPosCallback(window_, [](GLFWwindow* w, int, int) { self(w)->find_refresh_rate(); });

    gamepads_.open();

    // Keeps the windowed place and size to return to when fullscreen ends.
    glfwGetWindowPos(window_, &windowed_rect_[0], &windowed_rect_[1]);
    glfwGetWindowSize(window_, &windowed_rect_[2], &windowed_rect_[3]);
    if (options.fullscreen) set_fullscreen(true);
    // Needed even after set_fullscreen, which does nothing for a plain window and returns early
    // when no video mode is known.
    find_refresh_rate();
    return true;
}

// The order matters: the renderer is released while its context is current, then the window goes,
// and GLFW ends last.
DesktopBackend::~DesktopBackend() {
    if (!window_) return;
    glfwMakeContextCurrent(window_);
    renderer_.release();
    gamepads_.close();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

// Appends to out without clearing it, window events first and gamepad events after them.
void DesktopBackend::poll_events(std::vector<InputEvent>& out) {
    glfwPollEvents();
    // The key callback only sets this flag, so the mode changes here, after glfwPollEvents has
    // returned. Events caused by the change can still be taken below in the same call.
    if (toggle_fullscreen_) {
        toggle_fullscreen_ = false;
        set_fullscreen(!fullscreen_);
    }
    events_.take(out);
    gamepads_.poll(glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE);
    gamepads_.take(out);
}

double DesktopBackend::frame_delta() {
    const double now = glfwGetTime();
    // A negative last_time_ means there was no earlier frame, so the first one counts as a
    // sixtieth of a second.
    const double delta = last_time_ < 0.0 ? 1.0 / 60.0 : now - last_time_;
    last_time_ = now;
    // Written as a negation so that a NaN gives 0 as well. The cap below keeps a long pause from
    // reaching the game as one huge step.
    if (!(delta > 0.0)) return 0.0;
    return std::min(delta, MAX_FRAME_DELTA);
}

void DesktopBackend::find_refresh_rate() {
    // GLFW names a monitor only for a fullscreen window, so for a plain one it is worked out from
    // the position.
    GLFWmonitor* monitor = fullscreen_ ? glfwGetWindowMonitor(window_) : monitor_of(window_);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    refresh_rate_ = mode && mode->refreshRate > 0 ? mode->refreshRate : 0.0;
}

WindowActivity DesktopBackend::window_activity() const {
    // The values are matched by position: focused, minimised, visible. They must follow the order
    // of the fields in WindowActivity.
    return {glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE,
            glfwGetWindowAttrib(window_, GLFW_ICONIFIED) == GLFW_TRUE,
            glfwGetWindowAttrib(window_, GLFW_VISIBLE) == GLFW_TRUE};
}

bool DesktopBackend::wait_for_input(double seconds) {
    // Waiting also runs the callbacks, but their events stay in events_ until poll_events takes
    // them. With zero or fewer seconds nothing is waited for and only the current state is tested.
    if (seconds > 0.0) glfwWaitEventsTimeout(seconds);
    // A focus change wakes the loop too: the pace it holds depends on it.
    return events_.has_pending_press() || toggle_fullscreen_ || std::exchange(focus_changed_, false) ||
           close_requested();
}

bool DesktopBackend::close_requested() const {
    return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

// Only sets the flag that close_requested() reads; the window stays open until the backend is
// destroyed.
void DesktopBackend::request_close() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

// list_ and list_visible_ are members so that the frame outlives this call, for capture_frame and
// for converting the cursor position.
void DesktopBackend::present(SceneTree& tree) {
    builder_.build(tree, list_);
    list_visible_ = tree.system<Viewport>().visible_size();
    has_frame_ = true;
    const auto [fw, fh] = framebuffer_size();
    renderer_.draw(list_, fw, fh, list_visible_);
    glfwSwapBuffers(window_);
}

void DesktopBackend::present_list(const DrawList& list) {
    present_list(list, options_visible_);
}

void DesktopBackend::present_list(const DrawList& list, Vec2 visible_size) {
    // Copied, so the caller may change or drop its list afterwards and a later screenshot still
    // shows this frame.
    list_ = list;
    list_visible_ = visible_size;
    has_frame_ = true;
    const auto [fw, fh] = framebuffer_size();
    renderer_.draw(list_, fw, fh, list_visible_);
    glfwSwapBuffers(window_);
}

Texture DesktopBackend::capture_frame() {
    // Before the first frame the result is an empty texture, which save_screenshot reports as an
    // error.
    if (!has_frame_) return {};
    // The back buffer's contents after a swap are undefined: draw the frame again, read, don't show.
    const auto [fw, fh] = framebuffer_size();
    // Uses the framebuffer size of this moment, so after a resize the image has the new size and
    // not that of the frame last shown.
    renderer_.draw(list_, fw, fh, list_visible_);
    return renderer_.read_pixels();
}

bool DesktopBackend::save_screenshot(const std::filesystem::path& path) {
    const Texture image = capture_frame();
    std::string error;
    if (image.empty()) {
        report_error("Screenshot: no frame to save");
        return false;
    }
    if (!save_png(path, image, &error)) {
        report_error("Screenshot: could not save ", path.string(), " (", error, ")");
        return false;
    }
    print("Screenshot: saved to ", path.string(), " (", image.width, "x", image.height, ")");
    return true;
}

std::string DesktopBackend::key_label(Key key) const {
    const int code = glfw_from_key(key);
    // The keypad keeps its own names: the layout would call Kp1 "1", the same as Num1.
    const bool keypad = code >= GLFW_KEY_KP_0 && code <= GLFW_KEY_KP_EQUAL;
    if (code != GLFW_KEY_UNKNOWN && !keypad) {
        // Only printable keys have a layout name; single ASCII letters are shown in capitals
        // like the US names.
        if (const char* name = glfwGetKeyName(code, 0); name && *name) {
            std::string label = name;
            // The size is in bytes, so a letter such as "é", two bytes in UTF-8, is left as the
            // layout gives it. The cast is needed because toupper is undefined for a negative
            // char.
            if (label.size() == 1) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
            return label;
        }
    }
    return std::string(key_name(key));
}

void DesktopBackend::set_fullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (fullscreen) {
        GLFWmonitor* monitor = monitor_of(window_);
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a video mode the window stays as it is, and fullscreen_ is still false.
        if (!mode) return;
        // Read before the switch, as afterwards GLFW would report the fullscreen place and size.
        glfwGetWindowPos(window_, &windowed_rect_[0], &windowed_rect_[1]);
        glfwGetWindowSize(window_, &windowed_rect_[2], &windowed_rect_[3]);
        // Takes over the monitor's current size and rate, so entering fullscreen asks for no other
        // resolution.
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowed_rect_[0], windowed_rect_[1], windowed_rect_[2],
                             windowed_rect_[3], GLFW_DONT_CARE);
    }
    // Changed before find_refresh_rate, which uses this flag to choose how it looks for the
    // monitor.
    fullscreen_ = fullscreen;
    find_refresh_rate();
    glfwSwapInterval(1);  // some systems drop the swap interval with the mode change
}

void DesktopBackend::set_window_size(int width, int height) {
    if (width > 0 && height > 0) glfwSetWindowSize(window_, width, height);
}

// In screen coordinates, the unit GLFW also uses for the cursor. framebuffer_size gives pixels,
// which the renderer needs; on a high-DPI screen the two can differ.
std::array<int, 2> DesktopBackend::window_size() const {
    std::array<int, 2> size{0, 0};
    glfwGetWindowSize(window_, &size[0], &size[1]);
    return size;
}

std::array<int, 2> DesktopBackend::framebuffer_size() const {
    std::array<int, 2> size{0, 0};
    glfwGetFramebufferSize(window_, &size[0], &size[1]);
    return size;
}

// Uses the window size because the input is in window coordinates, and the visible size of the
// last frame, so the pointer matches what is on screen.
Vec2 DesktopBackend::to_visible(double window_x, double window_y) const {
    const auto [ww, wh] = window_size();
    return fit_letterbox(ww, wh, list_visible_).to_visible({window_x, window_y});
}

Vec2 DesktopBackend::cursor_position() const {
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    return to_visible(x, y);
}

void DesktopBackend::on_key(int glfw_key, int action, int mods) {
    const Key key = key_from_glfw(glfw_key);
    // The toggle keys are the window's, not the game's; their releases are dropped as never pressed.
    if (action == GLFW_PRESS &&
        (key == Key::F11 || ((key == Key::Enter || key == Key::KpEnter) && (mods & GLFW_MOD_ALT)))) {
        toggle_fullscreen_ = true;
        return;
    }
    // The raw GLFW code is passed on; the converted key serves only to recognise the toggle.
    events_.key(glfw_key, action);
}

// GLFW reports no position with a button, so the cursor is asked for now and converted.
void DesktopBackend::on_mouse_button(int glfw_button, int action) {
    events_.mouse_button(glfw_button, action, cursor_position());
}

void DesktopBackend::on_cursor(double x, double y) { events_.cursor(to_visible(x, y)); }

void DesktopBackend::on_scroll(double dx, double dy) { events_.scroll(dx, dy, cursor_position()); }

// Gaining and losing the focus both set focus_changed_, which ends the wait in wait_for_input.
// Only a loss releases what is held on the keyboard, mouse and gamepads, so that nothing stays
// pressed while the player is elsewhere.
void DesktopBackend::on_focus(bool focused) {
    focus_changed_ = true;
    if (focused) return;
    events_.release_all_held();
    gamepads_.release_all_held();
    focus_lost_ = true;
}

}  // namespace engine
