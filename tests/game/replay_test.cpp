// Replays: the stored text and its refusals, and a session of the real game recorded by the bot,
// stored when its run sets a best and played back to the same record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/render/sha256.hpp"
#include "engine/resource/held_loader.hpp"
#include "game/bot/bot.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/replay_file.hpp"
#include "game/global/replay_recorder.hpp"
#include "game/global/save_load.hpp"
#include "game/replay/replay_playback.hpp"
#include "tests/game/bot_session.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

Replay sample() {
    Replay r;
    r.section = "constant_800_3";
    r.seed = 18446744073709551615u;
    r.os_name = "Android";
    r.locale = "es";
    r.settings_text = "[enemy]\nspeed=800\n";
    r.saves_text = "";  // an empty store is a store too
    r.loads_done = 1;
    r.run_start = 1;
    r.result = ReplayResult{"01:05", "97.50%", 12345, 67};
    r.tape.add_frame(0.016, false, {engine::KeyEvent{engine::Key::Enter, true, false}});
    r.tape.add_frame(0.016, true, {engine::MouseMotionEvent{{1.5, 2.25}, {0.5, -1.0}}});
    r.tape.add_frame(0.0170001, false,
                     {engine::CharacterEvent{U'8'}, engine::TouchEvent{2, engine::TouchPhase::Move, {3, 4}}});
    return r;
}

// A body (everything before the checksum line) with a checksum that matches it.
std::string signed_text(const std::string& body) {
    return body + "sha256 " + engine::sha256_hex(std::vector<uint8_t>(body.begin(), body.end())) + "\n";
}

std::string body_of(const std::string& text) {
    return text.substr(0, text.rfind("sha256 "));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ReplayFile, ComesBackAsItWasWritten) {
    const Replay r = sample();
    const std::string text = format_replay(r);
    auto back = parse_replay(text);
    ASSERT_TRUE(std::holds_alternative<Replay>(back)) << std::get<ReplayError>(back).message;
    EXPECT_EQ(std::get<Replay>(back), r);
    // Equal frame times are one line however long the session.
    EXPECT_NE(text.find("deltas 2\n2 0.016\n1 0.0170001\n"), std::string::npos) << text;
    EXPECT_EQ(replay_file_name("timer"), "replay-timer.lkr");
    EXPECT_EQ(replay_file_name(r.section), "replay-constant_800_3.lkr");
}

TEST(ReplayFile, RefusesOtherVersionsAndDamagedFiles) {
    const std::string good = format_replay(sample());
    const std::string body = body_of(good);
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"the first format", signed_text(replaced(body, "replay 2\n", "replay 1\n")), "format version 1"},
        {"a newer format", signed_text(replaced(body, "replay 2\n", "replay 3\n")), "format version 3"},
        {"no replay at all", "[timer]\nbest=1\n", "not a replay"},
        {"cut in the frames", good.substr(0, good.size() / 2), "damaged"},
        {"cut in the checksum", good.substr(0, good.size() - 10), "damaged"},
        {"a changed value", replaced(good, "12345", "99999"), "checksum does not match"},
        {"no checksum", body, "damaged"},
        {"the run after the last frame", signed_text(replaced(body, "run 1 3", "run 3 3")), "frames"},
        {"no frames", signed_text(replaced(body, "run 1 3", "run 0 0")), "frames"},
        {"loads finished after the run began", signed_text(replaced(body, "loads 1", "loads 2")), "load frame"},
        {"no load frame", signed_text(replaced(body, "loads 1", "loads x")), "load frame"},
        {"more frames than times", signed_text(replaced(body, "run 1 3", "run 1 4")), "frame times"},
        {"a negative frame time", signed_text(replaced(body, "1 0.0170001", "1 -0.5")), "frame times"},
        {"an endless frame", signed_text(replaced(body, "1 0.0170001", "1 inf")), "frame times"},
        {"an event beyond the frames", signed_text(replaced(body, "2 char 56", "7 char 56")), "events"},
        {"an event that is none", signed_text(replaced(body, "2 char 56", "2 char 0")), "events"},
        {"a clock that is none", signed_text(replaced(body, "result 01:05", "result 1:5")), "result"},
        {"a record chain that is none", signed_text(replaced(body, "constant_800_3", "constant_0800_3")), "chain"},
        {"a stored file longer than the text", signed_text(replaced(body, "settings 18", "settings 9000")),
         "stored files"},
        {"a system name with a space", signed_text(replaced(body, "os Android", "os And roid")), "system"},
        {"text after the frames", signed_text(body + "more\n"), "text after"},
        {"a system no build has", signed_text(replaced(body, "os Android", "os Foo")), "system"},
        {"a language the game does not ship", signed_text(replaced(body, "locale es", "locale ../../../etc/passwd")),
         "language"},
        {"the browser's flag on another system", signed_text(replaced(body, "web 0", "web 1")), "web flag"},
        {"the browser without its flag", signed_text(replaced(body, "os Android", "os Web")), "web flag"},
        {"a negative training pair", signed_text(replaced(body, "constant_800_3", "constant_-5_-3")), "chain"},
        {"a pair below the settings' ranges", signed_text(replaced(body, "constant_800_3", "constant_0_0")), "chain"},
        {"a rate above them", signed_text(replaced(body, "constant_800_3", "constant_800_11")), "chain"},
        {"an accuracy above 100 %", signed_text(replaced(body, "97.50%", "250.00%")), "result"},
        {"more events than the frames hold", signed_text(replaced(body, "events 4\n", "events 97\n")),
         "3 frames hold at most 96"},
        {"a changed value after an impossible one", replaced(replaced(good, "os Android", "os Foo"), "12345", "1"),
         "checksum does not match"},
        {"a line longer than any of a replay", signed_text(body + std::string(5000, 'x') + "\n"), "line longer"},
    };
    for (const Case& c : cases) {
        auto parsed = parse_replay(c.text);
        ASSERT_TRUE(std::holds_alternative<ReplayError>(parsed)) << c.what;
        EXPECT_NE(std::get<ReplayError>(parsed).message.find(c.says), std::string::npos)
            << c.what << ": " << std::get<ReplayError>(parsed).message;
    }
}

TEST(ReplayFile, KeepsWhatASessionCanHave) {
    const std::string body = body_of(format_replay(sample()));
    // The miss penalty takes a run below zero; the browser build is the system "Web".
    for (const std::string& text : {signed_text(replaced(body, "12345 67", "-250 67")),
                                    signed_text(replaced(replaced(body, "os Android", "os Web"), "web 0", "web 1")),
                                    signed_text(replaced(body, "97.50%", "100.00%"))}) {
        auto parsed = parse_replay(text);
        EXPECT_TRUE(std::holds_alternative<Replay>(parsed)) << std::get<ReplayError>(parsed).message;
    }
}

// A frame holds what a player can feed it: one event more is refused before the rest is read.
TEST(ReplayFile, RefusesAFrameBusierThanAPlayer) {
    Replay r = sample();
    std::vector<engine::InputEvent> burst(Replay::MAX_EVENTS_PER_FRAME, engine::CharacterEvent{U'a'});
    r.tape.add_frame(0.016, false, burst);
    r.run_start = 1;
    EXPECT_TRUE(std::holds_alternative<Replay>(parse_replay(format_replay(r))));
    burst.push_back(engine::CharacterEvent{U'b'});
    r.tape.add_frame(0.016, false, burst);
    auto parsed = parse_replay(format_replay(r));
    ASSERT_TRUE(std::holds_alternative<ReplayError>(parsed));
    EXPECT_NE(std::get<ReplayError>(parsed).message.find("more than 32 events in frame 4"), std::string::npos)
        << std::get<ReplayError>(parsed).message;
}

// A session past the events a replay holds writes none its reader would refuse, and says so.
TEST(ReplayRecorder, StoresNoReplayBeyondWhatAReaderTakes) {
    testing_support::TempDir dir;
    engine::ConsoleCapture console;
    ConfigFileManager config(dir.path());
    config.start();
    SaveLoad saves(dir.path());
    saves.start();
    ReplayRecorder recorder(config, saves, dir.path(), 7, engine::SystemInfo{"Linux", false}, "en");
    engine::FrameTape* tape = recorder.tape();
    ASSERT_NE(tape, nullptr);
    const std::vector<engine::InputEvent> busy(Replay::MAX_EVENTS_PER_FRAME, engine::CharacterEvent{U'a'});
    // Each frame as busy as a player can make it, until the session holds one frame's more.
    while (tape->events().size() <= Replay::MAX_EVENTS) tape->add_frame(0.016, false, busy);
    EXPECT_TRUE(saves.set_timer_pb("00:10", "50.00%", 5, 1));
    EXPECT_FALSE(dir.exists(replay_file_name("timer")));
    EXPECT_EQ(console.matching("Repeticiones: la sesión tiene más eventos").size(), 1u);
}

TEST(ReplayFile, RecordChains) {
    for (const char* good : {"timer", "constant_500_2", "constant_-5_0", "constant_2000_10"})
        EXPECT_TRUE(is_record_section(good)) << good;
    for (const char* bad : {"", "tutorial", "constant_", "constant_5", "constant_05_2", "constant_5_2_1", "timer2",
                            "constant_5_x", "../saves"})
        EXPECT_FALSE(is_record_section(bad)) << bad;
}

TEST(Replays, ATrainingBestIsStoredUnderItsPairAndPlaysBackToTheSameRecord) {
    BotOptions options;
    options.mode = "constant";
    options.lapse = 8.0;
    options.seed = 3;
    testing::BotSession session(options, testing::TUTORIALS_DONE);
    ASSERT_TRUE(session.bot->finished());
    EXPECT_TRUE(session.bot->trouble().empty()) << session.bot->trouble();
    EXPECT_FALSE(session.h.data().exists(replay_file_name("timer")));
    const std::optional<Replay> replay = session.replay("constant_500_2");
    ASSERT_TRUE(replay);
    const engine::Value best =
        session.h.services().save_load->get_constant_pbs().get("constant_500_2").as_map().get("best");
    EXPECT_EQ(replay->result.score, best.as_map().get("score").as_int(-1));
    EXPECT_EQ(replay->result.time, best.as_map().get("time").as_text_or(""));
    EXPECT_GT(replay->result.score, 0);
    EXPECT_EQ(replay->seed, 7u);
    EXPECT_EQ(replay->locale, "en");

    const std::optional<ReplayResult> reached = testing::played_back(*replay);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, replay->result);

    // Another press anywhere in the run makes another run: the playback notices.
    Replay changed = *replay;
    changed.tape = engine::FrameTape{};
    for (double d : replay->tape.deltas()) changed.tape.push_delta(d);
    for (const auto& e : replay->tape.events())
        if (e.frame < replay->run_start + 300 || std::get_if<engine::KeyEvent>(&e.event) == nullptr ||
            std::get<engine::KeyEvent>(e.event).key == engine::Key::Enter)
            changed.tape.push_event(e.frame, e.event);
    const std::optional<ReplayResult> other = testing::played_back(changed);
    EXPECT_FALSE(other && *other == replay->result);
}

// A session whose splash loads are held until frame `freed`, as a window's threads finish them
// when the machine gets to them, with frame times from `delta` and events fed to the splash; the
// bot plays survival until its run ends 6 s into the clock.
struct HeldLoadsSession {
    HeldLoadsSession(uint64_t freed, std::function<double(uint64_t)> delta,
                     std::vector<std::pair<uint64_t, engine::InputEvent>> splash_events = {}) {
        testing::HarnessOptions harness = testing::BotSession::program();
        harness.splash_loader = [this, freed](Game& game) {
            return std::make_unique<engine::HeldLoader>(game.resources(),
                                                        [this, freed] { return frames_run >= freed; });
        };
        harness.frame_time = [this, delta](uint64_t frame) {
            frames_run = frame;
            return delta(frame);
        };
        harness.splash_events = std::move(splash_events);
        BotOptions options;
        options.lapse = 6.0;
        session.emplace(options, testing::TUTORIALS_DONE, harness);
    }
    HeldLoadsSession(const HeldLoadsSession&) = delete;
    HeldLoadsSession& operator=(const HeldLoadsSession&) = delete;

    // The stored survival replay of a session the bot saw through.
    std::optional<Replay> replay() {
        EXPECT_TRUE(session->bot->finished());
        EXPECT_TRUE(session->bot->trouble().empty()) << session->bot->trouble();
        return session->replay("timer");
    }

    uint64_t frames_run = 0;
    std::optional<testing::BotSession> session;
};

// A windowed session: frame times that vary, and loads on threads that finish when the machine
// gets to them, not one a frame. Its replay shows the splash screen too and finishes the loads in
// the recorded frame, so the play field comes up in the same frame with the same clocks.
TEST(Replays, ASessionWithVaryingFramesAndLateLoadsPlaysBackToTheSameRecord) {
    constexpr uint64_t LOADS_FREED = 500;  // well after the splash screen's opening
    HeldLoadsSession held(LOADS_FREED, [](uint64_t frame) { return frame % 3 == 0 ? 1.0 / 45.0 : 1.0 / 70.0; });
    const std::optional<Replay> replay = held.replay();
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->loads_done, LOADS_FREED);
    EXPECT_GT(replay->run_start, replay->loads_done);
    EXPECT_GT(replay->result.score, 0);

    const std::optional<ReplayResult> reached = testing::played_back(*replay);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, replay->result);

    // Loads finishing a frame later than recorded: the play field comes up after the session's
    // first key on its menu, and what follows is another session.
    Replay late = *replay;
    late.loads_done = LOADS_FREED + 1;
    const std::optional<ReplayResult> moved = testing::played_back(late);
    EXPECT_FALSE(moved && *moved == replay->result);
}

// A press skips the rest of the splash screen once its loads are in, before its opening has
// ended: the replay skips in the same frame, and the run comes out the same.
TEST(Replays, ASplashSkippedByAPressPlaysBackToTheSameRecord) {
    constexpr uint64_t LOADS_FREED = 150;  // after loading starts at 2 s, before the opening ends at 3.5 s
    constexpr uint64_t PRESS = 160;
    HeldLoadsSession held(LOADS_FREED, [](uint64_t) { return 1.0 / 60.0; },
                          {{PRESS, engine::KeyEvent{engine::Key::Space, true, false}},
                           {PRESS + 1, engine::KeyEvent{engine::Key::Space, false, false}}});
    const std::optional<Replay> replay = held.replay();
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->loads_done, PRESS) << "the splash ended with the press";
    EXPECT_GT(replay->result.score, 0);

    const std::optional<ReplayResult> reached = testing::played_back(*replay);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, replay->result);
}

}  // namespace
}  // namespace game
