// Resume's countdown: 3-2-1 over the frozen field, the ways back to the pause screen during it, and
// its switch on the pause screen with its stored value, and replays made with and before it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/bot.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/replay_file.hpp"
#include "game/global/resume_countdown_setting.hpp"
#include "game/levels/run_clock.hpp"
#include "game/ui/resume_countdown.hpp"
#include "tests/game/bot_session.hpp"
#include "tests/game/menu_fixture.hpp"
#include "tests/support/stored_files.hpp"

namespace game::testing {
namespace {

using Names = std::vector<std::string>;

// Frames of one digit of the count.
constexpr int STEP_FRAMES = static_cast<int>(ResumeCountdown::STEP * 60.0);

// A survival run two seconds in without enemies, paused from the keyboard; `settings` is what settings.ini holds.
struct Paused {
    // Leaves the run paused and ready for a test: play begins, enemies are kept out, 120 frames
    // pass at 60 a second, and one Escape opens the pause screen. The closing expectation reports
    // a start that went wrong here, not as a puzzling failure in the test that uses it.
    explicit Paused(HarnessOptions options = {}, std::optional<std::string> settings = std::nullopt)
        : f(options, TUTORIALS_DONE, settings) {
        f.harness.gamepads().connect(0, "Test pad");
        f.start_from_play_screen(f.menu->play()->timer_mode());
        // No enemy comes: the avatar stays alive however long the test waits.
        f.harness.services().global->spawnSpeed = 1e9;
        // The two seconds put the clock well above zero, so a clock set back to zero by a resume
        // would show in the comparisons.
        f.harness.step(120);
        f.harness.tap(engine::Key::Escape);
        EXPECT_EQ(f.shown(), Names{"PauseMenu"});
    }
    double clock() { return f.harness.world()->timer()->elapsedTime; }
    ResumeCountdown& count() { return *f.menu->resume_countdown(); }
    engine::AudioPlayer& track(const char* name) { return *f.menu->music()->track(name); }
    MenuFixture f;
};

// Follows one whole count. Each turn of the loop begins on a fresh digit, checks the paused state,
// then spends exactly STEP_FRAMES, so three turns use up the count and the lines after the loop
// see the first moments of the resumed run.
TEST(ResumeCountdown, CountsOverTheFrozenFieldThenTheRunGoesOnAsAResumeDoes) {
    Paused p;
    const double clock = p.clock();
    p.f.click(p.f.menu->pause()->resume());
    EXPECT_TRUE(p.f.shown().empty()) << "the field shows under the count";
    ASSERT_TRUE(p.count().counting());
    EXPECT_TRUE(p.f.menu->pauseButton()->visible()) << "it pauses again during the count";
    for (const char* digit : {"3", "2", "1"}) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(p.count().digit()->text(), digit);
        EXPECT_TRUE(p.f.harness.tree().paused());
        EXPECT_TRUE(p.f.harness.world()->run_lifecycle().is_paused());
        EXPECT_TRUE(p.track("Menu").is_playing()) << "the menu track plays until the count ends";
        EXPECT_FALSE(p.track("Game").is_playing());
        // The digit's time is split so that the clock is read two frames before the change. On "1"
        // the last two frames end the count, and a reading taken after them could already include
        // time of the resumed run.
        p.f.harness.step(STEP_FRAMES - 2);
        EXPECT_DOUBLE_EQ(p.clock(), clock) << "the clock stands during the count";
        p.f.harness.step(2);
    }
    EXPECT_FALSE(p.count().counting());
    EXPECT_FALSE(p.f.harness.tree().paused());
    EXPECT_FALSE(p.f.harness.world()->run_lifecycle().is_paused());
    EXPECT_TRUE(p.track("Game").is_playing());
    // The limit of 0.1 s leaves room for the few frames since the count ended, while a track that
    // went on from where the pause caught it would be far past it.
    EXPECT_LT(p.track("Game").playback_position(), 0.1) << "the game track starts over";
    EXPECT_FALSE(p.track("Menu").is_playing());
    p.f.harness.step(60);
    EXPECT_NEAR(p.clock(), clock + 1.0, 0.05) << "and the clock runs again";
}

// Every way of pausing during the count leads back to the pause screen, the count dropped.
TEST(ResumeCountdown, PausingAgainDuringTheCountGoesBackToThePauseScreen) {
    struct Case {
        const char* what;
        std::function<void(MenuFixture&)> pause;
    };
    const Case cases[] = {
        {"cancel key", [](MenuFixture& f) { f.harness.tap(engine::Key::Escape); }},
        {"pad's Start", [](MenuFixture& f) { f.harness.tap_pad(engine::GamepadButton::Start); }},
        {"pad's B", [](MenuFixture& f) { f.harness.tap_pad(engine::GamepadButton::East); }},
        {"pause button", [](MenuFixture& f) { f.click(f.menu->pauseButton()); }},
        {"window loses the focus",
         [](MenuFixture& f) {
             // The focus loss is followed by a frame of its own before the checks; the other ways
             // rely on tap, tap_pad or click alone.
             f.harness.lose_focus();
             f.harness.step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paused p;
        const double clock = p.clock();
        p.f.click(p.f.menu->pause()->resume());
        // One digit passes first, so the count is dropped at "2". A count that was merely
        // suspended would come back at "2", which the check for "3" further down would catch.
        p.f.harness.step(STEP_FRAMES);
        // Taken just before pausing: if the track were started over, its position would fall below
        // this value.
        const double menu_track = p.track("Menu").playback_position();
        c.pause(p.f);
        EXPECT_EQ(p.f.shown(), Names{"PauseMenu"});
        EXPECT_FALSE(p.count().counting());
        EXPECT_FALSE(p.f.menu->pauseButton()->visible());
        EXPECT_EQ(p.f.focused(), p.f.menu->pause()->resume());
        EXPECT_GE(p.track("Menu").playback_position(), menu_track) << "the menu track plays on, not over";
        // Long enough for a whole count, so a dropped one that still ran would have ended by now
        // and lifted the pause.
        p.f.harness.step(RESUME_COUNT_FRAMES);
        EXPECT_TRUE(p.f.harness.tree().paused()) << "the dropped count never lifts the pause";
        EXPECT_DOUBLE_EQ(p.clock(), clock);
        // And Resume counts from 3 again.
        p.f.click(p.f.menu->pause()->resume());
        EXPECT_EQ(p.count().digit()->text(), "3");
        p.f.harness.step(RESUME_COUNT_FRAMES);
        EXPECT_FALSE(p.f.harness.tree().paused());
    }
}

TEST(ResumeCountdown, LeavingOrQuittingDuringTheCount) {
    Paused leave;
    leave.f.click(leave.f.menu->pause()->resume());
    leave.f.harness.tap(engine::Key::Escape);
    leave.f.click(leave.f.menu->pause()->back());
    // Waits out the closing zoom and a whole count on top, so a count that survived the leaving
    // would have had time to end and stop the menu track.
    leave.f.harness.step(CLOSING_ZOOM_FRAMES + RESUME_COUNT_FRAMES);
    EXPECT_EQ(leave.f.shown(), Names{"MainMenu"});
    EXPECT_FALSE(leave.f.harness.tree().paused());
    EXPECT_FALSE(leave.count().counting());
    EXPECT_TRUE(leave.track("Menu").is_playing());

    Paused quit;
    quit.f.click(quit.f.menu->pause()->resume());
    // The quit comes with the count running and the tree paused; the request must still stand
    // after the next frame.
    quit.f.harness.tree().quit();
    quit.f.harness.step();
    EXPECT_TRUE(quit.f.harness.tree().quit_requested());
}

// Off, Resume is instant as it always was; each system has its default until the player chooses.
TEST(ResumeCountdown, EachSystemsDefaultAndTheStoredChoice) {
    // With nullopt nothing was chosen and the system's default decides; otherwise the stored text
    // does. The last two rows each store the opposite of their system's default, so ignoring the
    // file would fail both.
    struct Case {
        const char* os;
        std::optional<std::string> settings;
        bool counts;
    };
    const Case cases[] = {
        {"Linux", std::nullopt, true},
        {"Windows", std::nullopt, true},
        {"Web", std::nullopt, true},
        {"Android", std::nullopt, false},
        {"Linux", "[accessibility]\nresume_countdown=false\n", false},
        {"Android", "[accessibility]\nresume_countdown=true\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + (c.settings ? " stored" : ""));
        Paused p(HarnessOptions{c.os}, c.settings);
        EXPECT_EQ(p.f.menu->pause()->countdown_box()->button_pressed(), c.counts) << "the switch shows it";
        p.f.click(p.f.menu->pause()->resume());
        EXPECT_EQ(p.count().counting(), c.counts);
        EXPECT_EQ(p.f.harness.tree().paused(), c.counts);
        EXPECT_EQ(p.track("Game").is_playing(), !c.counts);
    }
}

TEST(ResumeCountdown, TheSwitchOnThePauseScreenIsStoredOnlyOnceChanged) {
    Paused p;
    // A default that was merely applied must not be written: once stored, it would count as the
    // player's choice.
    EXPECT_FALSE(testing_support::parse_stored(p.f.harness.data().read("settings.ini"))
                     .has_section_key("accessibility", "resume_countdown"));
    engine::CheckBox& box = *p.f.menu->pause()->countdown_box();
    ASSERT_TRUE(box.is_visible_in_tree());
    p.f.click(&box);
    EXPECT_EQ(testing_support::parse_stored(p.f.harness.data().read("settings.ini"))
                  .get_value("accessibility", "resume_countdown"),
              engine::Value(false));
    p.f.click(p.f.menu->pause()->resume());
    EXPECT_FALSE(p.f.harness.tree().paused()) << "followed at once";
}

// Tries a value of the wrong type on one system of each default, so a fallback fixed to either
// true or false would fail one of the two.
TEST(ResumeCountdown, AnAbsurdStoredValueIsNamedTheDefaultUsedAndTheFileKeptAside) {
    for (const auto& [os, counts] : {std::pair{"Linux", true}, std::pair{"Android", false}}) {
        SCOPED_TRACE(os);
        Paused p(HarnessOptions{os}, "[accessibility]\nresume_countdown=\"sometimes\"\n");
        Harness& h = p.f.harness;
        EXPECT_TRUE(h.console().contains(
            "ConfigFileManager: valor no válido \"sometimes\" para accessibility/resume_countdown; se usa el valor "
            "por defecto"));
        EXPECT_EQ(h.data().files_starting_with("settings.ini.unreadable-").size(), 1u);
        // The bad value is dropped from settings.ini, not replaced by the default, so the setting
        // again counts as never chosen.
        EXPECT_FALSE(testing_support::parse_stored(h.data().read("settings.ini"))
                         .has_section_key("accessibility", "resume_countdown"));
        p.f.click(p.f.menu->pause()->resume());
        EXPECT_EQ(p.count().counting(), counts);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST(ResumeCountdownInReplays, SettingsNameTheCountsStateOnlyWhereTheyNameNone) {
    struct Case {
        const char* text;
        bool on;
        std::optional<bool> named;  // what the result names; none: the text comes back as it was
    };
    // The first two rows hold the opposite of on, so an overwritten value would show. The last two
    // name nothing and differ only in on, so the result must follow the argument.
    const Case cases[] = {
        {"[accessibility]\nresume_countdown=true\n", false, std::nullopt},
        {"[accessibility]\nresume_countdown=false\n", true, std::nullopt},
        {"[enemy]\nspeed=800\n", false, false},
        {"[enemy]\nspeed=800\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.on ? " on" : " off"));
        const std::string out = with_resume_countdown(c.text, c.on);
        if (!c.named) {
            // Compared as raw text, not parsed: a text that already names the state must come back
            // byte for byte.
            EXPECT_EQ(out, c.text);
            continue;
        }
        const engine::ConfigFile parsed = testing_support::parse_stored(out);
        EXPECT_EQ(parsed.get_value("accessibility", "resume_countdown"), engine::Value(*c.named));
        EXPECT_EQ(parsed.get_value("enemy", "speed"), engine::Value(int64_t{800}));
    }
}

// A session paused and resumed at once, as every session was before the count: its replay, with
// the count's state named (as recorded now) or not (as recorded before), plays to its record.
TEST(ResumeCountdownInReplays, ASessionThatPausedPlaysBackToItsRecord) {
    HarnessOptions options = BotSession::program();
    Harness h(options);
    h.data().write("saves.ini", std::string(TUTORIALS_DONE));
    h.data().write("settings.ini", "[accessibility]\nresume_countdown=false\n");
    h.boot();
    BotOptions bot_options;
    bot_options.lapse = 6.0;
    Bot bot(h.game(), bot_options);
    bool paused = false;
    // MAX_FRAMES ends the loop should the bot never finish. Each turn injects the bot's events for
    // the frame before stepping it.
    for (int f = 0; f < BotSession::MAX_FRAMES && !bot.finished(); ++f) {
        for (const engine::InputEvent& e : bot.frame_events()) h.inject(e);
        // Two seconds into the run: Escape, and Escape again 40 frames later.
        if (!paused && h.world()->timer()->elapsedTime > 2.0) {
            paused = true;
            h.tap(engine::Key::Escape);
            ASSERT_TRUE(h.tree().paused());
            // The bot is not asked for events in these 40 frames; it goes on with the run once the
            // tree runs again.
            h.step(40);
            h.tap(engine::Key::Escape);
            ASSERT_FALSE(h.tree().paused()) << "Resume was instant";
        }
        h.step();
    }
    // Guards the rest: a run that ended before two seconds would leave a replay without a pause,
    // and the comparisons would prove nothing.
    ASSERT_TRUE(paused);
    const std::string text = h.data().read(replay_file_name("timer"));
    auto parsed = parse_replay(text);
    ASSERT_TRUE(std::holds_alternative<Replay>(parsed));
    const Replay recorded = std::get<Replay>(parsed);
    EXPECT_EQ(testing_support::parse_stored(recorded.settings_text).get_value("accessibility", "resume_countdown"),
              engine::Value(false));
    const std::optional<ReplayResult> now = played_back(recorded);
    ASSERT_TRUE(now);
    EXPECT_EQ(*now, recorded.result);

    // The recording is copied and only its settings text is rebuilt, without the key. All else
    // stays the same, so an equal result shows that a missing key plays like the recorded false.
    Replay before = recorded;
    engine::ConfigFile settings = testing_support::parse_stored(recorded.settings_text);
    settings.erase_section_key("accessibility", "resume_countdown");
    before.settings_text = settings.to_text();
    const std::optional<ReplayResult> then = played_back(before);
    ASSERT_TRUE(then) << "a replay from before the count";
    EXPECT_EQ(*then, recorded.result);
}

}  // namespace
}  // namespace game::testing
