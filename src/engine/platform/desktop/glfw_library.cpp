// The window library opened when a window or a gamepad is first asked for: every GLFW function
// the back end calls, forwarded. A headless run never maps it, nor X11 and what X11 pulls in.
#include <GLFW/glfw3.h>

#include "engine/base/shared_library.hpp"

namespace {
// The one handle that all the forwarders below share, kept local to this file by the unnamed
// namespace. Two names are given for the same library: the one with the major version, which
// installed runtime packages provide, and the bare one, which usually comes with development
// packages. The 3 is the major version of the interface that the included GLFW header declares, so
// the header and this name have to move together.
engine::SharedLibrary glfw({"libglfw.so.3", "libglfw.so"}, "Window");
}  // namespace

// Each entry gives the library, the return type, the GLFW function's name, its parameter list and
// the names to pass on. The two lists are in parentheses so that their commas do not split them
// into further macro arguments; a function without parameters gives two empty pairs. The second
// list must repeat the parameter names in the declared order: swapping width and height here would
// still compile, as both are int. The names are GLFW's own, so callers include the usual header
// and call as normal. A GLFW function newly used by the back end needs its own entry here.
LK_FORWARD_TO(glfw, GLFWwindow*, glfwCreateWindow,
              (int width, int height, const char* title, GLFWmonitor* monitor, GLFWwindow* share),
              (width, height, title, monitor, share))
LK_FORWARD_TO(glfw, void, glfwDefaultWindowHints, (), ())
LK_FORWARD_TO(glfw, void, glfwDestroyWindow, (GLFWwindow * window), (window))
LK_FORWARD_TO(glfw, void, glfwGetCursorPos, (GLFWwindow * window, double* xpos, double* ypos), (window, xpos, ypos))
LK_FORWARD_TO(glfw, void, glfwGetFramebufferSize, (GLFWwindow * window, int* width, int* height),
              (window, width, height))
LK_FORWARD_TO(glfw, const char*, glfwGetGamepadName, (int jid), (jid))
LK_FORWARD_TO(glfw, int, glfwGetGamepadState, (int jid, GLFWgamepadstate* state), (jid, state))
LK_FORWARD_TO(glfw, const char*, glfwGetJoystickName, (int jid), (jid))
LK_FORWARD_TO(glfw, const char*, glfwGetKeyName, (int key, int scancode), (key, scancode))
LK_FORWARD_TO(glfw, void, glfwGetMonitorContentScale, (GLFWmonitor * monitor, float* xscale, float* yscale),
              (monitor, xscale, yscale))
LK_FORWARD_TO(glfw, void, glfwGetMonitorPos, (GLFWmonitor * monitor, int* xpos, int* ypos), (monitor, xpos, ypos))
LK_FORWARD_TO(glfw, void, glfwGetMonitorWorkarea,
              (GLFWmonitor * monitor, int* xpos, int* ypos, int* width, int* height),
              (monitor, xpos, ypos, width, height))
LK_FORWARD_TO(glfw, GLFWmonitor**, glfwGetMonitors, (int* count), (count))
LK_FORWARD_TO(glfw, GLFWmonitor*, glfwGetPrimaryMonitor, (), ())
LK_FORWARD_TO(glfw, GLFWglproc, glfwGetProcAddress, (const char* procname), (procname))
LK_FORWARD_TO(glfw, double, glfwGetTime, (), ())
LK_FORWARD_TO(glfw, const GLFWvidmode*, glfwGetVideoMode, (GLFWmonitor * monitor), (monitor))
LK_FORWARD_TO(glfw, int, glfwGetWindowAttrib, (GLFWwindow * window, int attrib), (window, attrib))
LK_FORWARD_TO(glfw, GLFWmonitor*, glfwGetWindowMonitor, (GLFWwindow * window), (window))
LK_FORWARD_TO(glfw, void, glfwGetWindowPos, (GLFWwindow * window, int* xpos, int* ypos), (window, xpos, ypos))
LK_FORWARD_TO(glfw, void, glfwGetWindowSize, (GLFWwindow * window, int* width, int* height), (window, width, height))
LK_FORWARD_TO(glfw, void*, glfwGetWindowUserPointer, (GLFWwindow * window), (window))
LK_FORWARD_TO(glfw, int, glfwInit, (), ())
LK_FORWARD_TO(glfw, int, glfwJoystickIsGamepad, (int jid), (jid))
LK_FORWARD_TO(glfw, int, glfwJoystickPresent, (int jid), (jid))
LK_FORWARD_TO(glfw, void, glfwMakeContextCurrent, (GLFWwindow * window), (window))
LK_FORWARD_TO(glfw, void, glfwPollEvents, (), ())
LK_FORWARD_TO(glfw, GLFWcharfun, glfwSetCharCallback, (GLFWwindow * window, GLFWcharfun callback), (window, callback))
LK_FORWARD_TO(glfw, GLFWcursorposfun, glfwSetCursorPosCallback, (GLFWwindow * window, GLFWcursorposfun callback),
              (window, callback))
LK_FORWARD_TO(glfw, GLFWerrorfun, glfwSetErrorCallback, (GLFWerrorfun callback), (callback))
LK_FORWARD_TO(glfw, GLFWjoystickfun, glfwSetJoystickCallback, (GLFWjoystickfun callback), (callback))
LK_FORWARD_TO(glfw, GLFWkeyfun, glfwSetKeyCallback, (GLFWwindow * window, GLFWkeyfun callback), (window, callback))
LK_FORWARD_TO(glfw, GLFWmousebuttonfun, glfwSetMouseButtonCallback, (GLFWwindow * window, GLFWmousebuttonfun callback),
              (window, callback))
LK_FORWARD_TO(glfw, GLFWscrollfun, glfwSetScrollCallback, (GLFWwindow * window, GLFWscrollfun callback),
              (window, callback))
LK_FORWARD_TO(glfw, GLFWwindowfocusfun, glfwSetWindowFocusCallback, (GLFWwindow * window, GLFWwindowfocusfun callback),
              (window, callback))
LK_FORWARD_TO(glfw, void, glfwSetWindowIcon, (GLFWwindow * window, int count, const GLFWimage* images),
              (window, count, images))
LK_FORWARD_TO(glfw, void, glfwSetWindowMonitor,
              (GLFWwindow * window, GLFWmonitor* monitor, int xpos, int ypos, int width, int height, int refreshRate),
              (window, monitor, xpos, ypos, width, height, refreshRate))
LK_FORWARD_TO(glfw, GLFWwindowposfun, glfwSetWindowPosCallback, (GLFWwindow * window, GLFWwindowposfun callback),
              (window, callback))
LK_FORWARD_TO(glfw, void, glfwSetWindowShouldClose, (GLFWwindow * window, int value), (window, value))
LK_FORWARD_TO(glfw, void, glfwSetWindowSize, (GLFWwindow * window, int width, int height), (window, width, height))
LK_FORWARD_TO(glfw, void, glfwSetWindowUserPointer, (GLFWwindow * window, void* pointer), (window, pointer))
LK_FORWARD_TO(glfw, void, glfwSwapBuffers, (GLFWwindow * window), (window))
LK_FORWARD_TO(glfw, void, glfwSwapInterval, (int interval), (interval))
LK_FORWARD_TO(glfw, void, glfwTerminate, (), ())
LK_FORWARD_TO(glfw, void, glfwWaitEventsTimeout, (double timeout), (timeout))
LK_FORWARD_TO(glfw, void, glfwWindowHint, (int hint, int value), (hint, value))
LK_FORWARD_TO(glfw, void, glfwWindowHintString, (int hint, const char* value), (hint, value))
LK_FORWARD_TO(glfw, int, glfwWindowShouldClose, (GLFWwindow * window), (window))
