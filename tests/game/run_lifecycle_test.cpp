// Runs from their start to their end, driven through the menu layer as a player drives them: the
// run states and their flags, the end of a run in real and game time, restart against respawn,
// the record commit and leaving a paused run.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

using Names = std::vector<std::string>;
// The harness advances by whole frames, so durations are checked with a slack of 2 * FRAME, one
// thirtieth of a second.
constexpr double FRAME = 1.0 / 60.0;
// Frames from the avatar's death to the end of the closing zoom, with room to spare.
constexpr int DEATH_TO_RESULTS = 200;

// What the run-state table tells apart.
struct RunState {
    // The defaults equal the state before any run: nobody is dying, yet from_options is already
    // true.
    bool dying = false;
    bool from_options = true;
    // True while the player node hangs under the world; between runs its parent is the menu.
    bool avatar_in_field = false;
    // Kept apart from clock_visible because the two differ during an ending: the clock still shows
    // but no longer counts.
    bool clock_counting = false;
    bool clock_visible = false;
    bool paused = false;
    bool operator==(const RunState&) const = default;
};

// GoogleTest prints the operands of a failed EXPECT_EQ through this operator; without it a failing
// step would show the bytes of the struct instead of named flags.
std::ostream& operator<<(std::ostream& out, const RunState& s) {
    return out << "{dying " << s.dying << ", fromOptions " << s.from_options << ", in field " << s.avatar_in_field
               << ", counting " << s.clock_counting << ", clock shown " << s.clock_visible << ", paused " << s.paused
               << "}";
}

// Reads the live objects rather than any record of past transitions. The values are given by
// position, so they must stay in the field order of RunState: all are bools, and a swap would
// compile silently.
RunState state_of(MenuFixture& f) {
    World* w = f.harness.world();
    const Global& g = *f.harness.services().global;
    return {
        g.playerDying(),       g.playerFromOptions(),    f.menu->player()->parent() == w, w->timer()->is_processing(),
        w->timer()->visible(), f.harness.tree().paused()};
}

// One transition and the state expected after it. act works on the fixture as the earlier steps
// left it, so the rows form one sequence and can't be reordered or run alone.
struct StateStep {
    const char* what;
    std::function<void(MenuFixture&)> act;
    RunState expected;
    // The screens visible after the step; an empty list means that no menu covers the field, as in
    // the countdown and in play.
    Names shown;
};

TEST(RunStates, EachTransitionSetsItsFlagsAndMovesTheAvatar) {
    MenuFixture f;
    const std::vector<StateStep> steps = {
        {"no run yet", [](MenuFixture&) {}, {false, true, false, false, false, false}, {"MainMenu"}},
        {"countdown after Survival",
         [](MenuFixture& m) {
             m.click(m.menu->main()->play());
             m.click(m.menu->play()->timer_mode());
             // One second into the countdown the avatar is already in the field while the clock is
             // neither shown nor counting. The next row adds 122 frames, which makes 182, just
             // past the 180 of three seconds.
             m.harness.step(60);
         },
         {false, false, true, false, false, false},
         {}},
        {"playing after 3 s", [](MenuFixture& m) { m.harness.step(122); }, {false, false, true, true, true, false}, {}},
        {"paused",
         [](MenuFixture& m) { m.harness.tap(engine::Key::Escape); },
         {false, false, true, true, true, true},
         {"PauseMenu"}},
        {"resumed",
         [](MenuFixture& m) {
             // The same key pauses and resumes. The frames after it let the count before play goes
             // on run out, so the state is read with the run moving again.
             m.harness.tap(engine::Key::Escape);
             m.harness.step(RESUME_COUNT_FRAMES);
         },
         {false, false, true, true, true, false},
         {}},
        {"ending after the death",
         [](MenuFixture& m) {
             m.harness.world()->avatar()->die();
             // Half a second of real time, still well inside the slowed second after the death:
             // the avatar is in the field and the clock stands still but visible.
             m.harness.step(30);
         },
         {true, true, true, false, true, false},
         {}},
        {"results",
         [](MenuFixture& m) { m.harness.step(DEATH_TO_RESULTS); },
         {true, true, false, false, false, false},
         {"RestartMenu"}},
        {"countdown after Restart",
         [](MenuFixture& m) { m.click(m.menu->restart()->restart()); },
         {false, false, true, false, false, false},
         {}},
        {"playing again",
         [](MenuFixture& m) { m.harness.skip_countdown(); },
         {false, false, true, true, true, false},
         {}},
        {"ending after leaving the paused run",
         [](MenuFixture& m) {
             // Leaving from the pause must give the same ending state as a death, although die()
             // is not called here; only the screen at the end of the zoom differs.
             m.harness.tap(engine::Key::Escape);
             m.click(m.menu->pause()->back());
         },
         {true, true, true, false, true, false},
         {}},
        {"main menu after the zoom",
         [](MenuFixture& m) { m.harness.step(DEATH_TO_RESULTS); },
         {true, true, false, false, false, false},
         {"MainMenu"}},
        {"a mode button takes the restart path",
         [](MenuFixture& m) {
             // The previous ending left both flags true. Starting from the mode button has to
             // clear them just as the Restart button did above.
             m.click(m.menu->main()->play());
             m.click(m.menu->play()->timer_mode());
         },
         {false, false, true, false, false, false},
         {}},
    };
    // The checks are EXPECTs, so a failed step doesn't stop the sequence; since state carries
    // over, read the first failure before the later ones.
    for (const StateStep& s : steps) {
        s.act(f);
        EXPECT_EQ(state_of(f), s.expected) << s.what;
        EXPECT_EQ(f.shown(), s.shown) << s.what;
    }
}

TEST(RunStart, TheBackgroundFadesTheAvatarEntersAndThePauseButtonComesWithTheClock) {
    MenuFixture f;
    Menu& m = *f.menu;
    // The avatar the menu layer made at start-up fades in over 0.2 s.
    EXPECT_GT(m.player()->opacity(), 0.0);
    // Strictly between 0 and 0.2 leaves room for one or two frames of the fade: each adds 1/12, so
    // two give 0.167 and three would already give 0.25.
    EXPECT_LT(m.player()->opacity(), 0.2);
    // The fade needs 12 frames; these 11 complete it together with what the fixture has already
    // run.
    f.harness.step(11);
    EXPECT_DOUBLE_EQ(m.player()->opacity(), 1.0);
    f.click(m.main()->play());
    f.click(m.play()->timer_mode());
    EXPECT_GT(m.background()->opacity(), 0.9) << "a fade, not a switch";
    // Six frames are half of the fade. If one frame ran during the click, the opacity was 0.917
    // above and is 0.417 here, which the tolerance of 0.1 still admits.
    f.harness.step(6);
    EXPECT_NEAR(m.background()->opacity(), 0.5, 0.1) << "linear over 0.2 s";
    f.harness.step(6);
    EXPECT_DOUBLE_EQ(m.background()->opacity(), 0.0);
    EXPECT_EQ(f.harness.world()->player(), m.player());
    EXPECT_FALSE(m.pauseButton()->visible()) << "not during the countdown";
    f.harness.skip_countdown();
    EXPECT_TRUE(m.pauseButton()->visible());
    // One death connection only, however many runs: a second start would double the commit.
    f.harness.world()->avatar()->die();
    // A complete first run, ended and left through the results, so that a connection made at each
    // start would exist twice by the second death.
    f.harness.step(DEATH_TO_RESULTS);
    f.click(m.restart()->back());
    f.click(m.main()->play());
    f.click(m.play()->timer_mode());
    f.harness.skip_countdown();
    // The console still holds the lines of the first run, so only the difference from this count
    // says what the second death caused.
    const std::size_t reloads = f.harness.console().matching("Misión actual: ").size();
    // No frame is stepped before the check: the end of the run is handled within die() itself.
    f.harness.world()->avatar()->die();
    EXPECT_EQ(f.harness.console().matching("Misión actual: ").size(), reloads + 1) << "one end of run, one reload";
}

// The end of a run by death: game time runs at a tenth for one real second; the closing zoom
// takes 2 s of game time; the results come at about 2.9 s of real time.
TEST(RunEnd, TimelineInRealAndGameTime) {
    MenuFixture f;
    Menu& m = *f.menu;
    f.start_from_play_screen(m.play()->timer_mode());
    World* w = f.harness.world();
    engine::Camera2D* camera = w->avatar()->camera.get();
    const double run_zoom = camera->zoom().x;
    w->avatar()->die();
    EXPECT_DOUBLE_EQ(f.harness.tree().time_scale(), 0.1);
    EXPECT_TRUE(w->run_lifecycle().is_zooming());
    EXPECT_FALSE(m.pauseButton()->visible());

    // The negative values mean "not seen yet". Each moment is noted once, at the first frame that
    // shows it, and the loop ends with the results.
    double real = 0.0, game = 0.0, scale_back_at = -1.0, results_at = -1.0, results_game = -1.0;
    double background_at_2s = -1.0;
    // The limit of 240 frames, four seconds, makes a zoom that never ends fail the checks below
    // instead of hanging the test.
    for (int frame = 0; frame < 240 && results_at < 0.0; ++frame) {
        // The scale is read before the step because the step may change it: read afterwards, the
        // last slow frame would be counted at full speed.
        game += FRAME * f.harness.tree().time_scale();
        f.harness.step();
        real += FRAME;
        if (scale_back_at < 0.0 && f.harness.tree().time_scale() == 1.0) scale_back_at = real;
        if (background_at_2s < 0.0 && real >= 2.0) background_at_2s = m.background()->opacity();
        if (m.restart()->visible()) {
            results_at = real;
            results_game = game;
        }
    }
    std::cout << "[ figures  ] time scale back at " << scale_back_at << " s real; results at " << results_at
              << " s real, " << results_game << " s game\n";
    EXPECT_NEAR(scale_back_at, 1.0, 2 * FRAME);
    // One real second at a tenth covers 0.1 s of the zoom; the remaining 1.9 s pass at full speed,
    // so the results come after 1 + 1.9 = 2.9 s.
    EXPECT_NEAR(results_at, 2.9, 2 * FRAME);
    EXPECT_NEAR(results_game, 2.0, 2 * FRAME);
    // Linear over 2 s of game time: at 2 s real about 0.1 + 1.0 s of it has passed.
    EXPECT_NEAR(background_at_2s, 0.55, 0.05);

    EXPECT_DOUBLE_EQ(m.background()->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(camera->zoom().x, 1.0);
    // Shows that the camera really moved: during the run it stood below 1, so ending at 1 is not
    // just the value it had all along.
    EXPECT_GT(1.0, run_zoom);
    EXPECT_FALSE(w->run_lifecycle().is_zooming());
    EXPECT_FALSE(w->timer()->visible());
    EXPECT_EQ(m.player()->parent(), &m);
    EXPECT_TRUE(m.music()->track("Menu")->is_playing());
    EXPECT_FALSE(m.music()->track("Game")->is_playing());
    EXPECT_EQ(f.focused(), m.restart()->restart()) << "the results open on Restart";
    // The avatar fades in over 0.2 s.
    EXPECT_LT(m.player()->opacity(), 0.5);
    // One frame more than the 12 of the fade, so the opacity has certainly reached its end.
    f.harness.step(13);
    EXPECT_DOUBLE_EQ(m.player()->opacity(), 1.0);
    // The cancel key leads on to the main menu.
    f.harness.tap(engine::Key::Escape);
    EXPECT_EQ(f.shown(), Names{"MainMenu"});
}

// Where the closing zoom leads.
struct ZoomInCase {
    const char* where;
    std::string_view saves;
    Names shown;
    bool credits_container;
    // Compared only in the rows that end on the results, since the label belongs to that screen;
    // elsewhere the value is not tested.
    bool mission_status;
};

TEST(RunEnd, TheClosingZoomLeadsToTheScreenItIsToldOf) {
    const std::vector<ZoomInCase> cases = {
        {"menu", TUTORIALS_DONE, {"MainMenu"}, false, true},
        {"controls", TUTORIALS_DONE, {"OptionsMenu"}, true, true},
        {"", TUTORIALS_DONE, {"RestartMenu"}, false, true},
        {"", "", {"RestartMenu"}, false, false},
    };
    for (const ZoomInCase& c : cases) {
        // A new fixture for each row, because the zoom ends the run and moves the avatar back to
        // the menu.
        MenuFixture f({}, c.saves);
        f.start_from_play_screen(f.menu->play()->timer_mode());
        World* w = f.harness.world();
        w->run_lifecycle().mirror_enemies();
        // Called directly instead of through die(), so no slow motion applies and the zoom lasts
        // exactly 120 frames.
        w->run_lifecycle().camera_zoom_in(c.where);
        EXPECT_TRUE(w->run_lifecycle().is_zooming()) << c.where;
        // Frame 119 is the last on which nothing may show; two more frames pass the end at 120
        // with one to spare.
        f.harness.step(119);
        EXPECT_TRUE(f.shown().empty()) << c.where << ": nothing before 2 s";
        f.harness.step(2);
        EXPECT_FALSE(w->run_lifecycle().is_zooming()) << c.where;
        EXPECT_EQ(f.shown(), c.shown) << c.where;
        EXPECT_EQ(f.menu->credits_container()->visible(), c.credits_container) << c.where;
        if (c.shown == Names{"RestartMenu"}) {
            EXPECT_EQ(f.menu->restart()->mission_status()->visible(), c.mission_status) << "saves: " << c.saves;
        }
        EXPECT_EQ(f.menu->player()->parent(), f.menu) << c.where;
        EXPECT_FALSE(w->avatar()->canPowerUp) << c.where;
    }
}

// What a restart resets and a respawn keeps.
struct Continuation {
    const char* what;
    std::function<void(Menu&)> go;
    // Selects the expected side of each comparison below: the value from before the death, or that
    // of a fresh run.
    bool keeps_run;
};

// Both continuations start from the same prepared ending. The run's values are set to ones a fresh
// run doesn't have, such as 777 against 500 for the enemy speed, so that kept and reset can't be
// confused.
TEST(RunContinuation, RestartStartsAfreshRespawnGoesOnWithTheSameRun) {
    const std::vector<Continuation> cases = {
        {"restart", [](Menu& m) { m._on_restart_pressed(); }, false},
        {"respawn", [](Menu& m) { m.respawn(); }, true},
    };
    for (const Continuation& c : cases) {
        MenuFixture f;
        Menu& m = *f.menu;
        World* w = f.harness.world();
        Services& s = f.harness.services();
        f.start_from_play_screen(m.play()->timer_mode());
        f.harness.step(40);  // an enemy is on the field: the press is judged
        f.harness.tap(engine::Key::S);
        const int shots = w->shot_judge().shots();
        // With no shot counted, keeping and resetting would both give 0 and the later comparison
        // would prove nothing.
        ASSERT_GT(shots, 0);
        s.score->load_numbers({.score = 4321});
        // Puts the clock at 20 s, which has to read 00:20 after the respawn and 00:00 after the
        // restart.
        w->timer()->elapsedTime = w->timer()->lastEmissionTime = 20.0;
        s.global->enemySpeed = 777;
        s.global->spawnSpeed = 0.3;
        w->avatar()->die();
        f.harness.step(DEATH_TO_RESULTS);
        ASSERT_GT(w->enemies()->child_count(), 0u) << c.what << ": turned-back enemies wait at their points";
        const std::size_t pool = w->spawner().totalPatterns().at(3).size();
        // A bullet in flight at the end may still have scored: the run's values are those now.
        const int64_t score = s.score->get_score(), combo = s.score->combo(), max_combo = s.score->get_max_combo();
        ASSERT_GE(score, 4321);
        // The unlock comes after the pool was measured and before the run continues, so a rebuild
        // shows up as exactly one more pattern of layout 3.
        s.save_load->add_unlocked_pattern(0);

        c.go(m);
        EXPECT_FALSE(s.global->playerDying()) << c.what;
        EXPECT_FALSE(s.global->playerFromOptions()) << c.what;
        f.harness.step();
        EXPECT_EQ(w->enemies()->child_count(), 0u) << c.what << ": the turned-back enemies are freed";
        // One frame after the call a restart has hidden the results, whereas after a respawn they
        // still count as visible.
        EXPECT_EQ(m.restart()->visible(), c.keeps_run) << c.what << ": the advertisement hides the results";
        f.harness.skip_countdown();
        EXPECT_TRUE(w->run_lifecycle().run_clock_running()) << c.what;
        EXPECT_EQ(s.global->mode, RunMode::Timer) << c.what;
        EXPECT_EQ(s.score->get_score(), c.keeps_run ? score : 0) << c.what;
        EXPECT_EQ(s.score->combo(), c.keeps_run ? combo : 0) << c.what;
        EXPECT_EQ(s.score->get_max_combo(), c.keeps_run ? max_combo : 0) << c.what;
        EXPECT_EQ(w->shot_judge().shots(), c.keeps_run ? shots : 0) << c.what;
        // Only the end of the text is compared, since a colour tag may stand in front of the time.
        EXPECT_TRUE(w->timer()->text().ends_with(c.keeps_run ? "00:20" : "00:00")) << c.what << w->timer()->text();
        EXPECT_EQ(static_cast<int>(s.global->enemySpeed), c.keeps_run ? 777 : 500) << c.what;
        EXPECT_DOUBLE_EQ(s.global->spawnSpeed, c.keeps_run ? 0.3 : 0.5) << c.what;
        EXPECT_EQ(w->spawner().totalPatterns().at(3).size(), c.keeps_run ? pool : pool + 1)
            << c.what << ": only a restart rebuilds the pattern pool";
        EXPECT_TRUE(m.music()->track("Game")->is_playing()) << c.what;
        EXPECT_DOUBLE_EQ(m.music()->track("Game")->pitch_scale(), 1.0) << c.what;
        EXPECT_DOUBLE_EQ(m.background()->opacity(), 0.0) << c.what;
        EXPECT_EQ(w->avatar()->full_body()->animation() == "DEATH", false) << c.what;
    }
}

// The record commit and the mission check, with and without pending tutorials.
struct CommitCase {
    const char* what;
    std::string_view saves;
    const char* mode;
    bool stored;
    // Stricter than stored: a record needs only the tutorial of its own mode, the mission check
    // needs both. The third row separates them, with survival done and training pending: the
    // record is stored, the mission is not checked.
    bool mission_checked;
};

TEST(RunCommit, StoresAndChecksOnlyOutsideTheModesTutorial) {
    const std::vector<CommitCase> cases = {
        {"survival, both tutorials done", TUTORIALS_DONE, "timer", true, true},
        {"survival tutorial pending", "", "timer", false, false},
        {"survival done, training tutorial pending", "[tutorial]\ntimer_completed=true\n", "timer", true, false},
        {"training, both done", TUTORIALS_DONE, "constant", true, true},
        {"training tutorial pending", "[tutorial]\ntimer_completed=true\n", "constant", false, false},
    };
    for (const CommitCase& c : cases) {
        MenuFixture f({}, c.saves);
        Services& s = f.harness.services();
        World* w = f.harness.world();
        // Without a started run the rest of the row has no meaning, hence the ASSERT.
        ASSERT_TRUE(f.harness.start_run(c.mode)) << c.what;
        f.harness.skip_countdown();
        s.score->load_numbers({.score = 500, .maxCombo = 4});
        // Gold on both texts: what is stored carries no tag.
        w->timer()->set_text("[color=#FFD65C]00:03");
        w->timer()->accuracy->set_text("[color=#FFD65C]97.50%");
        // A mission met during the run is completed by the check, if there is one.
        s.missions->mission_done = true;
        const std::size_t completions = f.harness.console().matching("¡MISIÓN COMPLETADA!").size();
        w->avatar()->die();

        const bool survival = std::string_view(c.mode) == "timer";
        // Survival has a single chain, while training keeps one for each pair of speed and rate,
        // so its best lies one level deeper, under constant_500_2.
        const engine::Value best = survival
                                       ? s.save_load->get_timer_pbs().get("best")
                                       : s.save_load->get_constant_pbs().get("constant_500_2").as_map().get("best");
        EXPECT_EQ(best == engine::Value(make_record("00:03", "97.50%", 500, 4)), c.stored) << c.what;
        EXPECT_EQ(w->run_lifecycle().last_run().is_record, c.stored) << c.what;
        EXPECT_EQ(f.menu->restart()->is_record, c.stored) << c.what;
        // The results get the time, without its tag, even in the rows where nothing is stored.
        EXPECT_EQ(f.menu->restart()->current_time, "00:03") << c.what;
        EXPECT_EQ(f.harness.console().matching("¡MISIÓN COMPLETADA!").size() - completions, c.mission_checked ? 1u : 0u)
            << c.what;
    }
}

TEST(RunCommit, ARespawnedRunCommitsAgainAndCanSetTheBestTwice) {
    MenuFixture f;
    Services& s = f.harness.services();
    World* w = f.harness.world();
    f.start_from_play_screen(f.menu->play()->timer_mode());
    s.score->load_numbers({.score = 1000});
    w->avatar()->die();
    EXPECT_TRUE(w->run_lifecycle().last_run().is_record);
    f.harness.step(DEATH_TO_RESULTS);
    f.menu->respawn();
    f.harness.skip_countdown();
    // The numbers are read back and raised instead of set anew, so the second commit depends on
    // the respawn having kept them: 1000 + 500 = 1500.
    RunNumbers more = s.score->numbers();
    more.score += 500;
    s.score->load_numbers(more);
    w->avatar()->die();
    EXPECT_TRUE(w->run_lifecycle().last_run().is_record);
    const engine::ValueMap pbs = s.save_load->get_timer_pbs();
    EXPECT_EQ(pbs.get("best").as_map().get("score"), engine::Value(int64_t{1500}));
    EXPECT_EQ(pbs.get("prev").as_map().get("score"), engine::Value(int64_t{1000}))
        << "the first end became the previous best";
}

TEST(RunLeave, APausedRunIsCommittedLikeADeathAndEndsOnTheMainMenuWithTheMenuMusic) {
    MenuFixture f;
    Menu& m = *f.menu;
    Services& s = f.harness.services();
    World* w = f.harness.world();
    f.start_from_play_screen(m.play()->timer_mode());
    s.score->load_numbers({.score = 800});
    f.harness.tap(engine::Key::Escape);
    engine::AudioPlayer* menu_track = m.music()->track("Menu");
    ASSERT_TRUE(menu_track->is_playing());
    f.click(m.pause()->back());

    // Checked straight after the click, while the zoom is still running: the commit doesn't wait
    // for the main menu.
    EXPECT_EQ(s.save_load->get_timer_pbs().get("best").as_map().get("score"), engine::Value(int64_t{800}));
    EXPECT_EQ(m.restart()->current_score, 800) << "the results are filled, though not shown";
    EXPECT_TRUE(m.restart()->is_record);
    EXPECT_DOUBLE_EQ(f.harness.tree().time_scale(), 1.0) << "no frame freeze";
    EXPECT_EQ(w->shot_judge().shots(), 0);
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 500);
    // Leaving shares the commit with a death but not its look: no death animation and, as checked
    // above, no slowed time.
    EXPECT_NE(w->avatar()->full_body()->animation(), "DEATH");

    // The click took two frames; the zoom is 2 s of game time at full speed.
    int frames = 2;
    // The ASSERT inside stops at the first frame without music, so a track that breaks off and
    // starts again during the zoom is caught too.
    while (!m.main()->visible() && frames < 200) {
        f.harness.step();
        ++frames;
        ASSERT_TRUE(menu_track->is_playing()) << "frame " << frames;
    }
    // Without the slowed second the whole zoom runs at full speed: 2 s instead of the 2.9 s after
    // a death.
    EXPECT_NEAR(frames * FRAME, 2.0, 2 * FRAME);
    EXPECT_EQ(f.shown(), Names{"MainMenu"});
    EXPECT_FALSE(m.music()->track("Game")->is_playing());
    EXPECT_DOUBLE_EQ(menu_track->pitch_scale(), 1.0);
}

}  // namespace
}  // namespace game::testing
