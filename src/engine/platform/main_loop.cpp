#include "engine/platform/main_loop.hpp"

#include <string>
#include <vector>

namespace engine {

void run_frame(SceneTree& tree, Backend& backend, const MainLoopOptions& options, uint64_t frame_number) {
    tree.begin_frame();
    if (options.before_frame) options.before_frame(frame_number);
    // Kept between frames (one per thread, as trees are), so a frame with events allocates nothing;
    // a frame run from inside another's event handling has a list of its own.
    thread_local std::vector<InputEvent> kept;
    thread_local bool kept_in_use = false;
    std::vector<InputEvent> nested;
    const bool outer = !kept_in_use;
    std::vector<InputEvent>& events = outer ? kept : nested;
    kept_in_use = true;
    events.clear();
    backend.poll_events(events);
    if (backend.take_focus_lost()) tree.notify_focus_lost();
    if (options.script) {
        std::vector<InputEvent> scripted = options.script->events_for_frame(frame_number);
        events.insert(events.end(), scripted.begin(), scripted.end());
    }
    // Typed characters come after the other events; input scripts have no text, so none is recorded.
    std::u32string typed;
    backend.poll_text(typed);
    for (char32_t c : typed) events.emplace_back(CharacterEvent{c});
    for (const InputEvent& e : events) {
        if (options.recorder) options.recorder->record(frame_number, e);
        tree.push_input(e);
    }
    if (outer) kept_in_use = false;
    const double delta = options.fixed_delta ? *options.fixed_delta : backend.frame_delta();
    tree.advance(delta);
    backend.present(tree);
}

int run_main_loop(SceneTree& tree, Backend& backend, const MainLoopOptions& options) {
    for (uint64_t frame = 0;; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (tree.quit_requested() || backend.close_requested()) break;
        run_frame(tree, backend, options, frame);
    }
    return tree.exit_code();
}

}  // namespace engine
