/*
 * Round-trips input events through their tape text and plays back recorded frames. Each event
 * written by tape_event_text must be parsed by parse_tape_event into an equal one, and malformed
 * lines must give an empty result. A FrameTape is then filled frame by frame, read by frame index
 * through a FrameTapePlayer, and shortened with prefix.
 */
#include "engine/input/frame_tape.hpp"

#include <gtest/gtest.h>

#include "input_printers.hpp"

namespace engine {
namespace {

TEST(TapeEventText, EveryKindOfEventComesBackExactly) {
    // Coordinates must survive bit for bit. As a double, 0.1 + 0.2 is 0.30000000000000004, so text
    // with fewer significant digits would come back as 0.3 and fail the comparison.
    const InputEvent events[] = {
        KeyEvent{Key::S, true, false},
        KeyEvent{Key::Escape, false, false},
        KeyEvent{Key::Tab, true, true},  // the system's repeat of a held key
        MouseButtonEvent{MOUSE_BUTTON_LEFT, true, {576.25, 0.1 + 0.2}},
        MouseButtonEvent{MOUSE_WHEEL_DOWN, false, {-3.0, 99999.5}},
        MouseMotionEvent{{1e-7, 648.0}, {-0.333333333333333, 12.0}},
        TouchEvent{31, TouchPhase::Move, {10.5, 20.0}},
        TouchEvent{0, TouchPhase::Up, {0.0, 0.0}},
        CharacterEvent{U'ñ'},
        CharacterEvent{0x1F600},
        CueEvent{"ad rewarded dismiss"},
        GamepadButtonEvent{3, GamepadButton::South, true},
        GamepadButtonEvent{0, GamepadButton::DpadLeft, false},
        GamepadAxisEvent{1, GamepadAxis::LeftY, -0.333333333333333},
    };
    for (const InputEvent& e : events) {
        const std::string text = tape_event_text(e);
        const auto back = parse_tape_event(text);
        // The next check dereferences the result, so a failed parse has to end the test here.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, e) << text;
    }
}

TEST(TapeEventText, RefusesWhatIsNoEvent) {
    // Some rows sit just past a limit: touch 31 is accepted in the test above and 32 refused here,
    // and a coordinate of 99999.5 passes where 100001 does not.
    const char* lines[] = {
        "",
        "key",
        "key S",
        "key Sapce down",
        "key Unknown down",
        "key S down twice",
        "key S sideways",
        "button 0 down 1 2",
        "button 33 down 1 2",
        "button 1 down 1",
        "button 1 down 1 nan",
        "button 1 down 100001 2",
        "motion 1 2 3",
        "motion 1 2 3 inf",
        "touch 32 down 1 2",
        "touch 0 hover 1 2",
        "char 0",
        "char 55296",    // a UTF-16 surrogate
        "char 1114112",  // beyond Unicode
        "char -5",
        "wheel 1 2",
        "cue",
        "pad 16 A down",
        "pad 0 Z down",
        "pad 0 A pressed",
        "padaxis 0 LeftX 1.5",
        "padaxis 0 LeftX nan",
        "padaxis 0 Wheel 0.5",
    };
    for (const char* line : lines) EXPECT_FALSE(parse_tape_event(line)) << line;
}

TEST(FrameTape, PlaysBackTheFramesItTook) {
    FrameTape tape;
    tape.add_frame(0.016, false, {KeyEvent{Key::Enter, true, false}});
    // A frame without events still takes an index, so the focus loss belongs to frame 1.
    tape.add_frame(0.020, true, {});
    tape.add_frame(0.017, false, {KeyEvent{Key::Enter, false, false}, CharacterEvent{U'7'}});
    ASSERT_EQ(tape.frame_count(), 3u);

    FrameTapePlayer player(tape);
    EXPECT_EQ(player.events_for_frame(0), (std::vector<InputEvent>{KeyEvent{Key::Enter, true, false}}));
    EXPECT_FALSE(player.focus_lost_at(0));
    EXPECT_TRUE(player.events_for_frame(1).empty());
    EXPECT_TRUE(player.focus_lost_at(1));
    EXPECT_EQ(player.events_for_frame(2).size(), 2u);
    EXPECT_DOUBLE_EQ(player.delta(1), 0.020);
    EXPECT_FALSE(player.has_frame(3));

    // Frames 0 and 1 hold one event between them; the two events of frame 2 are cut off.
    const FrameTape first_two = tape.prefix(2);
    EXPECT_EQ(first_two.frame_count(), 2u);
    EXPECT_EQ(first_two.events().size(), 1u);
    EXPECT_EQ(first_two.focus_lost_frames(), (std::vector<uint64_t>{1}));
}

}  // namespace
}  // namespace engine
