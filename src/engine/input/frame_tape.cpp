/*
 * Records what each frame took in and replays it, and converts single events to and from a line of
 * words. The tape keeps one delta per frame, while events and focus losses are sparse lists tagged
 * with a frame number. Both lists must stay in ascending frame order, because the player walks
 * them with cursors that only move forward. In the text form, TextOf writes the words and
 * parse_words reads them by position, so a change to one needs the matching change in the other.
 */
#include "engine/input/frame_tape.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/input/gamepad.hpp"
#include "engine/input/input_script.hpp"

namespace engine {
namespace {

// Without a format argument, to_chars writes the shortest digits that read back as the same
// double, so 0.1 becomes "0.1". It writes no terminating zero, so the string has to end at
// result.ptr.
std::string number_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The words are views into text, which must outlive them. Only the space separates; a tab stays
// part of its word.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        // Trailing spaces leave start at the end of the text; without this test they would add an
        // empty word and upset the word counts that parse_words checks.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<double> coordinate(std::string_view word) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "1.5x" parses as 1.5 but stops at the x, so it is refused.
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan". NaN compares false with the limit, so it needs the
    // separate finite test.
    if (!std::isfinite(value) || std::fabs(value) > SCRIPT_COORD_LIMIT) return std::nullopt;
    return value;
}

// Both bounds are inclusive. Checking them on the 64-bit value lets callers narrow the result to
// int afterwards without losing anything.
std::optional<int64_t> whole(std::string_view word, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> press(std::string_view word) {
    if (word == "down") return true;
    if (word == "up") return false;
    return std::nullopt;
}

std::optional<Vec2> position(std::string_view x, std::string_view y) {
    const auto px = coordinate(x);
    const auto py = coordinate(y);
    if (!px || !py) return std::nullopt;
    return Vec2{*px, *py};
}

std::string_view phase_word(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Down:
            return "down";
        case TouchPhase::Move:
            return "move";
        case TouchPhase::Up:
            return "up";
    }
    // Reached only by a value outside the enumerators; the line then still has a phase word that
    // parse_words knows.
    return "up";
}

// One overload per alternative of InputEvent, as std::visit requires; a new event type does not
// compile until it has one here. Fields are separated by single spaces, so a name with a space
// inside would shift the words after it.
struct TextOf {
    std::string operator()(const KeyEvent& e) const {
        return "key " + std::string(key_name(e.key)) + (e.pressed ? " down" : " up") + (e.echo ? " echo" : "");
    }
    std::string operator()(const MouseButtonEvent& e) const {
        return "button " + std::to_string(e.button) + (e.pressed ? " down " : " up ") + number_text(e.position.x) +
               " " + number_text(e.position.y);
    }
    std::string operator()(const MouseMotionEvent& e) const {
        return "motion " + number_text(e.position.x) + " " + number_text(e.position.y) + " " +
               number_text(e.relative.x) + " " + number_text(e.relative.y);
    }
    std::string operator()(const TouchEvent& e) const {
        return "touch " + std::to_string(e.id) + " " + std::string(phase_word(e.phase)) + " " +
               number_text(e.position.x) + " " + number_text(e.position.y);
    }
    std::string operator()(const CharacterEvent& e) const {
        // The code point goes out as a decimal number ("A" gives "char 65"), so a typed space
        // still makes a word of its own.
        return "char " + std::to_string(static_cast<uint32_t>(e.character));
    }
    std::string operator()(const GamepadButtonEvent& e) const {
        // A button outside the enum has an empty name; "pad 0  down" then splits into three words
        // instead of four and does not parse.
        return "pad " + std::to_string(e.device) + " " + std::string(gamepad_button_name(e.button)) +
               (e.pressed ? " down" : " up");
    }
    std::string operator()(const GamepadAxisEvent& e) const {
        return "padaxis " + std::to_string(e.device) + " " + std::string(gamepad_axis_name(e.axis)) + " " +
               number_text(e.value);
    }
    // A cue's words, single-spaced: the tape is read back word by word.
    std::string operator()(const CueEvent& e) const { return "cue " + e.text; }
};

// Each branch tests the kind together with the word count before it indexes w. A known kind with
// the wrong count, such as "key A", matches no branch and ends at the final nullopt.
std::optional<InputEvent> parse_words(const std::vector<std::string_view>& w) {
    if (w.empty()) return std::nullopt;
    const std::string_view kind = w[0];
    if (kind == "key" && (w.size() == 3 || (w.size() == 4 && w[3] == "echo"))) {
        const Key key = key_from_name(w[1]);
        const auto down = press(w[2]);
        if (!is_known_key(key) || !down) return std::nullopt;
        // The fourth word can only be "echo" here, so the count alone gives the echo flag.
        return KeyEvent{key, *down, w.size() == 4};
    }
    if (kind == "button" && w.size() == 5) {
        const auto button = whole(w[1], 1, MAX_MOUSE_BUTTON);
        const auto down = press(w[2]);
        const auto at = position(w[3], w[4]);
        if (!button || !down || !at) return std::nullopt;
        return MouseButtonEvent{static_cast<int>(*button), *down, *at};
    }
    if (kind == "motion" && w.size() == 5) {
        const auto at = position(w[1], w[2]);
        const auto by = position(w[3], w[4]);
        if (!at || !by) return std::nullopt;
        return MouseMotionEvent{*at, *by};
    }
    if (kind == "touch" && w.size() == 5) {
        const auto id = whole(w[1], 0, MAX_TOUCH_ID);
        const auto at = position(w[3], w[4]);
        // Down is preset, so "down" passes through the chain without an assignment and any other
        // unknown word returns early.
        TouchPhase phase = TouchPhase::Down;
        if (w[2] == "move")
            phase = TouchPhase::Move;
        else if (w[2] == "up")
            phase = TouchPhase::Up;
        else if (w[2] != "down")
            return std::nullopt;
        if (!id || !at) return std::nullopt;
        return TouchEvent{static_cast<int>(*id), phase, *at};
    }
    if (kind == "char" && w.size() == 2) {
        // Surrogates are halves of UTF-16 pairs, never characters of their own.
        const auto code = whole(w[1], 1, 0x10FFFF);
        if (!code || (*code >= 0xD800 && *code <= 0xDFFF)) return std::nullopt;
        return CharacterEvent{static_cast<char32_t>(*code)};
    }
    if (kind == "pad" && w.size() == 4) {
        GamepadButtonEvent e;
        const auto device = whole(w[1], 0, MAX_GAMEPAD_ID);
        const auto down = press(w[3]);
        if (!device || !down || !gamepad_button_from_name(w[2], e.button)) return std::nullopt;
        e.device = static_cast<int>(*device);
        e.pressed = *down;
        return e;
    }
    if (kind == "padaxis" && w.size() == 4) {
        GamepadAxisEvent e;
        const auto device = whole(w[1], 0, MAX_GAMEPAD_ID);
        const auto value = coordinate(w[3]);
        // coordinate() allows values far beyond an axis, so the range is narrowed here. The name
        // lookup comes last and fills e.axis; when it fails, e is dropped.
        if (!device || !value || *value < -1.0 || *value > 1.0 || !gamepad_axis_from_name(w[2], e.axis))
            return std::nullopt;
        e.device = static_cast<int>(*device);
        e.value = *value;
        return e;
    }
    if (kind == "cue" && w.size() >= 2) {
        std::string text(w[1]);
        // Joining with one space each means that "cue ad   init" yields the text "ad init".
        for (std::size_t i = 2; i < w.size(); ++i) (text += ' ') += w[i];
        return CueEvent{std::move(text)};
    }
    return std::nullopt;
}

}  // namespace

void FrameTape::add_frame(double delta, bool focus_lost, const std::vector<InputEvent>& events) {
    // Taken before the delta is pushed, so the first frame gets number 0 and its events and focus
    // loss carry that same number.
    const uint64_t frame = deltas_.size();
    deltas_.push_back(delta);
    if (focus_lost) focus_lost_.push_back(frame);
    for (const InputEvent& e : events) events_.push_back({frame, e});
}

// Keeps frame numbers below frames: prefix(3) holds frames 0, 1 and 2. A count beyond the end
// gives a full copy, since min() keeps the iterator within deltas_.
FrameTape FrameTape::prefix(std::size_t frames) const {
    FrameTape out;
    out.deltas_.assign(deltas_.begin(),
                       deltas_.begin() + static_cast<std::ptrdiff_t>(std::min(frames, deltas_.size())));
    for (const Event& e : events_)
        if (e.frame < frames) out.events_.push_back(e);
    for (uint64_t f : focus_lost_)
        if (f < frames) out.focus_lost_.push_back(f);
    return out;
}

void FrameTape::clear() {
    deltas_.clear();
    events_.clear();
    focus_lost_.clear();
}

// Skips events of frames that were passed over, then hands out those of this frame and moves
// beyond them. With events at frames 0, 2 and 2, asking for 2 first drops one and returns two;
// asking for 2 again returns none.
std::vector<InputEvent> FrameTapePlayer::events_for_frame(uint64_t frame) {
    const auto& all = tape_.events();
    while (next_event_ < all.size() && all[next_event_].frame < frame) ++next_event_;
    std::vector<InputEvent> out;
    while (next_event_ < all.size() && all[next_event_].frame == frame) out.push_back(all[next_event_++].event);
    return out;
}

// Unlike the event cursor, this one stays on a match, so asking twice for the same frame gives the
// same answer. It has its own cursor, so the two calls may come in either order within a frame.
bool FrameTapePlayer::focus_lost_at(uint64_t frame) {
    const auto& all = tape_.focus_lost_frames();
    while (next_focus_ < all.size() && all[next_focus_] < frame) ++next_focus_;
    return next_focus_ < all.size() && all[next_focus_] == frame;
}

std::string tape_event_text(const InputEvent& event) {
    return std::visit(TextOf{}, event);
}

std::optional<InputEvent> parse_tape_event(std::string_view text) {
    // The word views live only for this call; a cue copies its words into its own string.
    return parse_words(words_of(text));
}

}  // namespace engine
