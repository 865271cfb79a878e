// The menu layer's screen flow, the cancel key, pausing and the window losing the focus, driven as
// a player drives them: clicks on the real buttons, keys through the real input.
#include <gtest/gtest.h>
#include <functional>

#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

using Pick = std::function<engine::Control*(Menu&)>;
using Names = std::vector<std::string>;

// The pickers below find a control when they are called, not when a table is built: every case
// boots its own fixture, so a pointer taken earlier would belong to another menu.
engine::Control* main_play(Menu& m) {
    return m.main()->play();
}
engine::Control* main_options(Menu& m) {
    return m.main()->options();
}
engine::Control* back_play(Menu& m) {
    return m.play()->back_play();
}
engine::Control* training_config(Menu& m) {
    return m.options()->constant_mode_config();
}
engine::Control* controls_entry(Menu& m) {
    return m.options()->controls_options();
}
engine::Control* audio_entry(Menu& m) {
    return m.options()->music_options();
}
engine::Control* back_options(Menu& m) {
    return m.options()->back_options();
}
engine::Control* back_constant(Menu& m) {
    return m.constant()->back();
}
engine::Control* back_controls(Menu& m) {
    return m.controls()->back();
}
engine::Control* back_audio(Menu& m) {
    return m.audio()->back();
}
engine::Control* credits_button(Menu& m) {
    return m.credits_container()->credits();
}
engine::Control* back_credits(Menu& m) {
    return m.credits()->back();
}

// A walk through the menus: the clicks are made in order from the main menu, and shown must match
// MenuFixture::shown() exactly, in the order that method visits the screens. The credits case
// therefore lists OptionsMenu before Credits.
struct FlowCase {
    const char* what;
    std::vector<Pick> clicks;
    Names shown;
};

TEST(MenuFlow, EachControlLeadsToItsScreen) {
    const std::vector<FlowCase> cases = {
        {"start", {}, {"MainMenu"}},
        {"play", {main_play}, {"PlayMenu"}},
        {"play, back", {main_play, back_play}, {"MainMenu"}},
        {"options", {main_options}, {"OptionsMenu"}},
        {"options, back", {main_options, back_options}, {"MainMenu"}},
        {"training settings", {main_options, training_config}, {"ConstantMenu"}},
        {"training settings, back", {main_options, training_config, back_constant}, {"OptionsMenu"}},
        {"controls", {main_options, controls_entry}, {"ControlsMenu"}},
        {"controls, back", {main_options, controls_entry, back_controls}, {"OptionsMenu"}},
        {"audio", {main_options, audio_entry}, {"AudioMenu"}},
        {"audio, back", {main_options, audio_entry, back_audio}, {"OptionsMenu"}},
        {"credits", {main_options, credits_button}, {"OptionsMenu", "Credits"}},
        {"credits, back", {main_options, credits_button, back_credits}, {"OptionsMenu"}},
    };
    for (const FlowCase& c : cases) {
        MenuFixture f;
        for (const Pick& pick : c.clicks) f.click(pick(*f.menu));
        // Leaving the controls brings the options back at the end of the closing zoom.
        f.harness.step(CLOSING_ZOOM_FRAMES);
        EXPECT_EQ(f.shown(), c.shown) << c.what;
        // The avatar stands beside every screen but the credits.
        const bool credits = c.shown.size() == 2;
        EXPECT_EQ(f.menu->player()->visible(), !credits) << c.what;
        // The button to the credits goes with the options screen alone and stays visible while the
        // panel it opens is shown; the main, play and settings screens must hide it.
        EXPECT_EQ(f.menu->credits_container()->visible(), c.shown == Names{"OptionsMenu"} || credits) << c.what;
        EXPECT_FALSE(f.harness.tree().paused()) << c.what;
    }
}

TEST(MenuFlow, StartUpLayersTheBlackBackgroundBelowEverything) {
    MenuFixture f;
    Menu& m = *f.menu;
    EXPECT_TRUE(m.is_in_group("menu"));
    EXPECT_EQ(m.name(), "Menu");
    // The menu has to keep processing while the tree is paused, or the pause screen could not
    // react to Resume or the cancel key.
    EXPECT_EQ(m.process_mode(), engine::ProcessMode::Always);
    ASSERT_NE(m.background(), nullptr);
    // Being the first child puts the background beneath its siblings; a node inserted before it
    // would be covered by black.
    EXPECT_EQ(m.children().front().get(), m.background());
    EXPECT_EQ(m.background()->size(), (engine::Vec2{1152.0, 648.0}));
    EXPECT_DOUBLE_EQ(m.background()->opacity(), 1.0);
    // The middle of the 1152 by 648 background: 1152 / 2 = 576 and 648 / 2 = 324.
    EXPECT_EQ(m.player()->position(), (engine::Vec2{576.0, 324.0}));
    EXPECT_TRUE(m.player()->is_in_group("player"));
    EXPECT_FALSE(m.pauseButton()->visible());
    EXPECT_EQ(m.music()->track("Menu")->is_playing(), true);
    EXPECT_FALSE(m.music()->track("Game")->is_playing());
    EXPECT_TRUE(f.harness.console().contains("Menu: avatar en (576, 324)"));
}

// What the options screen should offer for one system and one way in. Rows that leave out pacing
// get true; the Web row alone sets it to false.
struct OriginCase {
    const char* os;
    bool from_pause;
    bool training, controls, credits;
    bool pacing = true;  // the frame rate and low latency entries: the browser paces its own frames
};

TEST(MenuOptions, EntriesDependOnTheOriginAndTheSystem) {
    // Reached from the main menu, only Android lacks the controls entry. Reached from pause,
    // training settings, controls and credits are all hidden, on Linux and Android alike, while
    // audio is expected in every row.
    const std::vector<OriginCase> cases = {
        {"Linux", false, true, true, true},    {"Windows", false, true, true, true},
        {"Android", false, true, false, true}, {"Web", false, true, true, true, false},
        {"Linux", true, false, false, false},  {"Android", true, false, false, false},
    };
    for (const OriginCase& c : cases) {
        MenuFixture f({c.os});
        Menu& m = *f.menu;
        // The pause screen is reached only from a run, so this path starts one, pauses it with the
        // cancel key and goes on to the options from there.
        if (c.from_pause) {
            f.start_from_play_screen(m.play()->timer_mode());
            f.harness.tap(engine::Key::Escape);
            f.click(m.pause()->options());
        } else {
            f.click(m.main()->options());
        }
        const std::string what = std::string(c.os) + (c.from_pause ? " from pause" : " from main");
        EXPECT_EQ(m.options()->constant_mode_config()->visible(), c.training) << what;
        EXPECT_EQ(m.options()->controls_options()->visible(), c.controls) << what;
        EXPECT_EQ(m.credits_container()->visible(), c.credits) << what;
        EXPECT_TRUE(m.options()->music_options()->visible()) << what;
        EXPECT_EQ(m.options()->frame_rate()->visible(), c.pacing) << what;
        EXPECT_EQ(m.options()->low_latency_box()->visible(), c.pacing) << what;
        EXPECT_EQ(m.optionsFrom, c.from_pause ? "pause" : "main") << what;
        f.click(m.options()->back_options());
        EXPECT_EQ(f.shown(), Names{c.from_pause ? "PauseMenu" : "MainMenu"}) << what;
    }
}

TEST(MenuRun, SurvivalAndTrainingStartFromThePlayScreen) {
    for (const char* mode : {"timer", "constant"}) {
        MenuFixture f;
        Menu& m = *f.menu;
        f.start_from_play_screen(std::string_view(mode) == "timer" ? m.play()->timer_mode()
                                                                   : m.play()->constant_mode());
        EXPECT_EQ(mode_id(f.harness.services().global->mode), mode);
        EXPECT_TRUE(f.shown().empty()) << mode;
        // The menu layer stays in place during a run, so its black background must be fully
        // transparent for the field to be seen.
        EXPECT_DOUBLE_EQ(m.background()->opacity(), 0.0);
        EXPECT_TRUE(m.pauseButton()->visible());
        EXPECT_TRUE(m.music()->track("Game")->is_playing());
        EXPECT_FALSE(m.music()->track("Menu")->is_playing());
        EXPECT_TRUE(f.harness.world()->run_lifecycle().run_clock_running()) << mode;
        // A run moves the player node from the menu to the world; leaving the run hands it back,
        // as LeavingAPausedRunEndsOnTheMainMenu checks.
        EXPECT_EQ(f.harness.world()->player()->parent(), f.harness.world());
    }
}

TEST(MenuRun, TrainingBeforeTheSurvivalTutorialShowsTheNoticeAndStaysPut) {
    MenuFixture f({}, "");
    ASSERT_TRUE(f.harness.services().save_load->needs_tutorial("timer"));
    f.click(f.menu->main()->play());
    f.click(f.menu->play()->constant_mode());
    EXPECT_EQ(f.shown(), Names{"PlayMenu"});
    const auto* notice = f.menu->play()->find_child("Applied");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(static_cast<const engine::Label*>(notice)->text(), "play_pop_up");
    f.harness.step(40);  // 0.66 s: the notice is gone
    EXPECT_EQ(f.menu->play()->find_child("Applied"), nullptr);
}

// The cancel key in each state of a run and of the menus.
struct CancelCase {
    const char* what;
    std::function<void(MenuFixture&)> reach;
    bool paused_after;
    Names shown_after;
};

// Serves both as a whole way to a state in the tables and as the first step of longer ones. The
// run is in play when it returns, past the countdown.
void in_run(MenuFixture& f) {
    f.start_from_play_screen(f.menu->play()->timer_mode());
}

TEST(MenuCancel, EachStateOfARunAndOfTheMenus) {
    // Each reach function stops just before the press under test, since the loop below makes that
    // press itself. For the row during Resume's count the first press pauses, the second starts
    // the count and the loop's third calls it off, which brings PauseMenu back.
    const std::vector<CancelCase> cases = {
        {"main menu", [](MenuFixture&) {}, false, {"MainMenu"}},
        {"play screen", [](MenuFixture& f) { f.click(f.menu->main()->play()); }, false, {"MainMenu"}},
        {"options", [](MenuFixture& f) { f.click(f.menu->main()->options()); }, false, {"MainMenu"}},
        {"countdown",
         [](MenuFixture& f) {
             f.click(f.menu->main()->play());
             f.click(f.menu->play()->timer_mode());
             // One second into the countdown, which must still be going on: cancel has to leave it
             // unpaused and with no screen shown.
             f.harness.step(60);
         },
         false,
         {}},
        {"run", in_run, true, {"PauseMenu"}},
        {"paused: Resume counts down over the frozen field",
         [](MenuFixture& f) {
             in_run(f);
             f.harness.tap(engine::Key::Escape);
         },
         true,
         {}},
        {"during Resume's count",
         [](MenuFixture& f) {
             in_run(f);
             f.harness.tap(engine::Key::Escape);
             f.harness.tap(engine::Key::Escape);
         },
         true,
         {"PauseMenu"}},
        {"options from pause",
         [](MenuFixture& f) {
             in_run(f);
             f.harness.tap(engine::Key::Escape);
             f.click(f.menu->pause()->options());
         },
         true,
         {"PauseMenu"}},
        {"zoom after death",
         [](MenuFixture& f) {
             in_run(f);
             f.harness.world()->avatar()->die();
             // Half a second into the closing zoom of two seconds, so the press falls in the
             // middle of it and must not pause.
             f.harness.step(30);
         },
         false,
         {}},
    };
    for (const CancelCase& c : cases) {
        MenuFixture f;
        c.reach(f);
        f.harness.tap(engine::Key::Escape);
        EXPECT_EQ(f.harness.tree().paused(), c.paused_after) << c.what;
        // The tree and the run lifecycle each report a paused state of their own, and the two must
        // agree in each row.
        EXPECT_EQ(f.harness.world()->run_lifecycle().is_paused(), c.paused_after) << c.what;
        EXPECT_EQ(f.shown(), c.shown_after) << c.what;
    }
}

TEST(MenuCancel, TwicePausesThenResumesAndTheGameTrackStartsOver) {
    MenuFixture f;
    in_run(f);
    // Two seconds of play carry the game track past 1.0 s, so that the position under 0.1 s
    // checked at the end shows a restart and not a track that went on.
    f.harness.step(120);
    engine::AudioPlayer* game = f.menu->music()->track("Game");
    EXPECT_GT(game->playback_position(), 1.0);
    f.harness.tap(engine::Key::Escape);
    EXPECT_TRUE(f.menu->music()->track("Menu")->is_playing());
    EXPECT_FALSE(game->is_playing());
    EXPECT_FALSE(f.menu->pauseButton()->visible());
    // Taken while paused; the comparison after another second then fails if even one frame reaches
    // the timer.
    const double clock = f.harness.world()->timer()->elapsedTime;
    f.harness.step(60);
    EXPECT_DOUBLE_EQ(f.harness.world()->timer()->elapsedTime, clock) << "the clock stands while paused";
    f.harness.tap(engine::Key::Escape);
    // The constant covers the whole count plus two frames, about 0.03 s, which leaves the
    // restarted track well below 0.1 s.
    f.harness.step(RESUME_COUNT_FRAMES);
    EXPECT_FALSE(f.harness.tree().paused());
    EXPECT_TRUE(game->is_playing());
    EXPECT_LT(game->playback_position(), 0.1);
    EXPECT_TRUE(f.menu->pauseButton()->visible());
}

TEST(MenuPause, RefusedDuringTheDeathAnimation) {
    MenuFixture f;
    in_run(f);
    f.harness.world()->avatar()->die();
    // Calls the handler directly, so the refusal has to come from the handler and not from a
    // hidden button or an ignored key.
    f.menu->_on_pause_pressed();
    EXPECT_FALSE(f.harness.tree().paused());
    EXPECT_TRUE(f.shown().empty());
}

TEST(MenuPause, LeavingAPausedRunEndsOnTheMainMenu) {
    MenuFixture f;
    in_run(f);
    f.harness.tap(engine::Key::Escape);
    f.click(f.menu->pause()->back());
    // Leaving a paused run takes the same way out as a death: the tree is unpaused at once and the
    // player counts as dying while the closing zoom is still to come.
    EXPECT_FALSE(f.harness.tree().paused());
    EXPECT_TRUE(f.harness.services().global->playerDying());
    f.harness.step(150);
    EXPECT_EQ(f.shown(), Names{"MainMenu"});
    EXPECT_DOUBLE_EQ(f.menu->background()->opacity(), 1.0);
    // The player must be back under the menu, as it was before the run; the second run below takes
    // it from there again.
    EXPECT_EQ(f.harness.world()->player()->parent(), f.menu);
    // And a new run starts from there.
    f.start_from_play_screen(f.menu->play()->timer_mode());
    EXPECT_TRUE(f.harness.world()->run_lifecycle().run_clock_running());
}

struct FocusCase {
    const char* what;
    std::function<void(MenuFixture&)> reach;
    bool paused_after;
};

// Losing the window's focus may pause a run but must not act as a toggle: the row that is already
// paused has to stay paused, and the countdown and the main menu have to stay unpaused.
TEST(MenuFocusLoss, PausesOnlyARunInPlay) {
    const std::vector<FocusCase> cases = {
        {"main menu", [](MenuFixture&) {}, false},
        {"countdown",
         [](MenuFixture& f) {
             f.click(f.menu->main()->play());
             f.click(f.menu->play()->timer_mode());
         },
         false},
        {"run", in_run, true},
        {"already paused",
         [](MenuFixture& f) {
             in_run(f);
             f.harness.tap(engine::Key::Escape);
         },
         true},
    };
    for (const FocusCase& c : cases) {
        MenuFixture f;
        c.reach(f);
        f.harness.lose_focus();
        f.harness.step();
        EXPECT_EQ(f.harness.tree().paused(), c.paused_after) << c.what;
        if (c.paused_after) {
            EXPECT_EQ(f.shown(), Names{"PauseMenu"}) << c.what;
        }
        // Only the player's choice resumes.
        f.harness.step(120);
        EXPECT_EQ(f.harness.tree().paused(), c.paused_after) << c.what;
    }
}

// One long walk in a single game, where each step starts from the screen and focus the last one
// left. A changed focus order breaks the steps after it, so the first failure is the one to read.
TEST(MenuKeyboard, EveryScreenWorksWithArrowsEnterAndCancel) {
    MenuFixture f;
    Menu& m = *f.menu;
    auto& h = f.harness;
    EXPECT_EQ(f.focused(), m.main()->play());
    h.tap(engine::Key::Down);
    EXPECT_EQ(f.focused(), m.main()->options());
    h.tap(engine::Key::Enter);
    EXPECT_EQ(f.shown(), Names{"OptionsMenu"});
    EXPECT_EQ(f.focused(), m.options()->constant_mode_config());
    h.tap(engine::Key::Enter);
    EXPECT_EQ(f.shown(), Names{"ConstantMenu"});
    EXPECT_EQ(f.focused(), m.training()->speed_slider());
    h.tap(engine::Key::Escape);
    EXPECT_EQ(f.shown(), Names{"OptionsMenu"});
    h.tap(engine::Key::Tab);
    EXPECT_EQ(f.focused(), m.options()->controls_options());
    h.tap(engine::Key::Enter);
    EXPECT_EQ(f.shown(), Names{"ControlsMenu"});
    h.tap(engine::Key::Escape);
    h.step(CLOSING_ZOOM_FRAMES);
    EXPECT_EQ(f.shown(), Names{"OptionsMenu"});
    h.tap(engine::Key::Escape);
    EXPECT_EQ(f.shown(), Names{"MainMenu"});
    // The focus returns to Play, the first control, although the options were opened from the
    // button below it.
    EXPECT_EQ(f.focused(), m.main()->play());
    h.tap(engine::Key::Enter);
    EXPECT_EQ(f.shown(), Names{"PlayMenu"});
    EXPECT_EQ(f.focused(), m.play()->timer_mode());
    h.tap(engine::Key::Enter);
    EXPECT_TRUE(f.shown().empty());
    h.skip_countdown();
    h.tap(engine::Key::Escape);
    EXPECT_EQ(f.focused(), m.pause()->resume());
    h.tap(engine::Key::Enter);
    h.step(RESUME_COUNT_FRAMES);
    EXPECT_FALSE(h.tree().paused());
    EXPECT_EQ(f.focused(), nullptr) << "no button keeps the focus during play";
}

TEST(MenuTouch, AFingerOnAButtonOnThePhone) {
    MenuFixture f({"Android"});
    // Presses at the centre of the control's screen rectangle with one finger. Down and Up get a
    // frame each, so the game handles a press and then a release, not both in one step.
    auto tap = [&](const engine::Control* c) {
        const engine::Rect2 r = c->screen_rect();
        const engine::Vec2 at = r.position + r.size / 2.0;
        f.harness.inject(engine::TouchEvent{0, engine::TouchPhase::Down, at});
        f.harness.step();
        f.harness.inject(engine::TouchEvent{0, engine::TouchPhase::Up, at});
        f.harness.step();
    };
    tap(f.menu->main()->play());
    EXPECT_EQ(f.shown(), Names{"PlayMenu"});
    tap(f.menu->play()->timer_mode());
    f.harness.skip_countdown();
    ASSERT_TRUE(f.menu->pauseButton()->visible());
    EXPECT_DOUBLE_EQ(f.menu->pauseButton()->opacity(), 1.0) << "seen on the phone";
    tap(f.menu->pauseButton());
    EXPECT_EQ(f.shown(), Names{"PauseMenu"});
    EXPECT_TRUE(f.harness.tree().paused());
}

TEST(MenuExit, EndsTheProgram) {
    MenuFixture f;
    f.click(f.menu->main()->exit());
    EXPECT_TRUE(f.harness.tree().quit_requested());
}

}  // namespace
}  // namespace game::testing
