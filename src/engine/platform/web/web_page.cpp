#include "engine/platform/web/web_page.hpp"

#include <emscripten.h>

#include <string>
#include <utility>

namespace engine::web {

namespace {

std::function<bool()> g_frame;

void browser_frame() {
    if (g_frame && !g_frame()) {
        g_frame = nullptr;
        emscripten_cancel_main_loop();
    }
}

}  // namespace

void show_loading(double fraction, std::string_view text) {
    const std::string copy(text);
    // The page defines lkShowLoading; a page without it simply shows nothing.
    EM_ASM({ if (typeof lkShowLoading === 'function') lkShowLoading($0, UTF8ToString($1)); }, fraction,
           copy.c_str());
}

void show_running() {
    EM_ASM({ if (typeof lkShowRunning === 'function') lkShowRunning(); });
}

void show_failure(std::string_view kind, std::string_view detail) {
    const std::string k(kind), d(detail);
    EM_ASM({ if (typeof lkShowFailure === 'function') lkShowFailure(UTF8ToString($0), UTF8ToString($1)); }, k.c_str(),
           d.c_str());
}

void show_ended() {
    // A page without lkShowEnded simply stays on the last frame.
    EM_ASM({
        if (window.lkShowEnded) window.lkShowEnded();
    });
}

void mark_first_frame() {
    EM_ASM({ if (typeof lkFirstFrame === 'function') lkFirstFrame(); });
}

void run_browser_loop(std::function<bool()> frame) {
    g_frame = std::move(frame);
    // 0 fps: the browser's own frame rate; simulate_infinite_loop keeps main's locals alive.
    emscripten_set_main_loop(browser_frame, 0, 1);
    __builtin_unreachable();
}

}  // namespace engine::web
