// HeadlessBackend: no window, no drawing and no sound device. Events come from the caller (tests,
// input scripts, bots) and from synthetic gamepads that tests connect and set through gamepads(),
// read through the same tracker as the real back ends'; every frame lasts a fixed time;
// presenting counts frames. Only when asked (tests, statistics) does presenting build the frame's
// draw list exactly as a window would, so draw calls and quads are measured without a GPU;
// otherwise nothing would read it.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/gamepad_tracker.hpp"
#include "engine/platform/backend.hpp"
#include "engine/scene2d/draw_list_builder.hpp"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(double frame_delta = 1.0 / 60.0) : delta_(frame_delta) {}

    // From the next present on, build (or stop building) each frame's draw list.
    void set_build_draw_lists(bool build) { build_lists_ = build; }
    bool builds_draw_lists() const { return build_lists_; }

    void inject(const InputEvent& event) { pending_.push_back(event); }
    void inject_text(std::u32string_view text) { typed_ += text; }
    // Pads as a test sets them: connect, update with a state, disconnect. Read at the next poll.
    GamepadTracker& gamepads() { return pads_; }
    void request_close() { close_ = true; }
    // As if the window lost the focus before the next frame.
    void lose_focus() {
        focus_lost_ = true;
        pads_.release_all_held();
    }
    bool take_focus_lost() override { return std::exchange(focus_lost_, false); }
    std::size_t presented_frames() const { return presented_; }
    // Of the last frame presented while draw lists were built: what a GPU back end would have
    // issued and drawn.
    std::size_t last_draw_calls() const { return list_.batches.size(); }
    std::size_t last_quads() const { return list_.quad_count(); }
    const DrawList& last_draw_list() const { return list_; }

    void poll_events(std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
        pads_.take(out);
    }
    void poll_text(std::u32string& out) override {
        out += typed_;
        typed_.clear();
    }
    double frame_delta() override { return delta_; }
    bool close_requested() const override { return close_; }
    void present(SceneTree& tree) override {
        if (build_lists_) builder_.build(tree, list_);
        ++presented_;
    }

private:
    double delta_;
    std::deque<InputEvent> pending_;
    std::u32string typed_;
    GamepadTracker pads_;
    bool close_ = false;
    bool focus_lost_ = false;
    bool build_lists_ = false;
    std::size_t presented_ = 0;
    DrawListBuilder builder_;
    DrawList list_;
};

}  // namespace engine
