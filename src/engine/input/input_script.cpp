/*
 * Turns lines of text into timed input events and back, and plays such events out by frame.
 * add_line() cuts a line into fields and reads the frame, then parse_event() hands the fields to
 * one parser per event type; the first problem is kept with its line number and ends the reading.
 * For writing, ScriptableVisitor decides whether an event has a line form and LineVisitor writes
 * it, so both depend on the parsers' words and limits. InputScriptPlayer walks events sorted by
 * frame with a cursor that only moves forward, while InputRecorder filters live events by the
 * writer's test.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Counting '\r' as a separator drops the one left at the end of a line with a Windows line ending,
// since text is split at '\n' alone.
constexpr bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the field is lowered, so word must be given in lower case. The size test comes first
// because std::equal with three iterators reads as many characters from word as field has.
bool is_word(std::string_view field, std::string_view word) {
    return field.size() == word.size() &&
           std::equal(field.begin(), field.end(), word.begin(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

// The views point into the text of line and must not outlive it. For "5 key a down # jump" the
// part from '#' on is cut and four fields remain; a line of blanks or with only a comment gives
// none.
std::vector<std::string_view> split_fields(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_separator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_separator(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Quotes a field for a message; a runaway field must not flood the message, and bytes that are
// no printable ASCII (a NUL, a terminal's escape, half a character) are shown as \xNN.
std::string quoted(std::string_view field) {
    constexpr std::size_t MAX_SHOWN = 40;
    constexpr char HEX[] = "0123456789abcdef";
    std::string out = "'";
    for (const char c : field.substr(0, MAX_SHOWN)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        }
    }
    if (field.size() > MAX_SHOWN) out += "...";
    return out + "'";
}

// Each parse_* helper returns an empty string on success, else what is wrong.

std::string parse_frame(std::string_view field, uint64_t& frame) {
    // all_of is true for an empty field, hence the separate empty test. With digits only, the one
    // failure left to from_chars is overflow, as for 18446744073709551616, which is 2 to the 64th.
    const bool digits_only = std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (field.empty() || !digits_only) {
        return "invalid frame " + quoted(field) + " (expected a whole number >= 0)";
    }
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), frame);
    if (ec != std::errc{} || ptr != field.data() + field.size()) return "frame " + quoted(field) + " is too large";
    return {};
}

std::string parse_index(std::string_view field, const std::string& what, int low, int high, int& out) {
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // On overflow from_chars still moves ptr past the digits, so "99999999999" passes this test
    // and gets the range message below, while "3x" stops at the x and is called invalid.
    if (ec == std::errc::invalid_argument || ptr != end) return "invalid " + what + " " + quoted(field);
    if (ec == std::errc::result_out_of_range || value < low || value > high) {
        return what + " " + quoted(field) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
    }
    out = value;
    return {};
}

bool is_sane_coordinate(double value) {
    return std::isfinite(value) && value >= -SCRIPT_COORD_LIMIT && value <= SCRIPT_COORD_LIMIT;
}

std::string parse_coordinate(std::string_view field, const char* axis, double& out) {
    const std::string what = std::string(axis) + " coordinate";
    double value = 0.0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (ec == std::errc::invalid_argument || ptr != end) return "invalid " + what + " " + quoted(field);
    // from_chars reads "inf" and "nan" without an error, so they need a test of their own; 1e999
    // comes back as result_out_of_range instead and falls to the next test.
    if (ec == std::errc{} && !std::isfinite(value)) return what + " " + quoted(field) + " is not a finite number";
    if (ec == std::errc::result_out_of_range || !is_sane_coordinate(value)) {
        return what + " " + quoted(field) + " is outside -100000..100000";
    }
    out = value;
    return {};
}

std::string parse_press(std::string_view field, bool& pressed) {
    if (is_word(field, "down")) pressed = true;
    else if (is_word(field, "up")) pressed = false;
    else return "unknown verb " + quoted(field) + " (expected down or up)";
    return {};
}

std::string parse_phase(std::string_view field, TouchPhase& phase) {
    if (is_word(field, "down")) phase = TouchPhase::Down;
    else if (is_word(field, "move")) phase = TouchPhase::Move;
    else if (is_word(field, "up")) phase = TouchPhase::Up;
    else return "unknown verb " + quoted(field) + " (expected down, move or up)";
    return {};
}

// x may already be stored when y fails. The callers read into a local event and drop it on error,
// so no half-read position gets out.
std::string parse_position(std::string_view x_field, std::string_view y_field, Vec2& out) {
    if (auto error = parse_coordinate(x_field, "x", out.x); !error.empty()) return error;
    return parse_coordinate(y_field, "y", out.y);
}

// The fields an event type needs after "<frame> <type>"; missing ones are reported
// before values are read, extra ones after, so the first wrong field is named.
struct Layout {
    std::string_view type;
    std::vector<const char*> fields;
};

// Needs at least two fields, which parse_event() has checked. "10 key a" has 3 fields of the 4
// needed, so index 3 - 2 = 1 names the verb as missing.
std::string check_missing(const std::vector<std::string_view>& fields, const Layout& layout) {
    if (fields.size() >= 2 + layout.fields.size()) return {};
    return "missing " + std::string(layout.fields[fields.size() - 2]) + " in " + std::string(layout.type) + " event";
}

std::string check_extra(const std::vector<std::string_view>& fields, const Layout& layout) {
    const std::size_t needed = 2 + layout.fields.size();
    if (fields.size() > needed) return "unexpected extra field " + quoted(fields[needed]);
    return {};
}

// The other parsers with a Layout follow the same steps: the missing check makes the indexing
// below valid, values are read into a local event, and out is assigned only once everything has
// passed.
std::string parse_key_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    const Layout layout{"key", {"key name", "verb"}};
    if (auto error = check_missing(fields, layout); !error.empty()) return error;
    KeyEvent e;
    e.key = key_from_name(fields[2]);
    if (e.key == Key::Unknown) return "unknown key " + quoted(fields[2]);
    if (auto error = parse_press(fields[3], e.pressed); !error.empty()) return error;
    if (auto error = check_extra(fields, layout); !error.empty()) return error;
    out = e;
    return {};
}

std::string parse_mouse_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    const Layout layout{"mouse", {"button", "verb", "x coordinate", "y coordinate"}};
    if (auto error = check_missing(fields, layout); !error.empty()) return error;
    MouseButtonEvent e;
    if (auto error = parse_index(fields[2], "mouse button", 1, MAX_MOUSE_BUTTON, e.button); !error.empty()) {
        return error;
    }
    if (auto error = parse_press(fields[3], e.pressed); !error.empty()) return error;
    if (auto error = parse_position(fields[4], fields[5], e.position); !error.empty()) return error;
    if (auto error = check_extra(fields, layout); !error.empty()) return error;
    out = e;
    return {};
}

std::string parse_touch_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    const Layout layout{"touch", {"touch id", "verb", "x coordinate", "y coordinate"}};
    if (auto error = check_missing(fields, layout); !error.empty()) return error;
    TouchEvent e;
    if (auto error = parse_index(fields[2], "touch id", 0, MAX_TOUCH_ID, e.id); !error.empty()) return error;
    if (auto error = parse_phase(fields[3], e.phase); !error.empty()) return error;
    if (auto error = parse_position(fields[4], fields[5], e.position); !error.empty()) return error;
    if (auto error = check_extra(fields, layout); !error.empty()) return error;
    out = e;
    return {};
}

// The words after "cue", joined by single spaces; any words at all.
std::string parse_cue_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    if (fields.size() < 3) return "cue: missing the cue's words";
    CueEvent e;
    // Fields 0 and 1 are the frame and the word "cue". split_fields() has already dropped runs of
    // separators, so words typed far apart still end up one space apart.
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (i > 2) e.text += ' ';
        e.text += fields[i];
    }
    out = std::move(e);
    return {};
}

std::string parse_pad_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    const Layout layout{"pad", {"pad id", "button", "verb"}};
    if (auto error = check_missing(fields, layout); !error.empty()) return error;
    GamepadButtonEvent e;
    if (auto error = parse_index(fields[2], "pad id", 0, MAX_GAMEPAD_ID, e.device); !error.empty()) return error;
    if (!gamepad_button_from_name(fields[3], e.button)) return "unknown gamepad button " + quoted(fields[3]);
    if (auto error = parse_press(fields[4], e.pressed); !error.empty()) return error;
    if (auto error = check_extra(fields, layout); !error.empty()) return error;
    out = e;
    return {};
}

bool is_sane_axis_value(double value) {
    return std::isfinite(value) && value >= -1.0 && value <= 1.0;
}

std::string parse_pad_axis_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    const Layout layout{"padaxis", {"pad id", "axis", "value"}};
    if (auto error = check_missing(fields, layout); !error.empty()) return error;
    GamepadAxisEvent e;
    if (auto error = parse_index(fields[2], "pad id", 0, MAX_GAMEPAD_ID, e.device); !error.empty()) return error;
    if (!gamepad_axis_from_name(fields[3], e.axis)) return "unknown gamepad axis " + quoted(fields[3]);
    const char* end = fields[4].data() + fields[4].size();
    const auto [ptr, ec] = std::from_chars(fields[4].data(), end, e.value);
    if (ec == std::errc::invalid_argument || ptr != end) return "invalid axis value " + quoted(fields[4]);
    // "inf", "nan", an overflow and 1.01 all end in this same message; -1 and 1 themselves are
    // accepted.
    if (ec != std::errc{} || !is_sane_axis_value(e.value))
        return "axis value " + quoted(fields[4]) + " is outside -1..1";
    if (auto error = check_extra(fields, layout); !error.empty()) return error;
    out = e;
    return {};
}

// The count is checked before the type is read, so the parsers can rely on two fields being there.
// The type has to match a whole word, so "pad" does not catch "padaxis" lines.
std::string parse_event(const std::vector<std::string_view>& fields, InputEvent& out) {
    if (fields.size() < 2) return "missing event type after the frame";
    const std::string_view type = fields[1];
    if (is_word(type, "key")) return parse_key_event(fields, out);
    if (is_word(type, "mouse")) return parse_mouse_event(fields, out);
    if (is_word(type, "touch")) return parse_touch_event(fields, out);
    if (is_word(type, "cue")) return parse_cue_event(fields, out);
    if (is_word(type, "pad")) return parse_pad_event(fields, out);
    if (is_word(type, "padaxis")) return parse_pad_axis_event(fields, out);
    return "unknown event type " + quoted(type) + " (expected key, mouse, touch, cue, pad or padaxis)";
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, such
// as 0.1, so a written script loses no accuracy. 64 characters are more than a double needs in
// that form.
std::string number_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string position_text(Vec2 p) { return number_text(p.x) + " " + number_text(p.y); }

std::string_view press_text(bool pressed) { return pressed ? "down" : "up"; }

std::string_view phase_text(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Down: return "down";
        case TouchPhase::Move: return "move";
        case TouchPhase::Up: return "up";
    }
    // Reached only for a value that is no enumerator; ScriptableVisitor takes the empty text as
    // the sign to refuse such an event.
    return {};
}

// Mirrors the limits of the parsers, so a limit changed on one side must change on the other.
// std::visit needs an answer for every event type, which is why motion and character events, which
// have no line form, are given false.
struct ScriptableVisitor {
    bool operator()(const KeyEvent& e) const { return is_known_key(e.key) && !e.echo; }
    bool operator()(const MouseButtonEvent& e) const {
        return e.button >= 1 && e.button <= MAX_MOUSE_BUTTON && is_sane_coordinate(e.position.x) &&
               is_sane_coordinate(e.position.y);
    }
    bool operator()(const MouseMotionEvent&) const { return false; }
    bool operator()(const TouchEvent& e) const {
        return e.id >= 0 && e.id <= MAX_TOUCH_ID && !phase_text(e.phase).empty() &&
               is_sane_coordinate(e.position.x) && is_sane_coordinate(e.position.y);
    }
    bool operator()(const CharacterEvent&) const { return false; }
    // Words only: a line break or a comment sign would not read back as the same cue.
    bool operator()(const CueEvent& e) const {
        // split_fields() would drop an outer space, so such a text would read back differently.
        // That the last character is no space also keeps e.text[i + 1] in range in the loop below.
        if (e.text.empty() || e.text.front() == ' ' || e.text.back() == ' ') return false;
        for (std::size_t i = 0; i < e.text.size(); ++i) {
            const char c = e.text[i];
            if (c == '\n' || c == '\r' || c == '\t' || c == '#' || (c == ' ' && e.text[i + 1] == ' ')) return false;
        }
        return true;
    }
    bool operator()(const GamepadButtonEvent& e) const {
        return is_gamepad_id(e.device) && is_gamepad_button(e.button);
    }
    bool operator()(const GamepadAxisEvent& e) const {
        return is_gamepad_id(e.device) && is_gamepad_axis(e.axis) && is_sane_axis_value(e.value);
    }
};

// Only called for scriptable events.
struct LineVisitor {
    std::string operator()(const KeyEvent& e) const {
        return "key " + std::string(key_name(e.key)) + " " + std::string(press_text(e.pressed));
    }
    std::string operator()(const MouseButtonEvent& e) const {
        return "mouse " + std::to_string(e.button) + " " + std::string(press_text(e.pressed)) + " " +
               position_text(e.position);
    }
    std::string operator()(const MouseMotionEvent&) const { return {}; }
    std::string operator()(const TouchEvent& e) const {
        return "touch " + std::to_string(e.id) + " " + std::string(phase_text(e.phase)) + " " +
               position_text(e.position);
    }
    std::string operator()(const CharacterEvent&) const { return {}; }
    std::string operator()(const CueEvent& e) const { return "cue " + e.text; }
    std::string operator()(const GamepadButtonEvent& e) const {
        return "pad " + std::to_string(e.device) + " " + std::string(gamepad_button_name(e.button)) + " " +
               std::string(press_text(e.pressed));
    }
    std::string operator()(const GamepadAxisEvent& e) const {
        return "padaxis " + std::to_string(e.device) + " " + std::string(gamepad_axis_name(e.axis)) + " " +
               number_text(e.value);
    }
};

}  // namespace

bool InputScriptParser::add_line(std::string_view line) {
    if (error_) return false;
    // Counted before the early return for empty lines, so blank and comment lines count too and
    // the number in an error matches the text.
    ++line_number_;
    // An editor's byte-order mark says the text is UTF-8, which it is anyway.
    if (line_number_ == 1 && line.starts_with(BYTE_ORDER_MARK)) line.remove_prefix(BYTE_ORDER_MARK.size());
    const std::vector<std::string_view> fields = split_fields(line);
    if (fields.empty()) return true;

    ScriptedEvent scripted;
    std::string problem = parse_frame(fields[0], scripted.frame);
    // Equal frames are allowed. The event itself is parsed only if the frame is fine, so the
    // leftmost problem is the one reported.
    if (problem.empty() && !events_.empty() && scripted.frame < events_.back().frame) {
        problem = "frame " + std::to_string(scripted.frame) + " comes after frame " +
                  std::to_string(events_.back().frame) + " (frames must not decrease)";
    }
    if (problem.empty()) problem = parse_event(fields, scripted.event);
    if (problem.empty()) {
        // Frames never decrease, so the events of one frame lie side by side and comparing with
        // the last one is enough to count them. Frames 4, 4, 7 give 1, 2, 1; the 33rd event of a
        // frame is refused.
        frame_events_ = !events_.empty() && events_.back().frame == scripted.frame ? frame_events_ + 1 : 1;
        if (frame_events_ > MAX_SCRIPT_EVENTS_PER_FRAME)
            problem = "more than " + std::to_string(MAX_SCRIPT_EVENTS_PER_FRAME) + " events in frame " +
                      std::to_string(scripted.frame) + " (more than a player can make)";
        else if (events_.size() >= MAX_SCRIPT_EVENTS)
            problem = "more than " + std::to_string(MAX_SCRIPT_EVENTS) + " events (more than a session can hold)";
    }
    if (!problem.empty()) {
        error_ = InputScriptError{line_number_, std::move(problem)};
        return false;
    }
    events_.push_back(std::move(scripted));
    return true;
}

// Callable only on an rvalue, because it moves the events or the error out and leaves the parser
// used up.
InputScriptResult InputScriptParser::finish() && {
    if (error_) return std::move(*error_);
    return std::move(events_);
}

InputScriptResult parse_input_script(std::string_view text) {
    InputScriptParser parser;
    std::size_t pos = 0;
    // The pass at pos == text.size() covers an empty text or what follows a final newline: one
    // empty line, which adds nothing. For "ab\ncd" pos goes 0, 3, 6 and the loop ends, as 6 is
    // past the size of 5.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.add_line(text.substr(pos, end - pos))) break;
        pos = end + 1;
    }
    return std::move(parser).finish();
}

bool is_scriptable(const ScriptedEvent& event) { return std::visit(ScriptableVisitor{}, event.event); }

std::string format_input_script(const std::vector<ScriptedEvent>& events) {
    std::string text;
    uint64_t last_frame = 0;
    for (const ScriptedEvent& e : events) {
        // last_frame moves only for written events, so a skipped one does not push out those after
        // it: of frames 5, 3, 6 the 5 and the 6 are written.
        if (!is_scriptable(e) || e.frame < last_frame) continue;
        last_frame = e.frame;
        text += std::to_string(e.frame);
        text += ' ';
        text += std::visit(LineVisitor{}, e.event);
        text += '\n';
    }
    return text;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptedEvent> events) : events_(std::move(events)) {
    // events_for_frame() needs ascending frames. A stable sort also keeps the order within a
    // frame, so a down and an up of the same key in one frame are not swapped.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
}

// next_ never goes back. With events at frames 1, 3, 3 and 7, asking for 3 passes over the first
// and returns two; asking for 2 afterwards returns nothing and moves nothing.
std::vector<InputEvent> InputScriptPlayer::events_for_frame(uint64_t frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    std::vector<InputEvent> out;
    while (next_ < events_.size() && events_[next_].frame == frame) out.push_back(events_[next_++].event);
    return out;
}

bool InputScriptPlayer::finished() const { return next_ >= events_.size(); }

bool InputRecorder::record(uint64_t frame, const InputEvent& event) {
    ScriptedEvent scripted{frame, event};
    if (!is_scriptable(scripted)) return false;
    // Equal frames pass. Keeping the frames in order here leaves format_input_script() no event to
    // skip when text() writes them.
    if (!events_.empty() && frame < events_.back().frame) return false;
    events_.push_back(std::move(scripted));
    return true;
}

}  // namespace engine
