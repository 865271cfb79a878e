// The play screen's records: the summary, the ranked lists with their colours, spacers and
// default-record rows, the speed and rate pickers, Set config, and the refresh after a death.
#include <gtest/gtest.h>

#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/translations.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// Turns a record into the text form of an engine value, as it stands behind best= or prev= and
// inside history= in the saves file.
std::string stored(const RunRecord& r) {
    return engine::to_text(engine::Value(record_text(r)));
}
std::string rec(const char* time, const char* accuracy, int64_t score, int64_t combo) {
    return stored(make_record(time, accuracy, score, combo));
}
// The record of a pair or mode without a run. Its accuracy is "0.00%"; the older "00.00%" is a
// different text, and the lists treat the two differently.
const std::string DEFAULT = rec("00:00", "0.00%", 0, 0);

// A saves.ini with the tutorials done and the given record sections.
std::string saves(const std::string& sections) {
    // Both tutorials are marked as done. The given sections come first, and the newline before the
    // fixed part closes a last line that has none.
    return sections + "\n[tutorial]\ntimer_completed=true\nconstant_completed=true\n[patterns]\nunlocked=[]\n";
}
// Builds one section with its best, its previous record and its history. The history goes in from
// oldest to newest, the reverse of the order in which the lists show it.
std::string chain(const char* section, const std::string& best, const std::string& prev,
                  const std::vector<std::string>& history_oldest_first) {
    std::string out = std::string("[") + section + "]\nbest=" + best + "\nprev=" + prev + "\nhistory=[";
    // The comma goes before each entry but the first, so an empty history gives "history=[]".
    for (std::size_t i = 0; i < history_oldest_first.size(); ++i) out += (i ? ", " : "") + history_oldest_first[i];
    return out + "]\n";
}

struct Row {
    std::string score;  // as shown, tags taken out
    std::string colour;
};

// The rows of a list's column, each checked to be followed by its 10-pixel spacer.
std::vector<Row> rows_of(const engine::VBoxContainer& scores) {
    std::vector<Row> out;
    const auto& children = scores.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* row = dynamic_cast<PbRow*>(children[i].get());
        if (!row) {
            ADD_FAILURE() << "child " << i << " is no row";
            // After a failure the loop goes on with the next child, so one stray node is reported
            // without hiding the rows behind it.
            continue;
        }
        const auto labels = row->labels();
        // A row's text opens with a tag such as "[color=#FFD65C]", 15 characters long. Comparing
        // that much covers the whole tag, and the 7 characters from position 7 are the colour
        // itself.
        const std::string& text = labels.front()->text();
        for (engine::RichTextLabel* l : labels)
            EXPECT_EQ(l->text().substr(0, 15), text.substr(0, 15)) << "every text of a row in one colour";
        out.push_back({labels.front()->parsed_text(), text.substr(7, 7)});
        // The last child has no successor, so the pointer stays null and the check below fails
        // instead of reading past the end.
        const auto* spacer = i + 1 < children.size() ? dynamic_cast<engine::Control*>(children[i + 1].get()) : nullptr;
        // The spacer must be a control but no `PbRow`. Without that second test, two rows in a row
        // could be mistaken for a row and its gap.
        EXPECT_TRUE(spacer && !dynamic_cast<PbRow*>(children[i + 1].get()) &&
                    spacer->custom_minimum_size().y == PlayMenu::ROW_SPACER)
            << "row " << i << " has its spacer";
        // Steps over the spacer; with the loop's own increment the index moves by two, from row to
        // row.
        ++i;
    }
    return out;
}

struct ListCase {
    const char* what;
    std::string sections;
    std::vector<Row> survival;  // empty: the no-records text
    std::vector<Row> training;  // at the stored pair 500/2; empty: no section
};

TEST(RecordsBrowser, ListsRankTheirRecordsInColour) {
    // Gold, silver and bronze go to the first three rows, white to the rest.
    const std::string g = "#FFD65C", s = "#C0C0C0", b = "#CD7F32", w = "#FFFFFF";
    // Rows run best, previous, then history from the newest back, and colours follow the place in
    // the list, not the score. In the third case the default previous record is left out and takes
    // no colour, so 30 points become silver. In the training case 600 points come third, behind
    // two rows of 0.
    const std::vector<ListCase> cases = {
        {"nothing stored", "", {}, {}},
        {"best, previous and three history entries, newest history first",
         chain("timer", rec("03:00", "90.00%", 500, 9), rec("02:00", "80.00%", 400, 8),
               {rec("00:10", "10.00%", 100, 1), rec("00:20", "20.00%", 200, 2), rec("00:30", "30.00%", 300, 3)}),
         {{"500 pts.", g}, {"400 pts.", s}, {"300 pts.", b}, {"200 pts.", w}, {"100 pts.", w}},
         {}},
        {"a default survival history entry is skipped, the legacy empty accuracy is not",
         chain("timer", rec("01:00", "50.00%", 50, 5), DEFAULT,
               {DEFAULT, rec("00:00", "00.00%", 0, 0), rec("00:30", "40.00%", 30, 2)}),
         {{"50 pts.", g}, {"30 pts.", s}, {"0 pts.", b}},
         {}},
        {"a training section with the default best shows it, and its whole history",
         chain("constant_500_2", DEFAULT, DEFAULT, {rec("00:40", "70.00%", 600, 8), DEFAULT}),
         {},
         {{"0 pts.", g}, {"0 pts.", s}, {"600 pts.", b}}},
        {"a section of another pair is not shown",
         chain("constant_600_2", rec("01:00", "50.00%", 9, 1), DEFAULT, {}),
         {},
         {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are handed over when the fixture is built, so each case gets a menu of its
        // own.
        MenuFixture f({}, saves(c.sections));
        PlayMenu* play = f.menu->play();
        f.click(f.menu->main()->play());
        f.click(play->view_timer_pbs());
        EXPECT_TRUE(play->survival_list()->visible());
        EXPECT_FALSE(play->summary()->visible());
        std::vector<Row> got = rows_of(*play->scores_container_survival());
        // The size check is fatal because the loop below uses the same index for both lists.
        ASSERT_EQ(got.size(), c.survival.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].score, c.survival[i].score) << i;
            EXPECT_EQ(got[i].colour, c.survival[i].colour) << i;
        }
        // The no-records text and the scroll area exclude each other: one of them shows, depending
        // on whether there are rows.
        EXPECT_EQ(play->all_records_survival()->visible(), c.survival.empty());
        EXPECT_EQ(play->scroll_survival()->visible(), !c.survival.empty());

        f.harness.tap(engine::Key::Escape);
        EXPECT_TRUE(play->summary()->visible()) << "cancel closes the list";
        // Escape closed just the list; the play screen itself is still the one shown.
        EXPECT_EQ(f.shown(), std::vector<std::string>{"PlayMenu"});
        // Closing empties the column. Rows left behind would appear twice at the next opening.
        EXPECT_TRUE(play->scores_container_survival()->children().empty());

        f.click(play->view_constant_pbs());
        got = rows_of(*play->scores_container_training());
        ASSERT_EQ(got.size(), c.training.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].score, c.training[i].score) << i;
            EXPECT_EQ(got[i].colour, c.training[i].colour) << i;
        }
        EXPECT_EQ(play->all_records_training()->visible(), c.training.empty());
        EXPECT_EQ(play->scroll_training()->visible(), !c.training.empty());
        EXPECT_EQ(play->scroll_training()->get_v_scroll(), 0.0);
    }
}

TEST(RecordsBrowser, SummaryShowsTheBestsInWavingGoldOrSaysThereAreNoRunsYet) {
    {
        // In survival a stored best with the default record counts as no run at all.
        MenuFixture f({}, saves(chain("timer", DEFAULT, DEFAULT, {})));
        const auto labels = f.menu->play()->pb_survival()->labels();
        // The label holds the translation key, not the wording. It must have automatic translation
        // switched on, or the player would read the key.
        EXPECT_EQ(labels[0]->text(), "records_no_runs");
        EXPECT_TRUE(labels[0]->auto_translate());
        EXPECT_EQ(labels[1]->text(), "");
        EXPECT_EQ(labels[2]->text(), "");
        EXPECT_EQ(labels[3]->text(), "");
        const auto training = f.menu->play()->pb_training()->labels();
        EXPECT_EQ(training[0]->text(), "records_no_runs");
        EXPECT_NE(training[4]->parsed_text(), "") << "the pair it would be for still shows";
    }
    {
        // The training section holds the default record too, but there the section's existence is
        // what counts, so its zeros are shown instead of the no-runs text.
        MenuFixture f({}, saves(chain("timer", rec("02:05", "97.50%", 35, 12), DEFAULT, {}) +
                                chain("constant_500_2", DEFAULT, DEFAULT, {})));
        const auto survival = f.menu->play()->pb_survival()->labels();
        EXPECT_EQ(survival[0]->text(), "[color=#FFD65C][wave]35 pts.");
        EXPECT_EQ(survival[3]->text(), "[color=#FFD65C][wave]x12");
        // A section's default best is still shown in gold, with the store's empty accuracy. The
        // pair's captions follow the installed language.
        install_translations(f.harness.tree());
        // The labels are read again after the language is installed; the two captions are compared
        // without their tags.
        const auto training = f.menu->play()->pb_training()->labels();
        EXPECT_EQ(training[1]->text(), "[color=#FFD65C][wave]0.00%");
        EXPECT_EQ(training[4]->parsed_text(), "Speed:500");
        EXPECT_EQ(training[5]->parsed_text(), "Enemies per second:2");
    }
}

// The button is kept as a pointer to a member function, so one loop can press either picker in
// either direction.
struct PickerCase {
    int64_t speed, spawnrate;
    void (PlayMenu::*press)();
    int presses;
    int64_t want_speed, want_spawnrate;
};

TEST(RecordsBrowser, PickersStepWithinTheirBounds) {
    // Speed moves by 100 between 400 and 2000, the rate by 1 between 1 and 10. A step past a bound
    // lands on it: 1950 + 100 gives 2000, and 350 - 100 gives 400. A value outside is not pulled
    // in beforehand: from 350 two steps up lead through 450 to 550.
    const std::vector<PickerCase> cases = {
        {350, 2, &PlayMenu::_on_speed_l_pressed, 1, 400, 2},   {350, 2, &PlayMenu::_on_speed_r_pressed, 2, 550, 2},
        {1950, 2, &PlayMenu::_on_speed_r_pressed, 1, 2000, 2}, {2000, 2, &PlayMenu::_on_speed_r_pressed, 3, 2000, 2},
        {400, 2, &PlayMenu::_on_speed_l_pressed, 2, 400, 2},   {500, 2, &PlayMenu::_on_spawn_l_pressed, 5, 500, 1},
        {500, 9, &PlayMenu::_on_spawn_r_pressed, 4, 500, 10},  {500, 5, &PlayMenu::_on_spawn_r_pressed, 1, 500, 6},
    };
    // One menu serves all the cases, so each of them has to store both settings itself and must
    // leave the pickers closed.
    MenuFixture f;
    PlayMenu* play = f.menu->play();
    ConfigFileManager& config = *f.harness.services().config;
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + "/" + std::to_string(c.spawnrate));
        config.save_enemy_settings("speed", engine::Value(c.speed));
        config.save_enemy_settings("spawnrate", engine::Value(c.spawnrate));
        // The settings were changed behind the menu's back. The refresh makes the pickers start
        // from the stored pair and not from the case before.
        play->refresh_pbs();
        play->_on_view_constant_pbs_pressed();
        for (int i = 0; i < c.presses; ++i) (play->*c.press)();
        EXPECT_EQ(play->current_speed, c.want_speed);
        EXPECT_EQ(play->current_spawnrate, c.want_spawnrate);
        // The labels are checked as well as the fields, since a press could change the value and
        // leave the old number on screen.
        EXPECT_EQ(play->speedLabel()->text(), std::to_string(c.want_speed));
        EXPECT_EQ(play->spawnLabel()->text(), std::to_string(c.want_spawnrate));
        // Not stored until Set config: closing puts the pickers back at the stored pair.
        play->_on_back_records_c_pressed();
        EXPECT_EQ(config.load_enemy_settings().get("speed").as_int(), c.speed);
        EXPECT_EQ(play->current_speed, c.speed);
        EXPECT_EQ(play->current_spawnrate, c.spawnrate);
    }
}

TEST(RecordsBrowser, SetConfigStoresThePairAndTheSummaryFollows) {
    MenuFixture f({}, saves(chain("constant_600_3", rec("01:00", "75.00%", 777, 4), DEFAULT, {})));
    PlayMenu* play = f.menu->play();
    f.click(f.menu->main()->play());
    f.click(play->view_constant_pbs());
    // The stored pair is still 500 and 2, and the file has a section for 600 and 3 alone, so there
    // is nothing to list yet.
    EXPECT_FALSE(play->scroll_training()->visible());
    // By keyboard: the focus starts on speed up; Enter presses it.
    EXPECT_EQ(f.focused(), play->speed_r());
    f.harness.tap(engine::Key::Enter);
    f.click(play->spawn_r());
    // One press on each picker leads from 500/2 to 600/3, and the list follows at once, before
    // anything is stored. It has a single row because the default previous record is not listed.
    EXPECT_EQ(rows_of(*play->scores_container_training()).size(), 1u);
    f.click(play->set_config());
    const EnemySettings stored_settings = f.harness.services().config->load_enemy_settings();
    EXPECT_EQ(stored_settings.get("speed").as_int(), 600);
    EXPECT_EQ(stored_settings.get("spawnrate").as_int(), 3);
    bool notice = false;
    // The notice is looked for among the play screen's children by type, and its text key shows
    // that it is the one for applied options.
    for (const auto& child : play->children())
        if (auto* n = dynamic_cast<AppliedNotice*>(child.get())) notice = n->textToUse == "options_applied_pop_up";
    EXPECT_TRUE(notice);
    EXPECT_TRUE(play->training_list()->visible()) << "the views do not change";
    f.click(play->back_records_c());
    EXPECT_TRUE(play->summary()->visible());
    // The summary now reads the section of the newly stored pair, which is where the 777 points
    // were saved.
    EXPECT_EQ(play->pb_training()->labels()[0]->text(), "[color=#FFD65C][wave]777 pts.");
    // Closing the list gives the focus back to the button that opened it, so keyboard use can go
    // on from there.
    EXPECT_EQ(f.focused(), play->view_constant_pbs());
}

TEST(RecordsBrowser, SummaryRefreshesOnceForEachDeath) {
    MenuFixture f;
    PlayMenu* play = f.menu->play();
    SaveLoad& store = *f.harness.services().save_load;
    Global& global = *f.harness.services().global;
    EXPECT_EQ(play->pb_survival()->labels()[0]->text(), "records_no_runs");
    // The record is written before the run ends, because the refresh that follows the death reads
    // whatever the store holds at that moment.
    store.set_timer_pb("01:00", "50.00%", 120, 3);
    global.run_phase().end_run();
    // The menu notices the death while a frame runs, so nothing changes on screen until the step.
    f.harness.step();
    // This flag holds back a second refresh: it is set by the first one and cleared when the
    // player lives again.
    EXPECT_TRUE(play->updated_after_death);
    EXPECT_EQ(play->pb_survival()->labels()[0]->parsed_text(), "120 pts.");
    // The same death does not refresh again.
    store.set_timer_pb("02:00", "60.00%", 240, 4);
    f.harness.step();
    EXPECT_EQ(play->pb_survival()->labels()[0]->parsed_text(), "120 pts.");
    global.run_phase().revive();
    // The menu needs a frame in the living state to clear its flag. Without this step the next
    // death would look like the same one.
    f.harness.step();
    EXPECT_FALSE(play->updated_after_death);
    global.run_phase().end_run();
    f.harness.step();
    // The second death picks up the 240 points that were stored during the first.
    EXPECT_EQ(play->pb_survival()->labels()[0]->parsed_text(), "240 pts.");
}

}  // namespace
}  // namespace game::testing
