// The results screen after real runs, and the mission displays on the main menu and the results.
#include <gtest/gtest.h>

#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/mission_completed_banner.hpp"
#include "game/ui/screens/pb_survival.hpp"
#include "game/ui/screens/pb_training.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// Frames from the avatar's death to the end of the closing zoom, with room to spare.
constexpr int DEATH_TO_RESULTS = 240;

// The results come up only after the closing zoom, so a test must wait here before reading that
// screen. 240 frames are four seconds at 60 a second. A run has to be started first.
void die_and_wait(MenuFixture& f) {
    f.harness.world()->avatar()->die();
    f.harness.step(DEATH_TO_RESULTS);
}

// A text of the row: "Score", "Acc", "Time", "Combo", or in training "Speed"/"Spawnrate" (+ "Config").
std::string row_text(const RestartMenu& r, std::string_view part) {
    const PbRow* row = r.current_pb_instance();
    // The kind of row decides the label's name: "Score" becomes "ScoreTraining" or
    // "ScoreSurvival", while "Speed" becomes "SpeedConfig" in either case. The screen must already
    // have built its row, because the pointer is used without a null check.
    const bool training = dynamic_cast<const PbTraining*>(row) != nullptr;
    std::string name(part);
    if (part == "Speed" || part == "Spawnrate")
        name.append("Config");
    else
        name.append(training ? "Training" : "Survival");
    for (engine::RichTextLabel* label : row->labels())
        if (label->name() == name) return label->text();
    // A missing label fails the test but returns empty text, so the caller goes on and its own
    // comparison fails too, with this name in the output.
    ADD_FAILURE() << "no " << name << " in the row";
    return {};
}

std::string row_score(const Menu& m) {
    return row_text(*m.restart(), "Score");
}

TEST(Results, ARunWithoutRecordTogglesToTheBestAndTheChoiceLastsToTheNextRun) {
    MenuFixture f;
    // A best far above what a run that ends at once can reach, so the run below cannot become a
    // record.
    f.harness.services().save_load->set_timer_pb("09:59", "99.00%", 123456, 321);
    Menu& m = *f.menu;
    RestartMenu& r = *m.restart();
    f.start_from_play_screen(m.play()->timer_mode());
    die_and_wait(f);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"RestartMenu"});
    EXPECT_FALSE(r.recordlabel()->visible());
    EXPECT_TRUE(r.view_record()->visible());
    EXPECT_EQ(r.view_record()->text(), "view_prev_record");
    EXPECT_EQ(r.death_label()->text(), "current");
    // The avatar dies right at the start, so the current side shows zero points and no time; that
    // makes it easy to tell from the stored best.
    EXPECT_EQ(row_score(m), "0 pts.");
    EXPECT_EQ(row_text(r, "Time"), "00:00");

    f.click(r.view_record());
    EXPECT_EQ(r.death_label()->text(), "record");
    EXPECT_EQ(r.view_record()->text(), "view_current_score");
    // The gold colour tag is part of the label's text and marks the best; the current side has
    // none.
    EXPECT_EQ(row_score(m), "[color=#FFD700]123456 pts.");
    EXPECT_EQ(row_text(r, "Combo"), "[color=#FFD700]x321");

    // The next results screen opens on the best again.
    f.click(r.restart());
    f.harness.skip_countdown();
    die_and_wait(f);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"RestartMenu"});
    EXPECT_EQ(r.death_label()->text(), "record");
    EXPECT_EQ(r.view_record()->text(), "view_current_score");
    EXPECT_EQ(row_score(m), "[color=#FFD700]123456 pts.");
    // The lookup by name must give the row now in use. A row left over from the first results
    // screen would share its name and could be found in its place.
    EXPECT_EQ(r.main_container()->get_node_as<PbSurvival>("PbSurvival"), r.current_pb_instance()) << "one row only";

    f.click(r.view_record());
    EXPECT_EQ(r.death_label()->text(), "current");
    EXPECT_EQ(row_score(m), "0 pts.");
}

// Nothing is stored beforehand, so even a run of zero points counts as the best.
TEST(Results, ANewRecordShowsTheNoticeAndTheRunInGold) {
    MenuFixture f;
    Menu& m = *f.menu;
    RestartMenu& r = *m.restart();
    f.start_from_play_screen(m.play()->timer_mode());
    die_and_wait(f);
    EXPECT_TRUE(r.is_record);
    EXPECT_TRUE(r.recordlabel()->visible());
    EXPECT_FALSE(r.view_record()->visible());
    EXPECT_EQ(row_text(r, "Acc"), "[color=#FFD700]100.00%");
    // The button is hidden on a record and cannot be clicked, so its handler is called directly.
    r._on_view_prev_record_pressed();
    EXPECT_TRUE(r.showing_current_score) << "the toggle does nothing on a record";
    EXPECT_EQ(r.death_label()->text(), "current");
}

TEST(Results, TrainingShowsItsPairAndTheBestOfExactlyThatPair) {
    MenuFixture f;
    SaveLoad& saves = *f.harness.services().save_load;
    // The pair is stored before the run starts, so that the run is played and looked up under 800
    // and 3.
    f.harness.services().config->save_enemy_settings("speed", engine::Value(800));
    f.harness.services().config->save_enemy_settings("spawnrate", engine::Value(3));
    // The two bests share the spawn rate and differ only in speed. The row must show 5000; showing
    // 7000 would mean that the speed was ignored in the lookup.
    saves.set_constant_pb("05:00", 800, 3, "90.00%", 5000, 50);
    saves.set_constant_pb("07:00", 900, 3, "90.00%", 7000, 70);
    Menu& m = *f.menu;
    RestartMenu& r = *m.restart();
    f.start_from_play_screen(m.play()->constant_mode());
    die_and_wait(f);
    ASSERT_NE(dynamic_cast<PbTraining*>(r.current_pb_instance()), nullptr);
    EXPECT_EQ(row_text(r, "Speed"), "speed_label:800");
    EXPECT_EQ(row_text(r, "Spawnrate"), "spawnrate_label:3");
    f.click(r.view_record());
    EXPECT_EQ(row_score(m), "[color=#FFD700]5000 pts.");
    EXPECT_EQ(row_text(r, "Speed"), "[color=#FFD700]speed_label:800");
}

TEST(Results, ATrainingPairWithoutBestShowsTheDefaults) {
    MenuFixture f;
    // A survival best of one point acts as a marker: if the training row fell back to it, the
    // score would read 1 and the time 09:59 instead of the defaults.
    f.harness.services().save_load->set_timer_pb("09:59", "99.00%", 1, 1);
    Menu& m = *f.menu;
    RestartMenu& r = *m.restart();
    // No run is played here. The choice of the best side and the mode are set by hand, and both
    // must be in place before update_texts() fills the row.
    r.showing_current_score = false;
    f.harness.services().global->mode = RunMode::Constant;
    // None of these run values may appear in the row, since the side on show is the best and this
    // pair has none.
    r.update_texts("00:10", "50.00%", 3, 40, true, false);
    EXPECT_EQ(row_score(m), "[color=#FFD700]0 pts.");
    EXPECT_EQ(row_text(r, "Acc"), "[color=#FFD700]0.00%");
    EXPECT_EQ(row_text(r, "Time"), "[color=#FFD700]00:00");
}

TEST(Results, RespawnOnlyOnPhonesAndEnterReplaysAtOnce) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"Linux", false}, {"Windows", false}, {"Web", false}, {"Android", true}};
    for (const auto& [os, respawn] : cases) {
        MenuFixture f({os});
        Menu& m = *f.menu;
        f.start_from_play_screen(m.play()->timer_mode());
        die_and_wait(f);
        EXPECT_EQ(m.restart()->respawn()->visible(), respawn) << os;
        // The focus already rests on the restart button, which is why a single Enter with no other
        // key is enough to replay.
        EXPECT_EQ(f.focused(), m.restart()->restart()) << os;
        f.harness.tap(engine::Key::Enter);
        EXPECT_TRUE(f.shown().empty()) << os;
        f.harness.skip_countdown();
        // Once the countdown is over the clock must run and the dying state must be cleared, or
        // the new run would start as the old one ended.
        EXPECT_TRUE(f.harness.world()->run_lifecycle().run_clock_running()) << os;
        EXPECT_FALSE(f.harness.services().global->playerDying()) << os;
    }
}

TEST(Results, BackRefreshesAndReturnsToTheMainMenu) {
    MenuFixture f;
    f.start_from_play_screen(f.menu->play()->timer_mode());
    die_and_wait(f);
    auto* body = f.menu->player()->get_node_as<engine::AnimatedSprite2D>("FullBody");
    ASSERT_NE(body, nullptr);
    // Confirms that the death pose is really showing first; otherwise the check for the standing
    // pose at the end would prove nothing.
    EXPECT_EQ(body->animation(), "DEATH");
    f.click(f.menu->restart()->back());
    EXPECT_EQ(f.shown(), std::vector<std::string>{"MainMenu"});
    // The main menu greets the player with the avatar standing, however long it shows.
    f.harness.step(20 * 60);
    EXPECT_EQ(body->animation(), "DEFAULT");
}

// --- mission displays

TEST(MissionPanel, HiddenWhileTheSurvivalTutorialIsPendingShownOnceItIsDone) {
    MenuFixture fresh({}, "");
    EXPECT_FALSE(fresh.menu->main()->mission_container()->visible());
    // The panel appears on this call alone, without another boot.
    fresh.menu->main()->make_mission_container_visible();
    EXPECT_TRUE(fresh.menu->main()->mission_container()->visible());
    MenuFixture done;
    EXPECT_TRUE(done.menu->main()->mission_container()->visible());
}

// One stored progress and what the panel must show for it. The count runs two above the number of
// stored entries: none gives 2/12, and four give 6/12.
struct PanelCase {
    std::vector<int> unlocked;
    const char* mission;
    const char* count;
    bool use_config;
};

TEST(MissionPanel, DescriptionCountAndUseConfigFollowTheCurrentMission) {
    const std::vector<PanelCase> cases = {
        {{}, "mission_01", "unlocked_patterns2/12", false},
        {{0}, "mission_0", "unlocked_patterns3/12", false},
        {{0, 1}, "mission_1", "unlocked_patterns4/12", true},
        {{0, 1, 2, 3}, "mission_3", "unlocked_patterns6/12", true},
    };
    for (const PanelCase& c : cases) {
        MenuFixture f;
        f.harness.services().save_load->set_unlocked_patterns(c.unlocked);
        // Storing the list is followed by load_progress(), which makes the mission manager take it
        // up and brings the labels in line with it.
        f.harness.services().missions->load_progress();
        MainMenu& main = *f.menu->main();
        EXPECT_EQ(main.mission()->text(), c.mission);
        EXPECT_EQ(main.unlocked_patterns()->text(), c.count);
        EXPECT_EQ(main.use_config()->visible(), c.use_config) << c.mission;
        // The results screen repeats the mission text, so both displays must follow the same
        // progress.
        EXPECT_EQ(f.menu->restart()->mission_status()->text(), c.mission);
    }
}

TEST(MissionPanel, AllCompleteKeepsUseConfigAsItWas) {
    MenuFixture f;
    SaveLoad& saves = *f.harness.services().save_load;
    // Starts from a mission that shows the button, so that there is a visible state to keep once
    // all are complete.
    saves.set_unlocked_patterns({0, 1});
    f.harness.services().missions->load_progress();
    ASSERT_TRUE(f.menu->main()->use_config()->visible());
    // Ten stored entries give 12/12 by the same offset of two as in the cases above.
    saves.set_unlocked_patterns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    f.harness.services().missions->load_progress();
    EXPECT_EQ(f.menu->main()->mission()->text(), "all_mission_completed");
    EXPECT_EQ(f.menu->main()->unlocked_patterns()->text(), "unlocked_patterns12/12");
    EXPECT_TRUE(f.menu->main()->use_config()->visible());
}

TEST(MissionPanel, UseConfigStoresTheMissionsPairAndConfirms) {
    MenuFixture f;
    f.harness.services().save_load->set_unlocked_patterns({0, 1});
    f.harness.services().missions->load_progress();
    f.click(f.menu->main()->use_config());
    // Read back through the config rather than from the screen, to show that the click stored the
    // pair. With 0 and 1 unlocked the current mission is mission_1, whose pair is 800 and 3.
    const EnemySettings stored = f.harness.services().config->load_enemy_settings();
    EXPECT_EQ(stored.get("speed").as_int(), 800);
    EXPECT_EQ(stored.get("spawnrate").as_int(), 3);
    const auto* notice = dynamic_cast<const engine::Label*>(f.menu->main()->find_child("Applied"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "options_applied_pop_up");
}

TEST(MissionBanner, ShownOnTheNextScreenFadesAndFreesItself) {
    MenuFixture f;
    f.start_from_play_screen(f.menu->play()->timer_mode());
    // The name is set before the signal, in the order the banner needs to show it. Both happen
    // during the run, while no menu screen is up, so the banner has to wait for the results.
    f.harness.services().missions->last_completed = "mission_3";
    f.harness.services().missions->mission_completed.emit();
    die_and_wait(f);
    auto* banner = dynamic_cast<MissionCompletedBanner*>(f.menu->restart()->find_child("MissionCompleted"));
    ASSERT_NE(banner, nullptr);
    // It names the mission it was for.
    EXPECT_TRUE(banner->text().ends_with("mission_3")) << banner->text();
    EXPECT_GT(banner->opacity(), 0.9);
    // The banner is still at its starting height, nearly opaque, when the results are first read;
    // the slide comes later.
    EXPECT_DOUBLE_EQ(banner->position().y, banner->top());
    f.harness.step(60 * 3);
    EXPECT_DOUBLE_EQ(banner->position().y, banner->top() + MissionCompletedBanner::SLIDE);
    // Seven seconds after the first look the banner has removed itself. It is looked up by name
    // again because the old pointer no longer refers to a live node.
    f.harness.step(60 * 4);
    EXPECT_EQ(f.menu->restart()->find_child("MissionCompleted"), nullptr);
    // Only once: the next screen has none.
    f.click(f.menu->restart()->back());
    EXPECT_EQ(f.menu->main()->find_child("MissionCompleted"), nullptr);
}

}  // namespace
}  // namespace game::testing
