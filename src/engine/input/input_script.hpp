// A line-based text form of input over time, for tests, bug reports and replays.
//
// One event a line, fields separated by spaces or tabs:
//   <frame> key <name> down|up             name as key_name(), any case
//   <frame> mouse <button> down|up <x> <y> button 1..MAX_MOUSE_BUTTON
//   <frame> touch <id> down|move|up <x> <y> id 0..MAX_TOUCH_ID
//   <frame> cue <word> [<word>...]          a CueEvent with the words joined by single spaces
//   <frame> pad <id> <button> down|up       id 0..MAX_GAMEPAD_ID, button as gamepad_button_name()
//   <frame> padaxis <id> <axis> <value>     axis as gamepad_axis_name(), value -1..1
// '#' starts a comment, blank lines are ignored, keywords are read in any case.
// Frames are whole numbers that never decrease; x and y are in the visible area,
// and anything beyond +-SCRIPT_COORD_LIMIT is taken for garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

inline constexpr double SCRIPT_COORD_LIMIT = 100000.0;

// An event and the frame it is fed in.
struct ScriptedEvent {
    uint64_t frame = 0;
    InputEvent event;
    bool operator==(const ScriptedEvent&) const = default;
};

// Where a script went wrong: 1-based line and what is wrong there.
struct InputScriptError {
    int line = 0;
    std::string message;
};

using InputScriptResult = std::variant<std::vector<ScriptedEvent>, InputScriptError>;

// What a player can feed one frame (keys with repeats, buttons, touches), and a session in all:
// a script beyond either is no session's, and what a reader holds stays bounded by them.
inline constexpr std::size_t MAX_SCRIPT_EVENTS_PER_FRAME = 32;
inline constexpr std::size_t MAX_SCRIPT_EVENTS = std::size_t{1} << 18;

inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Reads a script a line at a time (without its newline), so that a reader of a file can stop at
// the first bad line without holding the rest. A leading byte-order mark is skipped.
class InputScriptParser {
public:
    // False at the first bad line, and for every line after it.
    bool add_line(std::string_view line);
    InputScriptResult finish() &&;

private:
    std::vector<ScriptedEvent> events_;
    std::optional<InputScriptError> error_;
    int line_number_ = 0;
    std::size_t frame_events_ = 0;
};

// Parses a whole script; the first bad line makes it an error.
InputScriptResult parse_input_script(std::string_view text);

// Whether format_input_script can write the event: a non-echo key event with a
// known key, a mouse button, touch or gamepad event with values the parser accepts.
bool is_scriptable(const ScriptedEvent& event);

// Writes events in the script form, one a line. Events that are not scriptable,
// or whose frame is lower than the one before, are left out, so the text always
// parses back to the events that were written.
std::string format_input_script(const std::vector<ScriptedEvent>& events);

// Hands out a script's events frame by frame. Frames are expected in increasing
// order; events of frames that were skipped over are dropped, not delivered late.
class InputScriptPlayer {
public:
    // Events are ordered by frame (stably) in case they were not already.
    explicit InputScriptPlayer(std::vector<ScriptedEvent> events);

    // The events of exactly this frame, in script order.
    std::vector<InputEvent> events_for_frame(uint64_t frame);
    // True once every event has been handed out or passed by.
    bool finished() const;

private:
    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
};

// Collects live input in script form, e.g. to attach to a bug report.
class InputRecorder {
public:
    // Keeps scriptable events only: motion, echo and invalid events are skipped, as
    // is an event with a frame lower than the last one kept. True if kept.
    bool record(uint64_t frame, const InputEvent& event);
    const std::vector<ScriptedEvent>& events() const { return events_; }
    std::string text() const { return format_input_script(events_); }
    void clear() { events_.clear(); }

private:
    std::vector<ScriptedEvent> events_;
};

}  // namespace engine
