// FrameTape: everything a session's frames took from the outside, frame by frame: how long each
// frame lasted, the input events fed to it and whether the window lost the focus before it. With
// the same start, a tree fed the same tape runs the same session again, whatever the machine's
// clock did. Also a line form of the events that keeps every field exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

class FrameTape {
public:
    struct Event {
        uint64_t frame = 0;
        InputEvent event;
        bool operator==(const Event&) const = default;
    };

    // Frames are taken in order: frame numbers are the tape's own count (0 is the first).
    void add_frame(double delta, bool focus_lost, const std::vector<InputEvent>& events);
    // Low-level building blocks for readers of a stored tape; events must not go back in frames.
    void push_delta(double delta) { deltas_.push_back(delta); }
    void push_focus_lost(uint64_t frame) { focus_lost_.push_back(frame); }
    void push_event(uint64_t frame, InputEvent event) { events_.push_back({frame, std::move(event)}); }
    // Room for what a reader was told is coming (already checked against its bounds), so that
    // a long tape is not held twice while its vector grows.
    void reserve(std::size_t frames, std::size_t events) {
        deltas_.reserve(frames);
        events_.reserve(events);
    }

    std::size_t frame_count() const { return deltas_.size(); }
    double delta(uint64_t frame) const { return deltas_.at(static_cast<std::size_t>(frame)); }
    const std::vector<double>& deltas() const { return deltas_; }
    const std::vector<Event>& events() const { return events_; }
    const std::vector<uint64_t>& focus_lost_frames() const { return focus_lost_; }

    // The first `frames` frames of this tape.
    FrameTape prefix(std::size_t frames) const;
    void clear();

    bool operator==(const FrameTape&) const = default;

private:
    std::vector<double> deltas_;
    std::vector<Event> events_;
    std::vector<uint64_t> focus_lost_;
};

// Hands a tape's frames out in order, for a main loop that plays it.
class FrameTapePlayer {
public:
    explicit FrameTapePlayer(const FrameTape& tape) : tape_(tape) {}

    bool has_frame(uint64_t frame) const { return frame < tape_.frame_count(); }
    // The events of `frame` (frames asked for in increasing order) and whether the focus was lost.
    std::vector<InputEvent> events_for_frame(uint64_t frame);
    bool focus_lost_at(uint64_t frame);
    double delta(uint64_t frame) const { return tape_.delta(frame); }

private:
    const FrameTape& tape_;
    std::size_t next_event_ = 0;
    std::size_t next_focus_ = 0;
};

// One event as a line of words, every field kept exactly (reals in their shortest exact form):
//   key <name> down|up [echo]   button <n> down|up <x> <y>   motion <x> <y> <dx> <dy>
//   touch <id> down|move|up <x> <y>   char <code point>
std::string tape_event_text(const InputEvent& event);
// The event of such a line, or nothing for a line that is none (unknown words, values out of
// range, coordinates beyond +-100000, a code point that is no character).
std::optional<InputEvent> parse_tape_event(std::string_view text);

}  // namespace engine
