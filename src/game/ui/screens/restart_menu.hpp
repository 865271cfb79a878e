// RestartMenu: the results screen after a run. One row shows either the run just played or the
// stored best of its mode (and training pair); a notice marks a new record; the toggle switches
// the row and its choice lasts from one results screen to the next. Restart, Respawn (phones
// only) and Back below, the run's chart on the other side of the avatar, and the current mission at
// the bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/rich_text_label.hpp"
#include "game/common/services.hpp"
#include "game/global/record_text.hpp"
#include "game/ui/screens/pb_row.hpp"
#include "game/ui/screens/run_chart.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class RestartMenu : public MenuScreen {
public:
    static constexpr std::string_view RECORD_TAG = "[color=#FFD700]";
    static constexpr int RESULTS_FONT_SIZE = 20;

    explicit RestartMenu(Services& services);

    engine::RichTextLabel* death_label() const { return death_label_.get(); }
    engine::Label* recordlabel() const { return recordlabel_.get(); }
    engine::Button* view_record() const { return view_record_.get(); }
    engine::VBoxContainer* main_container() const { return column_.get(); }
    engine::Button* restart() const { return get_node_as<engine::Button>("Column/Buttons/Restart"); }
    engine::Button* respawn() const { return get_node_as<engine::Button>("Column/Buttons/Respawn"); }
    engine::Button* back() const { return get_node_as<engine::Button>("Column/Buttons/BackRestart"); }
    engine::RichTextLabel* mission_status() const { return get_node_as<engine::RichTextLabel>("MissionStatus"); }
    // A PbSurvival or PbTraining row.
    PbRow* current_pb_instance() const { return row_.get(); }
    // The chart of the run just played, with its legend; shown beside the run's own row only.
    engine::VBoxContainer* chart_box() const { return chart_box_.get(); }
    RunChart* chart() const { return chart_.get(); }

    void ready() override;
    void layout(engine::Vec2 visible) override;
    void update_texts(std::string time, std::string accuracy, int64_t combo, int64_t score, bool always_true = true,
                      bool record = false);
    void _on_view_prev_record_pressed();
    void show_chart(const std::vector<RunSample>& samples);
    // The mission status follows the current mission.
    void change_text(std::string key);

    std::string current_time;
    std::string current_acc;
    int64_t current_combo = 0;
    int64_t current_score = 0;
    bool is_record = false;
    bool showing_current_score = true;
    int64_t current_speed = 0;
    int64_t current_spawnrate = 0;
    std::optional<RunRecord> best_record_data;

private:
    bool training() const;
    void load_best();
    void create_row();
    void fill_row(int64_t score, const std::string& accuracy, const std::string& time, int64_t combo,
                  const std::string& prefix);
    void fill_current(const std::string& prefix);
    void fill_best();
    void build_chart();
    bool chart_shown() const;

    Services& services_;
    engine::Handle<engine::RichTextLabel> death_label_;
    engine::Handle<engine::Label> recordlabel_;
    engine::Handle<engine::Button> view_record_;
    engine::Handle<PbRow> row_;
    engine::Handle<engine::VBoxContainer> chart_box_;
    engine::Handle<RunChart> chart_;
};

}  // namespace game
