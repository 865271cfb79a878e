/*
 * Checks the text form of input events in both directions, and the two classes that replay and
 * collect them. Scripts are parsed into frame-stamped events or into one error with a line number,
 * and formatted events are parsed again to show that nothing changed on the way. The player tests
 * feed it parsed scripts or hand-made lists and ask for rising frame numbers, since asking for a
 * frame uses it up. The recorder tests check which events are accepted and that the recorded text
 * parses back to the same list.
 */
#include "engine/input/input_script.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "input_printers.hpp"

namespace engine {
namespace {

using Events = std::vector<ScriptedEvent>;

// Builds an event with the echo flag off, because an echo has no form in a script. Tests that need
// one spell out the KeyEvent.
KeyEvent key(Key k, bool pressed = true) { return KeyEvent{k, pressed, false}; }
MouseButtonEvent mouse(int button, bool pressed, Vec2 at) { return MouseButtonEvent{button, pressed, at}; }
TouchEvent touch(int id, TouchPhase phase, Vec2 at) { return TouchEvent{id, phase, at}; }
GamepadButtonEvent pad(int id, GamepadButton b, bool pressed = true) {
    return GamepadButtonEvent{id, b, pressed};
}
GamepadAxisEvent pad_axis(int id, GamepadAxis a, double v) {
    return GamepadAxisEvent{id, a, v};
}

// The parsed events, or a test failure naming the error.
Events parsed(std::string_view text) {
    auto result = parse_input_script(text);
    // ADD_FAILURE records the failure without leaving the test, which also lets it be used in a
    // function that returns a value. The empty list then goes to the caller's own comparison.
    if (const auto* error = std::get_if<InputScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    // Moving the variant makes std::get return an rvalue, so the event list is moved out and not
    // copied.
    return std::get<Events>(std::move(result));
}

TEST(ParseInputScript, ReadsAGoodScript) {
    // Each line varies the layout: blank lines, leading spaces, tabs, a carriage return before the
    // newline, upper case and trailing comments. Two events may share a frame, as both Space lines
    // do in frame 0.
    const std::string_view text =
        "# lane change test\n"
        "\n"
        "0 key Space down\n"
        "0\tkey   space\tup   # same frame, any case, tabs\r\n"
        "  3 KEY left DOWN\n"
        "3 mouse 1 down 576 324.5\n"
        "10 mouse 5 up -0.25 1e2\n"
        "12 touch 0 down 0 0\n"
        "12 touch 31 move 1151.75 647\n"
        "13 touch 0 up 100000 -100000\n"
        "14 cue ad  rewarded\tdismiss # spaces and tabs become one space\n"
        "14 CUE Banner";  // no final newline
    // Numbers are compared by value, so 1e2 must arrive as 100. The word CUE is read in any case,
    // but the cue's own text keeps its capitals, as in "Banner".
    const Events expected{
        {0, key(Key::Space)},
        {0, key(Key::Space, false)},
        {3, key(Key::Left)},
        {3, mouse(1, true, {576, 324.5})},
        {10, mouse(5, false, {-0.25, 100})},
        {12, touch(0, TouchPhase::Down, {0, 0})},
        {12, touch(31, TouchPhase::Move, {1151.75, 647})},
        {13, touch(0, TouchPhase::Up, {100000, -100000})},
        {14, CueEvent{"ad rewarded dismiss"}},
        {14, CueEvent{"Banner"}},
    };
    EXPECT_EQ(parsed(text), expected);
}

TEST(ParseInputScript, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    for (std::string_view text : {"", "\n\n", "# nothing\n   # at all\n", "\t \r\n"}) {
        // An error would also give an empty list here, but parsed() has by then recorded a
        // failure, so a rejected script cannot pass as an empty one.
        EXPECT_TRUE(parsed(text).empty()) << "'" << text << "'";
    }
}

TEST(ParseInputScript, AcceptsBoundaryValues) {
    // These sit exactly on the limits: the highest button and touch id, both ends of the
    // coordinate range and the largest 64-bit frame. The rejection test below holds the nearest
    // values outside, such as button 33 and a frame one higher.
    const Events expected{
        {0, mouse(MAX_MOUSE_BUTTON, true, {-100000, 100000})},
        {std::numeric_limits<uint64_t>::max(), touch(MAX_TOUCH_ID, TouchPhase::Up, {0, 0})},
    };
    EXPECT_EQ(parsed("0 mouse 32 down -100000 100000\n"
                     "18446744073709551615 touch 31 up 0 0\n"),
              expected);
}

TEST(ParseInputScript, RejectsBadLinesWithTheirLineNumber) {
    // Every bad line comes after three good, blank and comment lines, so it is line 4.
    const std::string_view prefix = "2 key S down\n# comment\n\n";
    // Each message is only a part of the expected error text, so wording around it may change. The
    // quoted field must appear as it was written in the script.
    const struct {
        std::string_view line;
        std::string_view message;  // must appear in the error
    } cases[] = {
        {"5 key Sapce down", "unknown key 'Sapce'"},
        {"5 key Left Shift down", "unknown verb 'Shift'"},
        {"5 keys S down", "unknown event type 'keys'"},
        {"5 key S press", "unknown verb 'press'"},
        {"5 key S move", "unknown verb 'move'"},
        {"5 touch 1 press 1 2", "unknown verb 'press'"},
        {"5", "missing event type"},
        {"5 key", "missing key name"},
        {"5 key S", "missing verb"},
        {"5 mouse 1 down 10", "missing y coordinate"},
        {"5 touch", "missing touch id"},
        {"5 cue", "missing the cue's words"},
        {"5 cue # only a comment", "missing the cue's words"},
        {"5 key S down now", "unexpected extra field 'now'"},
        {"5 touch 1 up 1 2 3", "unexpected extra field '3'"},
        {"-1 key S down", "invalid frame '-1'"},
        {"+3 key S down", "invalid frame '+3'"},
        {"1.5 key S down", "invalid frame '1.5'"},
        {"abc key S down", "invalid frame 'abc'"},
        {"18446744073709551616 key S down", "frame '18446744073709551616' is too large"},
        {"1 key S up", "frame 1 comes after frame 2"},
        {"5 mouse 0 down 1 2", "mouse button '0' is outside 1..32"},
        {"5 mouse 33 down 1 2", "mouse button '33' is outside 1..32"},
        {"5 mouse -1 down 1 2", "mouse button '-1' is outside 1..32"},
        {"5 mouse 99999999999 down 1 2", "mouse button '99999999999' is outside"},
        {"5 mouse left down 1 2", "invalid mouse button 'left'"},
        {"5 mouse 1.0 down 1 2", "invalid mouse button '1.0'"},
        {"5 touch 32 down 1 2", "touch id '32' is outside 0..31"},
        {"5 touch -1 down 1 2", "touch id '-1' is outside 0..31"},
        {"5 mouse 1 down nan 2", "x coordinate 'nan' is not a finite number"},
        {"5 mouse 1 down 1 inf", "y coordinate 'inf' is not a finite number"},
        {"5 touch 0 move -inf 2", "x coordinate '-inf' is not a finite number"},
        {"5 mouse 1 down 100000.5 2", "x coordinate '100000.5' is outside"},
        {"5 mouse 1 down 1 -1e6", "y coordinate '-1e6' is outside"},
        {"5 mouse 1 down 1e999 2", "x coordinate '1e999' is outside"},
        {"5 mouse 1 down 1,5 2", "invalid x coordinate '1,5'"},
        {"5 touch 0 move 1 y", "invalid y coordinate 'y'"},
        {"5 mouse 1 down 0x10 2", "invalid x coordinate '0x10'"},
        {"5 pad 0 Z down", "unknown gamepad button 'Z'"},
        {"5 pad 16 A down", "pad id '16' is outside 0..15"},
        {"5 pad 0 A held", "unknown verb 'held'"},
        {"5 pad 0 A", "missing verb"},
        {"5 pad 0 A down twice", "unexpected extra field 'twice'"},
        {"5 padaxis 0 LeftZ 0.5", "unknown gamepad axis 'LeftZ'"},
        {"5 padaxis 0 LeftX 1.5", "axis value '1.5' is outside -1..1"},
        {"5 padaxis 0 LeftX nan", "axis value 'nan' is outside"},
        {"5 padaxis 0 LeftX half", "invalid axis value 'half'"},
        {"5 padaxis -1 LeftX 0", "pad id '-1' is outside"},
    };
    for (const auto& c : cases) {
        // A good line follows the bad one, so the error is found in the middle of a script and not
        // only at its end. Its frame 9 is later than the others, so it adds no error of its own.
        const std::string text = std::string(prefix) + std::string(c.line) + "\n9 key S up\n";
        const auto result = parse_input_script(text);
        const auto* error = std::get_if<InputScriptError>(&result);
        // Leaving the case here keeps the null pointer from being read below and lets the
        // remaining cases run.
        if (error == nullptr) {
            ADD_FAILURE() << "accepted '" << c.line << "'";
            continue;
        }
        // The prefix holds an event, a comment and a blank line, so blank and comment lines must
        // be counted for the result to be 4.
        EXPECT_EQ(error->line, 4) << c.line;
        EXPECT_NE(error->message.find(c.message), std::string::npos)
            << "'" << c.line << "' gave \"" << error->message << "\"";
    }
}

// Both lines are bad: the first has no valid frame and the second names an unknown key. The first
// also lacks an event type, but the frame is checked before that.
TEST(ParseInputScript, ReportsTheFirstBadLineOnly) {
    const auto result = parse_input_script("bad\n0 key Nope down\n");
    const auto* error = std::get_if<InputScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 1);
    EXPECT_NE(error->message.find("invalid frame 'bad'"), std::string::npos) << error->message;
}

TEST(ParseInputScript, ShortensRunawayFieldsInMessages) {
    // The key name alone is 100000 characters long, while the whole message must stay below 100,
    // so the field has to be cut before it is quoted.
    const std::string text = "0 key " + std::string(100000, 'x') + " down\n";
    const auto result = parse_input_script(text);
    const auto* error = std::get_if<InputScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_LT(error->message.size(), 100u) << error->message;
}

// The first text is built with an explicit length of 15, because a plain literal would end at its
// zero byte after "0 key S". A backslash is escaped as well, so an escape sequence in a message
// cannot be confused with the same characters typed in the script.
TEST(ParseInputScript, ShowsBytesThatAreNoTextEscaped) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {std::string("0 key S\0x down\n", 15), "'S\\x00x'"},
        {"0 key \x1b[2J down\n", "'\\x1b[2J'"},
        {"0 key \xc3\xa9 down\n", "'\\xc3\\xa9'"},
        {"0 key a\\b down\n", "'a\\x5cb'"},
    };
    for (const Case& c : cases) {
        const auto result = parse_input_script(c.text);
        const auto* error = std::get_if<InputScriptError>(&result);
        ASSERT_NE(error, nullptr) << c.shown;
        EXPECT_NE(error->message.find(c.shown), std::string::npos) << error->message;
        // The whole message must be printable ASCII, from 0x20 to 0x7e. Where char is signed,
        // bytes from 0x80 up are negative and fail the first comparison; where it is unsigned,
        // they fail the second.
        for (const char ch : error->message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << error->message;
    }
}

TEST(ParseInputScript, SkipsALeadingByteOrderMarkOnly) {
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, and the frame's 0 would become part of it.
    EXPECT_EQ(parsed("\xEF\xBB\xBF"
                     "0 key S down\n"),
              (Events{{0, key(Key::S)}}));
    // Here the mark opens the second line and not the text, so it belongs to the frame field and
    // makes that line invalid.
    const auto later = parse_input_script(
        "0 key S down\n\xEF\xBB\xBF"
        "1 key S up\n");
    ASSERT_TRUE(std::holds_alternative<InputScriptError>(later));
    EXPECT_EQ(std::get<InputScriptError>(later).line, 2);
}

// A script holds what a session could feed: so many events a frame, so many in all.
TEST(ParseInputScript, RefusesMoreEventsThanASessionCanMake) {
    std::string busy;
    // Fills frame 7 to exactly the limit, which must still be accepted before one more event is
    // refused.
    for (std::size_t i = 0; i < MAX_SCRIPT_EVENTS_PER_FRAME; ++i) busy += "7 key S down\n";
    EXPECT_EQ(parsed(busy).size(), MAX_SCRIPT_EVENTS_PER_FRAME);
    const auto result = parse_input_script(busy + "7 key S up\n8 key S up\n");
    const auto* error = std::get_if<InputScriptError>(&result);
    ASSERT_NE(error, nullptr);
    // The busy lines take up the first MAX_SCRIPT_EVENTS_PER_FRAME lines, so the first event too
    // many is on the next one. The later line for frame 8 must not change the result.
    EXPECT_EQ(error->line, static_cast<int>(MAX_SCRIPT_EVENTS_PER_FRAME) + 1);
    EXPECT_NE(error->message.find("events in frame 7"), std::string::npos) << error->message;

    std::string many;
    // The loop runs one past the limit on purpose. Each event gets a frame of its own, so the
    // limit per frame is never reached and only the total can stop the parser.
    for (std::size_t i = 0; i <= MAX_SCRIPT_EVENTS; ++i) many += std::to_string(i) + " key S down\n";
    const auto all = parse_input_script(many);
    const auto* too_many = std::get_if<InputScriptError>(&all);
    ASSERT_NE(too_many, nullptr);
    EXPECT_EQ(too_many->line, static_cast<int>(MAX_SCRIPT_EVENTS) + 1);
}

TEST(FormatInputScript, WritesOneLinePerEvent) {
    const Events events{
        {0, key(Key::Space)},
        {4, key(Key::LeftShift, false)},
        {4, mouse(MOUSE_WHEEL_UP, true, {576, 324.5})},
        {9, touch(3, TouchPhase::Move, {-0.125, 1e-7})},
    };
    // The wheel is written as its button number, 4, and 1e-7 as 1e-07, while 576 gets no decimal
    // point. This pins the exact text, which a round trip would not notice changing.
    EXPECT_EQ(format_input_script(events),
              "0 key Space down\n"
              "4 key LeftShift up\n"
              "4 mouse 4 down 576 324.5\n"
              "9 touch 3 move -0.125 1e-07\n");
    EXPECT_EQ(
        format_input_script({{1, pad(2, GamepadButton::DpadLeft)}, {2, pad_axis(0, GamepadAxis::RightTrigger, 0.25)}}),
        "1 pad 2 DpadLeft down\n2 padaxis 0 RT 0.25\n");
    // Button and axis names are read in any case.
    EXPECT_EQ(parsed("3 PAD 1 dpadup Up\n3 padaxis 0 lefty -0.5\n"),
              (Events{{3, pad(1, GamepadButton::DpadUp, false)}, {3, pad_axis(0, GamepadAxis::LeftY, -0.5)}}));
}

TEST(FormatInputScript, RoundTripsThroughParse) {
    Events events;
    uint64_t frame = 0;
    for (int32_t value = 1; value < KEY_COUNT; ++value) {
        events.push_back({frame, key(static_cast<Key>(value), value % 2 == 0)});
        // The step cycles through 1, 2 and 0, giving gaps as well as shared frames. Values 1 and 2
        // land in frames 0 and 1, and values 3 and 4 both land in frame 3.
        frame += static_cast<uint64_t>(value % 3);
    }
    // Values that are easily lost in text: fractions with no exact binary form, many digits, the
    // smallest positive double, negative zero and the coordinate limit. Each is used with both
    // signs, so 100000 tests both ends of the range.
    const double awkward[] = {0.1, 1.0 / 3.0, -1151.999999999, 647.0000000001, 5e-324, -0.0, 100000};
    for (double v : awkward) {
        events.push_back({frame, mouse(MOUSE_BUTTON_EXTRA2, false, {v, -v})});
        events.push_back({++frame, touch(7, TouchPhase::Down, {-v, v})});
    }
    events.push_back({frame, CueEvent{"ad rewarded dismiss"}});
    // The remainder keeps the pad id between 0 and MAX_GAMEPAD_ID however many buttons there are,
    // since an event with a higher id would be left out of the text.
    for (int32_t b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
        events.push_back({++frame, pad(b % (MAX_GAMEPAD_ID + 1), static_cast<GamepadButton>(b), b % 2 == 0)});
    // The axis number doubles as the pad id, so it must stay within the id range. All these events
    // share one frame and also count towards the limit per frame.
    for (int32_t a = 0; a < GAMEPAD_AXIS_COUNT; ++a)
        for (double v : {-1.0, -1.0 / 3.0, 0.0, 0.7, 1.0})
            events.push_back({frame, pad_axis(a, static_cast<GamepadAxis>(a), v)});
    // The largest frame has to come last, because any event with a lower frame after it would be
    // dropped.
    events.push_back({std::numeric_limits<uint64_t>::max(), touch(0, TouchPhase::Up, {1, 2})});

    const std::string text = format_input_script(events);
    EXPECT_EQ(parsed(text), events) << text;
}

TEST(FormatInputScript, LeavesOutWhatCannotBeParsedBack) {
    // Events in frame 2 are ones the formatter must leave out. The cues show why: a '#' would cut
    // the text short, a newline would split it into two lines, and extra spaces would be gone
    // after parsing.
    const Events events{
        {1, key(Key::A)},
        {2, MouseMotionEvent{{3, 4}, {1, 1}}},
        {2, KeyEvent{Key::A, true, true}},
        {2, key(Key::Unknown)},
        {2, mouse(0, true, {1, 1})},
        {2, mouse(1, true, {std::numeric_limits<double>::quiet_NaN(), 1})},
        {2, touch(32, TouchPhase::Down, {1, 1})},
        {2, touch(0, static_cast<TouchPhase>(3), {1, 1})},
        {2, touch(0, TouchPhase::Down, {1, 2e6})},
        {2, CharacterEvent{U'x'}},
        {2, CueEvent{""}},
        {2, CueEvent{"ad # not a comment"}},
        {2, CueEvent{"ad\nbanner load"}},
        {2, CueEvent{" ad"}},
        {2, CueEvent{"ad  init"}},
        {2, pad(16, GamepadButton::South)},
        {2, pad(0, static_cast<GamepadButton>(GAMEPAD_BUTTON_COUNT))},
        {2, pad_axis(0, GamepadAxis::LeftX, 2.0)},
        {2, pad_axis(0, GamepadAxis::LeftX, std::numeric_limits<double>::quiet_NaN())},
        {5, key(Key::B)},
        {3, key(Key::C)},  // would make frames decrease
        {6, key(Key::D)},
    };
    // B in frame 5 makes C in frame 3 too late, but D in frame 6 is kept, so one dropped event
    // does not end the output.
    const Events kept{{1, key(Key::A)}, {5, key(Key::B)}, {6, key(Key::D)}};
    EXPECT_EQ(parsed(format_input_script(events)), kept);
}

TEST(InputScriptPlayer, HandsOutEachFrameInOrder) {
    InputScriptPlayer player(parsed("1 key A down\n1 key B down\n3 key A up\n5 key B up\n"));
    EXPECT_FALSE(player.finished());
    EXPECT_TRUE(player.events_for_frame(0).empty());
    EXPECT_EQ(player.events_for_frame(1), (std::vector<InputEvent>{key(Key::A), key(Key::B)}));
    EXPECT_TRUE(player.events_for_frame(2).empty());
    EXPECT_EQ(player.events_for_frame(3), (std::vector<InputEvent>{key(Key::A, false)}));
    EXPECT_TRUE(player.events_for_frame(3).empty()) << "a frame is handed out once";
    // The event of frame 5 is still waiting, so an empty answer for one frame does not mean that
    // the script is over.
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.events_for_frame(5), (std::vector<InputEvent>{key(Key::B, false)}));
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.events_for_frame(6).empty());
}

// Asking for frame 4 first passes over A and B, which are discarded. Handing them out with C would
// replay them in the wrong frame.
TEST(InputScriptPlayer, SkippedFramesAreDroppedNotDeliveredLate) {
    InputScriptPlayer player(parsed("1 key A down\n2 key B down\n4 key C down\n"));
    EXPECT_EQ(player.events_for_frame(4), (std::vector<InputEvent>{key(Key::C)}));
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.events_for_frame(1).empty()) << "going back gives nothing";
}

// The list is given as C, A, D, B and must come out as A, B in frame 1 and C, D in frame 2. Events
// in one frame keep their given order, so the sort has to be stable.
TEST(InputScriptPlayer, OrdersUnsortedEventsByFrameKeepingTies) {
    InputScriptPlayer player(Events{{2, key(Key::C)}, {1, key(Key::A)}, {2, key(Key::D)}, {1, key(Key::B)}});
    EXPECT_EQ(player.events_for_frame(1), (std::vector<InputEvent>{key(Key::A), key(Key::B)}));
    EXPECT_EQ(player.events_for_frame(2), (std::vector<InputEvent>{key(Key::C), key(Key::D)}));
}

TEST(InputScriptPlayer, EmptyScriptIsFinishedAtOnce) {
    InputScriptPlayer player({});
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.events_for_frame(0).empty());
}

TEST(InputRecorder, KeepsScriptableEventsAndTheirText) {
    InputRecorder recorder;
    EXPECT_TRUE(recorder.record(0, key(Key::Space)));
    EXPECT_FALSE(recorder.record(0, MouseMotionEvent{{1, 1}, {1, 1}}));
    EXPECT_FALSE(recorder.record(1, KeyEvent{Key::Space, true, true}));
    EXPECT_TRUE(recorder.record(2, mouse(MOUSE_BUTTON_RIGHT, true, {10.5, 20})));
    // The last accepted event was in frame 2, so frame 1 is refused. The touch after it is again
    // in frame 2 and is accepted, as equal frames are allowed.
    EXPECT_FALSE(recorder.record(1, key(Key::Space, false))) << "frames must not go back";
    EXPECT_TRUE(recorder.record(2, touch(1, TouchPhase::Down, {3, 4})));

    const Events expected{
        {0, key(Key::Space)},
        {2, mouse(MOUSE_BUTTON_RIGHT, true, {10.5, 20})},
        {2, touch(1, TouchPhase::Down, {3, 4})},
    };
    EXPECT_EQ(recorder.events(), expected);
    // The recorder accepts only what a script can hold, so its text gives back the same events.
    EXPECT_EQ(parsed(recorder.text()), expected);

    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());
    // Frame 0 is lower than the last recorded frame 2, so clear() must forget the frame as well as
    // the events.
    EXPECT_TRUE(recorder.record(0, key(Key::A))) << "a cleared recorder starts over";
}

}  // namespace
}  // namespace engine
