// PlayMenu: the mode choice (Survival, Training, Back) and, beside it, the stored records in one
// of three views: the summary of both bests, the full survival list, and the training list of any
// speed and spawn rate, whose pair the player can store as the training settings.
#pragma once

#include "engine/ui/box_container.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/common/services.hpp"
#include "game/ui/screens/pb_survival.hpp"
#include "game/ui/screens/pb_training.hpp"
#include "game/ui/screens/score_chart.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

// Keeps no copy of the records: views are filled from the save store when opened or refreshed. The
// speed and spawn rate are the state that the summary and the training list share. Which list is
// visible serves as the menu's mode, so no separate flag has to be kept in step.
class PlayMenu : public MenuScreen {
public:
    static constexpr std::string_view pb_survival_scene = PbSurvival::SCENE;
    static constexpr std::string_view pb_training_scene = PbTraining::SCENE;
    // Limits for the arrows alone; a speed loaded from the config is not clamped to them. From 400
    // to 2000 in steps of 100 there are 17 speeds, with 10 spawn rates each.
    static constexpr int64_t MIN_SPEED = 400, MAX_SPEED = 2000, SPEED_STEP = 100;
    static constexpr int64_t MIN_SPAWNRATE = 1, MAX_SPAWNRATE = 10;
    // Height of the spacer added after each record row, the last one included.
    static constexpr double ROW_SPACER = 10.0;

    explicit PlayMenu(Services& services);

    // Borrowed pointers: the nodes belong to the tree they were added to.
    engine::Button* timer_mode() const { return timer_mode_.get(); }
    engine::Button* constant_mode() const { return constant_mode_.get(); }
    engine::Button* back_play() const { return back_play_.get(); }
    engine::VBoxContainer* summary() const { return summary_.get(); }
    engine::VBoxContainer* survival_list() const { return survival_list_.get(); }
    engine::VBoxContainer* training_list() const { return training_list_.get(); }
    PbSurvival* pb_survival() const { return pb_survival_.get(); }
    PbTraining* pb_training() const { return pb_training_.get(); }
    engine::VBoxContainer* scores_container_survival() const { return scores_survival_.get(); }
    engine::VBoxContainer* scores_container_training() const { return scores_training_.get(); }
    engine::ScrollContainer* scroll_survival() const { return scroll_survival_.get(); }
    engine::ScrollContainer* scroll_training() const { return scroll_training_.get(); }
    engine::Label* all_records_survival() const { return all_records_survival_.get(); }
    engine::Label* all_records_training() const { return all_records_training_.get(); }
    engine::Label* speedLabel() const { return speed_label_.get(); }
    engine::Label* spawnLabel() const { return spawn_label_.get(); }
    ScoreChart* chart_survival() const { return chart_survival_.get(); }
    ScoreChart* chart_training() const { return chart_training_.get(); }
    engine::Button* view_timer_pbs() const { return view_timer_pbs_.get(); }
    engine::Button* view_constant_pbs() const { return view_constant_pbs_.get(); }
    engine::Button* back_records_t() const { return back_records_t_.get(); }
    engine::Button* back_records_c() const { return back_records_c_.get(); }
    engine::Button* speed_l() const { return speed_l_.get(); }
    engine::Button* speed_r() const { return speed_r_.get(); }
    engine::Button* spawn_l() const { return spawn_l_.get(); }
    engine::Button* spawn_r() const { return spawn_r_.get(); }
    engine::Button* set_config() const { return set_config_.get(); }

    // The pair the training views show and the set button stores. refresh_pbs overwrites both, so
    // a value assigned from outside lasts until the next refresh.
    int64_t current_speed = 500;
    int64_t current_spawnrate = 2;
    // True from the refresh during a death until playerDying turns false, which limits process to
    // one read of the store per death.
    bool updated_after_death = false;

    // First fill of the summary; the constructor leaves its rows without data.
    void ready() override;
    void process(double delta) override;
    // Also called by this class itself after a change of content, with its own size.
    void layout(engine::Vec2 visible) override;

    // May be called while the menu is hidden; the layout step is then skipped.
    void refresh_pbs();
    // Does not check that one view remains visible, so callers must pass the view to open together
    // with the one it replaces.
    void switch_container_visibility(engine::Control* to_show, engine::Control* to_hide);
    // The cancel key: closes an open list; false when the summary is shown (the screen's Back).
    bool close_open_list();

    // close_open_list calls the two Back handlers directly, so the cancel key and a click take the
    // same path.
    void _on_view_timer_pbs_pressed();
    void _on_view_constant_pbs_pressed();
    void _on_back_records_t_pressed();
    void _on_back_records_c_pressed();
    void _on_speed_l_pressed();
    void _on_speed_r_pressed();
    void _on_spawn_l_pressed();
    void _on_spawn_r_pressed();
    void _on_set_config_pressed();

private:
    void build_summary(engine::VBoxContainer& views);
    // The returned list holds named children, which the constructor looks up by those names.
    engine::VBoxContainer* build_list(engine::VBoxContainer& views, std::string name);
    void build_pickers(engine::VBoxContainer& list);
    void update_training_list();
    // reopen is the summary button that leads to this list; it gets the focus back.
    void close_list(engine::VBoxContainer& list, engine::VBoxContainer& scores, engine::Button& reopen);
    void focus_if_shown(engine::Control* c);

    // Held by reference, so the services must outlive the menu. The global, the config and the
    // store may each be null and are tested at each use.
    Services& services_;
    engine::Handle<engine::Button> timer_mode_;
    engine::Handle<engine::Button> constant_mode_;
    engine::Handle<engine::Button> back_play_;
    engine::Handle<engine::PanelContainer> records_;
    engine::Handle<engine::VBoxContainer> summary_;
    engine::Handle<engine::VBoxContainer> survival_list_;
    engine::Handle<engine::VBoxContainer> training_list_;
    engine::Handle<PbSurvival> pb_survival_;
    engine::Handle<PbTraining> pb_training_;
    // The rows sit in scores_survival_ and scores_training_, each inside its scroll container;
    // fading needs both of a pair to tell which rows fit the window.
    engine::Handle<engine::VBoxContainer> scores_survival_;
    engine::Handle<engine::VBoxContainer> scores_training_;
    engine::Handle<engine::ScrollContainer> scroll_survival_;
    engine::Handle<engine::ScrollContainer> scroll_training_;
    engine::Handle<engine::Label> all_records_survival_;
    engine::Handle<engine::Label> all_records_training_;
    engine::Handle<engine::Label> speed_label_;
    engine::Handle<engine::Label> spawn_label_;
    engine::Handle<ScoreChart> chart_survival_;
    engine::Handle<ScoreChart> chart_training_;
    engine::Handle<engine::Button> view_timer_pbs_;
    engine::Handle<engine::Button> view_constant_pbs_;
    engine::Handle<engine::Button> back_records_t_;
    engine::Handle<engine::Button> back_records_c_;
    engine::Handle<engine::Button> speed_l_;
    engine::Handle<engine::Button> speed_r_;
    engine::Handle<engine::Button> spawn_l_;
    engine::Handle<engine::Button> spawn_r_;
    engine::Handle<engine::Button> set_config_;
};

}  // namespace game
