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
    bool focus_lost = backend.take_focus_lost();
    if (options.script) {
        std::vector<InputEvent> scripted = options.script->events_for_frame(frame_number);
        events.insert(events.end(), scripted.begin(), scripted.end());
    }
    // Typed characters come after the other events; input scripts have no text, so none is recorded.
    std::u32string typed;
    backend.poll_text(typed);
    for (char32_t c : typed) events.emplace_back(CharacterEvent{c});
    if (options.add_events) options.add_events(frame_number, events);
    double delta = options.fixed_delta ? *options.fixed_delta : backend.frame_delta();
    if (options.tape_play) {
        events = options.tape_play->events_for_frame(frame_number);
        focus_lost = options.tape_play->focus_lost_at(frame_number);
        if (options.tape_play->has_frame(frame_number)) delta = options.tape_play->delta(frame_number);
    }
    if (options.tape_record) options.tape_record->add_frame(delta, focus_lost, events);
    if (focus_lost) tree.notify_focus_lost();
    for (const InputEvent& e : events) {
        if (options.recorder) options.recorder->record(frame_number, e);
        tree.push_input(e);
    }
    if (outer) kept_in_use = false;
    tree.advance(delta);
    backend.present(tree);
}

int run_main_loop(SceneTree& tree, Backend& backend, const MainLoopOptions& options) {
    for (uint64_t frame = 0;; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (tree.quit_requested() || backend.close_requested()) break;
        run_frame(tree, backend, options, frame);
        if (options.after_present) options.after_present(frame);
        if (options.limiter) options.limiter->wait({backend.window_activity(), tree.paused()});
    }
    return tree.exit_code();
}

}  // namespace engine
