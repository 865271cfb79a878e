/*
 * Checks how command-line words become launch options, which output paths are refused, how the
 * system name is overridden, and how the main loop carries input through a scene tree. The loop
 * tests use a headless back end, so events come from a script, a tape, a callback or direct
 * injection. They travel through the loop to nodes in the tree, while a recorder or tape keeps a
 * copy to compare. Some tests let run_main_loop go until a frame limit or a quit; others call
 * run_frame with explicit frame numbers, so they can change the back end or the focus between
 * frames.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/system_info.hpp"
#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

// Mixes both spellings, a value as the next word and a value after an equals sign. Words the
// parser does not know are not errors: they land in rest in their given order, including "timer",
// which follows an unknown option.
TEST(LaunchOptions, ParsesEveryOptionAndKeepsTheRest) {
    auto parsed = parse_launch_options({"--headless", "--frames", "600", "--fixed-delta=0.02", "--seed", "7",
                                        "--data-dir", "/tmp/d", "--os", "Android", "--bot", "--start", "timer"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    const auto& o = std::get<LaunchOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600u);
    EXPECT_DOUBLE_EQ(*o.fixed_delta, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.data_dir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.os_name, "Android");
    EXPECT_EQ(o.rest, (std::vector<std::string>{"--bot", "--start", "timer"}));
}

// Option texts are UTF-8: a path reaches the file layer with every character, on Windows too.
TEST(LaunchOptions, PathsAreReadAsUtf8) {
    // The letters take two and three bytes each in UTF-8, so reading the text in a one-byte code
    // page would change the path.
    const std::string dir = "/tmp/J\u00e9r\u00f4me \u00d1and\u00fa/\u65e5\u672c";
    auto parsed = parse_launch_options({"--data-dir", dir, "--screenshot", dir + "/s.png"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    const LaunchOptions& o = std::get<LaunchOptions>(parsed);
    // Compared as bytes: this GoogleTest cannot print UTF-8 strings.
    const auto bytes = [](const std::filesystem::path& p) {
        // u8string gives UTF-8 whatever the platform's native path encoding; its char8_t units are
        // copied one by one, as they do not convert to std::string directly.
        const std::u8string u = p.u8string();
        return std::string(u.begin(), u.end());
    };
    EXPECT_EQ(bytes(*o.data_dir), dir);
    EXPECT_EQ(bytes(o.screenshot->filename()), "s.png");
    EXPECT_EQ(bytes(o.screenshot->parent_path()), dir);
}

TEST(LaunchOptions, RejectsBadValues) {
    // Rows with one word leave the value out, and "--data-dir=" gives an empty one. NaN needs its
    // own row because it compares false with any bound, so a check for too small or too large
    // alone would let it through.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},           {"--frames", "ten"},
        {"--frames", "-5"},     {"--seed", "1.5"},
        {"--fixed-delta", "0"}, {"--fixed-delta", "nan"},
        {"--fixed-delta", "5"}, {"--data-dir"},
        {"--data-dir="},        {"--os"},
    };
    for (const auto& args : bad)
        EXPECT_TRUE(std::holds_alternative<OptionsError>(parse_launch_options(args))) << args[0];
}

TEST(LaunchOptions, RangesAndFlags) {
    // The seed is 2^64 - 1, the largest value that fits, and must come through without losing
    // digits.
    const auto parsed = parse_launch_options({"--version", "-v", "--seed", "18446744073709551615", "--help"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    const auto& o = std::get<LaunchOptions>(parsed);
    EXPECT_TRUE(o.version && o.verbose && o.help);
    EXPECT_EQ(o.seed, std::numeric_limits<uint64_t>::max());
    // Out of range, signed or padded numbers are refused with the range they must fit.
    for (const char* bad : {"18446744073709551616", "-1", "+1", " 1", "1 ", "0x10"}) {
        // The first text is one above the maximum and must not wrap to 0. The others are forms
        // that lenient number parsers such as strtoull may accept: signs, a leading blank, or a
        // stop at the first odd character.
        const auto r = parse_launch_options({"--seed", bad});
        ASSERT_TRUE(std::holds_alternative<OptionsError>(r)) << bad;
        EXPECT_EQ(std::get<OptionsError>(r).message,
                  std::string("--seed wants a whole number from 0 to 18446744073709551615, got '") + bad + "'");
    }
}

TEST(LaunchOptions, OutputFilesThatCouldNeverBeWritten) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file exists with its
    // content before any case looks at it.
    std::ofstream(dir.path() / "plain") << "x";
    struct Case {
        std::filesystem::path file;
        bool writable;
    };
    const Case cases[] = {
        {dir.path() / "rec.txt", true},
        {dir.path() / "plain", true},  // replaced atomically
        {dir.path(), false},
        {dir.path() / "missing/rec.txt", false},
        {dir.path() / "plain/rec.txt", false},
    };
    // A reason is present only when the file cannot be written, hence the negation. The last case
    // uses the plain file as if it were a folder.
    for (const Case& c : cases) EXPECT_EQ(!unwritable_reason(c.file), c.writable) << c.file;
    EXPECT_EQ(unwritable_reason(dir.path() / "missing/rec.txt"),
              "folder " + (dir.path() / "missing").string() + " does not exist");
}

TEST(SystemInfo, OverrideSetsNameAndWebFlag) {
    EXPECT_FALSE(detect_system().os_name.empty());
    // The name given is kept as it is, but "web" below also sets the web flag and comes back as
    // "Web". No override leaves the detected name.
    EXPECT_EQ(system_with_override("Android").os_name, "Android");
    EXPECT_FALSE(system_with_override("Android").web);
    EXPECT_TRUE(system_with_override("web").web);
    EXPECT_EQ(system_with_override("web").os_name, "Web");
    EXPECT_EQ(system_with_override(std::nullopt).os_name, detect_system().os_name);
}

// Logs the tree's frame number and the pressed flag of each key event reaching the tree, but not
// which key it was.
class KeyWatcher : public Node {
public:
    using Node::Node;
    bool input(const InputEvent& e) override {
        // Other kinds of event are skipped, so pointer or button input would not disturb the
        // expected counts.
        if (const auto* k = std::get_if<KeyEvent>(&e)) seen.emplace_back(tree()->frame(), k->pressed);
        return false;
    }
    std::vector<std::pair<uint64_t, bool>> seen;
};

// The player feeds three events into frames 0 and 2 of a four-frame run; the watcher shows when
// they arrive and the recorder what was kept.
TEST(MainLoop, ScriptedEventsArriveAtTheirFramesAndAreRecorded) {
    auto parsed = parse_input_script("0 key S down\n2 key S up\n2 key D down\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptedEvent>>(parsed));
    InputScriptPlayer player(std::get<std::vector<ScriptedEvent>>(parsed));
    InputRecorder recorder;
    SceneTree tree;
    tree.input_map().add_action("TOP_LEFT");
    tree.input_map().action_add_event("TOP_LEFT", KeyEvent{Key::S});
    auto* watcher = tree.root().emplace_child<KeyWatcher>("W");
    HeadlessBackend backend;
    MainLoopOptions options;
    options.frames = 4;
    options.script = &player;
    options.recorder = &recorder;
    // Reaching the frame limit is a normal end, so the exit code is 0.
    EXPECT_EQ(run_main_loop(tree, backend, options), 0);
    EXPECT_EQ(backend.presented_frames(), 4u);
    EXPECT_EQ(tree.frame(), 4u);
    ASSERT_EQ(watcher->seen.size(), 3u);
    EXPECT_EQ(watcher->seen[0], (std::pair<uint64_t, bool>{1, true}));  // script frame 0 is tree frame 1
    EXPECT_EQ(watcher->seen[1], (std::pair<uint64_t, bool>{3, false}));
    EXPECT_EQ(recorder.events().size(), 3u);
    // Both sides go through the formatter, so only the events and their frames count, not spacing.
    // The recorder numbers frames as the script does, from 0, not as the tree does.
    EXPECT_EQ(format_input_script(recorder.events()),
              format_input_script(std::get<std::vector<ScriptedEvent>>(
                  parse_input_script("0 key S down\n2 key S up\n2 key D down\n"))));
}

TEST(MainLoop, StopsWhenTheTreeQuits) {
    SceneTree tree;
    HeadlessBackend backend;
    MainLoopOptions options;
    // No frame limit is set, so the quit is what ends this run. Frames count from 0, and the one
    // in which quit is called is still presented: quitting in frame 9 gives 10 presented frames.
    // The quit code becomes the loop's result.
    options.before_frame = [&](uint64_t frame) {
        if (frame == 9) tree.quit(3);
    };
    EXPECT_EQ(run_main_loop(tree, backend, options), 3);
    EXPECT_EQ(backend.presented_frames(), 10u);
}

}  // namespace
}  // namespace engine

#include "engine/ui/focus_manager.hpp"
#include "engine/ui/line_edit.hpp"

namespace engine {
namespace {

TEST(MainLoop, TypedTextReachesTheFocusedTextFieldOnly) {
    SceneTree tree;
    auto* field = tree.root().emplace_child<LineEdit>("Field");
    auto* other = tree.root().emplace_child<LineEdit>("Other");
    HeadlessBackend backend;
    MainLoopOptions options;
    backend.inject_text(U"lost");  // nothing focused: dropped
    run_frame(tree, backend, options, 0);
    // Focus arrives only after frame 0 has used up the first text, so "lost" must not be held back
    // and show up here.
    field->grab_focus();
    backend.inject_text(U"1200ñ");
    run_frame(tree, backend, options, 1);
    EXPECT_EQ(field->text(), "1200ñ");
    EXPECT_EQ(other->text(), "");
}

// A frame's keys reach the field before its typed characters, as they always have; the recording
// keeps the keys only, since input scripts have no text.
TEST(MainLoop, TypedTextFollowsTheFramesKeysAndIsNotRecorded) {
    SceneTree tree;
    auto* field = tree.root().emplace_child<LineEdit>("Field");
    field->grab_focus();
    // Put in directly, without the loop, so the field holds "ab" before the frame starts.
    field->insert_text(U"ab");
    HeadlessBackend backend;
    InputRecorder recorder;
    MainLoopOptions options;
    options.recorder = &recorder;
    // The result shows the order: Backspace first turns "ab" into "a", then the character makes
    // "ac". The other way round, "abc" would shrink back to "ab".
    backend.inject(KeyEvent{Key::Backspace, true, false});
    backend.inject_text(U"c");
    run_frame(tree, backend, options, 0);
    EXPECT_EQ(field->text(), "ac");
    EXPECT_EQ(recorder.text(), "0 key Backspace down\n");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Frame times a window measured (one frame slow, one with the focus lost) are kept with the
// events, and a loop fed the tape gets them back in place of the machine's own: the second tree
// lives the first one's session.
TEST(MainLoop, ATapedSessionPlaysBackWithItsFrameTimesAndFocusLosses) {
    // The tree must be declared before the watcher, whose initialiser adds a node to it.
    struct Session {
        SceneTree tree;
        KeyWatcher* watcher = tree.root().emplace_child<KeyWatcher>("W");
        int focus_losses = 0;
        Session() {
            // The connected lambda holds this, so a Session has to stay where it was built.
            tree.focus_lost.connect([this] { ++focus_losses; });
        }
    };
    Session recorded;
    HeadlessBackend machine(0.016);
    FrameTape tape;
    MainLoopOptions record;
    record.tape_record = &tape;
    // Adds the program's own press to frame 1, the same frame that gets the release injected into
    // the machine below. Both must reach the tape, in that order.
    record.add_events = [](uint64_t frame, std::vector<InputEvent>& events) {
        if (frame == 1) events.push_back(KeyEvent{Key::S, true, false});
    };
    run_frame(recorded.tree, machine, record, 0);
    machine.inject(KeyEvent{Key::S, false, false});
    run_frame(recorded.tree, machine, record, 1);
    // Called between frames, so the loss is delivered and taped with frame 2.
    machine.lose_focus();
    run_frame(recorded.tree, machine, record, 2);
    ASSERT_EQ(tape.frame_count(), 3u);
    EXPECT_EQ(tape.events().size(), 2u);  // the machine's, then the program's own

    Session replayed;
    // A frame time far from the recorded 0.016, so the expected game time can only come from the
    // tape.
    HeadlessBackend other(0.5);
    other.inject(KeyEvent{Key::D, true, false});  // the machine's events do not count
    FrameTapePlayer player(tape);
    MainLoopOptions play;
    // No add_events is set for playback: the program's press has to come from the tape as well.
    play.tape_play = &player;
    for (uint64_t f = 0; f < 3; ++f) run_frame(replayed.tree, other, play, f);
    // Equal logs also prove that the injected D was ignored, since it would have added an entry.
    EXPECT_EQ(replayed.watcher->seen, recorded.watcher->seen);
    EXPECT_EQ(replayed.focus_losses, 1);
    EXPECT_DOUBLE_EQ(replayed.tree.game_time(), recorded.tree.game_time());
    // Three frames of 0.016 make 0.048 seconds; comparing the two trees alone would miss an error
    // they shared.
    EXPECT_DOUBLE_EQ(replayed.tree.game_time(), 3 * 0.016);
}

}  // namespace
}  // namespace engine
