// HeadlessBackend: no window, no drawing and no sound device. Events come from the caller (tests,
// input scripts, bots); every frame lasts a fixed time; presenting only counts frames.
#pragma once

#include <deque>

#include "engine/platform/backend.hpp"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(double frame_delta = 1.0 / 60.0) : delta_(frame_delta) {}

    void inject(const InputEvent& event) { pending_.push_back(event); }
    void request_close() { close_ = true; }
    std::size_t presented_frames() const { return presented_; }

    void poll_events(std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    double frame_delta() override { return delta_; }
    bool close_requested() const override { return close_; }
    void present(SceneTree&) override { ++presented_; }

private:
    double delta_;
    std::deque<InputEvent> pending_;
    bool close_ = false;
    std::size_t presented_ = 0;
};

}  // namespace engine
