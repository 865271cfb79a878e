/*
 * Shows the result of a run and lets the player switch between it and the stored best.
 * update_texts keeps the run's values, reads the speed and spawn rate for a training run, loads
 * the matching best and then builds and fills a row of the right type. The view button flips
 * showing_current_score and refills that same row. The chart belongs to the run just played, so
 * its box follows the side being shown through chart_shown.
 */
#include "game/ui/screens/restart_menu.hpp"

#include <algorithm>
#include <memory>
#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/screens/pb_survival.hpp"
#include "game/ui/screens/pb_training.hpp"

namespace game {

namespace {

// The row goes before the column's last three children: the spacer, the buttons and the hint.
constexpr std::size_t CHILDREN_AFTER_ROW = 3;
// The chart's centre as shares of the visible size: across the avatar from the column, level with it.
constexpr double CHART_CENTRE_X = 0.73;
constexpr double CHART_CENTRE_Y = 0.3;
// Clear space between the column and the chart, which layout takes off the room it has.
constexpr double CHART_GAP = 24.0;
// The screen's margin on the right.
constexpr double EDGE = 24.0;
// Text colours of the legend. The first is the gold #FFD65C as shares of 255: 214/255 is 0.839 and
// 92/255 is 0.361.
constexpr engine::Color SCORE_COLOR{1.0, 0.839, 0.361, 1.0};
constexpr engine::Color ACCURACY_COLOR{0.55, 0.80, 1.0, 1.0};
constexpr engine::Color MISS_COLOR{1.0, 0.35, 0.35, 1.0};

}  // namespace

RestartMenu::RestartMenu(Services& services) : MenuScreen("RestartMenu"), services_(services) {
    // Above the middle, where the fallen avatar lies.
    column_middle_ = 0.3;
    death_label_ = column_->emplace_child<engine::RichTextLabel>("DeathLabel", "current");
    death_label_->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    death_label_->set_font_size_override(40);
    recordlabel_ = add_text(*column_, "Recordlabel", "results_new_record", "RecordLabel");
    recordlabel_->hide();
    view_record_ = add_menu_button(*column_, "ViewRecord", "view_prev_record", 300.0);
    view_record_->set_theme_type_variation("SmallButton");
    view_record_->pressed.connect(this, &RestartMenu::_on_view_prev_record_pressed);
    add_space(*column_, "Space", 10.0);
    auto* buttons = column_->emplace_child<engine::HBoxContainer>("Buttons");
    buttons->set_separation(16.0);
    first_focus_ = add_menu_button(*buttons, "Restart", "results_restart", 240.0);
    add_space(*buttons, "Space2", 0.0);
    add_menu_button(*buttons, "Respawn", "results_respawn", 240.0);
    add_menu_button(*buttons, "BackRestart", "back", 240.0)->set_theme_type_variation("DangerButton");
    add_text(*column_, "Hint", "results_hint", "MutedLabel");

    build_chart();

    auto* status = emplace_child<engine::RichTextLabel>("MissionStatus");
    status->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    // ready finds the text through this group and gives it the shared font size.
    status->add_to_group("results_labels");
}

void RestartMenu::build_chart() {
    chart_box_ = emplace_child<engine::VBoxContainer>("ChartBox");
    chart_box_->set_separation(6.0);
    chart_ = chart_box_->emplace_child<RunChart>();
    auto* legend = chart_box_->emplace_child<engine::HBoxContainer>("Legend");
    legend->set_separation(18.0);
    for (const auto& [name, key, color] : {std::tuple{"Score", "results_chart_score", SCORE_COLOR},
                                           std::tuple{"Accuracy", "results_chart_accuracy", ACCURACY_COLOR},
                                           std::tuple{"Misses", "results_chart_misses", MISS_COLOR}})
        add_text(*legend, name, key, "MutedLabel")->set_font_color_override(color);
    chart_box_->hide();
}

// May come before or after update_texts: both work out the visibility again from the samples and
// the flags.
void RestartMenu::show_chart(const std::vector<RunSample>& samples) {
    chart_->set_samples(samples);
    chart_box_->set_visible(chart_shown());
}

// The samples are not those of the stored best, so the chart hides while that is shown. A record
// run has no other side to view, so is_record is enough there.
bool RestartMenu::chart_shown() const {
    return !chart_->samples().empty() && (is_record || showing_current_score);
}

void RestartMenu::ready() {
    // Set-up: the results texts share one size.
    for (engine::Node* n : tree()->get_nodes_in_group("results_labels"))
        if (auto* label = dynamic_cast<engine::RichTextLabel*>(n)) label->set_font_size_override(RESULTS_FONT_SIZE);
    const engine::SystemInfo& system = services_.system;
    // The path follows the names given in the constructor, so renaming Buttons or Space2 breaks
    // the lookup.
    engine::Control* space2 = get_node_as<engine::Control>("Column/Buttons/Space2");
    if (system.os_name != "Android" || system.web) {
        // Every desktop system and the browser: no rewarded advertisement to continue a run.
        respawn()->hide();
        // The spacer goes with the button, or its gap would stay in the row.
        space2->hide();
    } else {
        respawn()->show();
        space2->show();
    }
    if (services_.missions) services_.missions->change_mission.connect(this, &RestartMenu::change_text);
}

void RestartMenu::layout(engine::Vec2 visible) {
    MenuScreen::layout(visible);
    if (engine::RichTextLabel* status = mission_status()) {
        // Taking 80 off the width and starting at 40 leaves 40 free on each side.
        status->set_size({visible.x - 80.0, status->combined_minimum_size().y});
        status->set_position({40.0, visible.y - 70.0});
    }
    // Between the column and the right edge; narrower where the phone's three buttons widen the column.
    const double column_right = column_->position().x + column_->size().x;
    // At 1280 wide with the column ending at 800, room is 1280 - 24 - 24 - 800 = 432. A very wide
    // column can make it negative; the clamp then gives MIN_WIDTH.
    const double room = visible.x - EDGE - CHART_GAP - column_right;
    chart_->set_custom_minimum_size({std::clamp(room, RunChart::MIN_WIDTH, RunChart::WIDTH), RunChart::HEIGHT});
    // The larger of two centres wins. In that example the share gives 934.4 and the middle of the
    // room 800 + 24 + 216 = 1040, so 1040 is used. With the column ending at 500, the middle of
    // the room is 890 and the share wins.
    const double centre = std::max(visible.x * CHART_CENTRE_X, column_right + CHART_GAP + room / 2.0);
    // The right margin has the last word: the centre is pulled left until half the box fits, even
    // if that brings it nearer to the column.
    place_centred(*chart_box_, {std::min(centre, visible.x - EDGE - chart_box_->combined_minimum_size().x / 2.0),
                                visible.y * CHART_CENTRE_Y});
}

void RestartMenu::change_text(std::string key) {
    if (engine::RichTextLabel* status = mission_status()) status->set_text(std::move(key));
}

// A missing global reads as survival.
bool RestartMenu::training() const {
    return services_.global && services_.global->mode == RunMode::Constant;
}

void RestartMenu::update_texts(std::string time, std::string accuracy, int64_t combo, int64_t score,
                               bool /*always_true*/, bool record) {
    current_time = std::move(time);
    current_acc = std::move(accuracy);
    current_combo = combo;
    current_score = score;
    is_record = record;
    // Has to come before load_best, which names the training section by this pair. Without a
    // config the earlier pair stays.
    if (training() && services_.config) {
        const EnemySettings settings = services_.config->load_enemy_settings();
        current_speed = settings.get("speed").as_int(ConfigFileManager::DEFAULT_SPEED);
        current_spawnrate = settings.get("spawnrate").as_int(ConfigFileManager::DEFAULT_SPAWN_RATE);
    }
    load_best();
    create_row();
    chart_box_->set_visible(chart_shown());
    // A record run has no second side to switch to, so the view button goes and the run's own
    // values carry the record tag.
    if (is_record) {
        recordlabel_->show();
        view_record_->hide();
        fill_current(std::string(RECORD_TAG));
        return;
    }
    recordlabel_->hide();
    view_record_->show();
    if (showing_current_score) {
        view_record_->set_text("view_prev_record");
        fill_current("");
    } else {
        view_record_->set_text("view_current_score");
        fill_best();
    }
}

void RestartMenu::_on_view_prev_record_pressed() {
    // The button is hidden after a record; this stops a call by another route from swapping the
    // row.
    if (is_record) return;
    showing_current_score = !showing_current_score;
    if (showing_current_score) {
        death_label_->set_text("current");
        view_record_->set_text("view_prev_record");
        fill_current("");
    } else {
        death_label_->set_text("record");
        view_record_->set_text("view_current_score");
        fill_best();
    }
    chart_box_->set_visible(chart_shown());
    if (is_visible_in_tree()) layout(size());
}

// Cleared first, so an early return leaves no record from the previous run, and fill_best then
// shows defaults.
void RestartMenu::load_best() {
    best_record_data.reset();
    const SaveLoad* saves = services_.save_load.get();
    if (!saves) return;
    const engine::ValueMap chains = training() ? saves->get_constant_pbs() : saves->get_timer_pbs();
    const engine::Value* chain =
        training() ? chains.find(SaveLoad::constant_section_name(current_speed, current_spawnrate)) : nullptr;
    // Survival keeps its best at the top of the map, while training has one map per pair, so
    // holder is that section or null when it does not exist. It points into chains, which ends
    // with this call, so the result goes into the member.
    const engine::ValueMap* holder = training() ? (chain && chain->is_map() ? &chain->as_map() : nullptr) : &chains;
    if (!holder) return;
    if (const engine::Value* best = holder->find("best"); best && best->is_map()) best_record_data = best->as_map();
}

// Built anew because the mode may have changed since the last run, and the two modes use different
// row types.
void RestartMenu::create_row() {
    // Taken out at once, so the new row's place counts only the layout's children.
    if (row_ && row_->parent()) row_->parent()->remove_child(row_.get());
    std::unique_ptr<PbRow> row;
    if (training())
        row = std::make_unique<PbTraining>();
    else
        row = std::make_unique<PbSurvival>();
    // Centred in the column, each of its lines too.
    row->centre_across = true;
    for (const auto& child : row->children())
        if (auto* line = dynamic_cast<engine::Control*>(child.get())) line->centre_across = true;
    // Taken before the move, which leaves row empty.
    PbRow* raw = row.get();
    const std::size_t count = column_->children().size();
    column_->add_child(std::move(row));
    // count was read before the add, so it leaves out the new row. With 6 children the row moves
    // to index 3, in front of the last three; with fewer than 3 it goes first.
    column_->move_child(raw, count >= CHILDREN_AFTER_ROW ? count - CHILDREN_AFTER_ROW : 0);
    row_ = raw;
}

// The type of the row, not the current mode, picks the call, so the arguments fit the row that is
// really there.
void RestartMenu::fill_row(int64_t score, const std::string& accuracy, const std::string& time, int64_t combo,
                           const std::string& prefix) {
    if (!row_) create_row();
    if (auto* survival = dynamic_cast<PbSurvival*>(row_.get()))
        survival->fill_data(score, accuracy, time, combo, prefix);
    else if (auto* training_row = dynamic_cast<PbTraining*>(row_.get()))
        training_row->fill_data(current_speed, current_spawnrate, score, accuracy, time, combo, prefix);
}

void RestartMenu::fill_current(const std::string& prefix) {
    fill_row(current_score, current_acc, current_time, current_combo, prefix);
}

void RestartMenu::fill_best() {
    // Without a best, the empty record makes each lookup fall back: 0 for score and combo, the
    // default texts for accuracy and time.
    const RunRecord best = best_record_data.value_or(RunRecord{});
    auto text = [&](std::string_view key, std::string_view fallback) {
        const engine::Value* v = best.find(key);
        return v && v->is_text() ? v->as_text() : std::string(fallback);
    };
    auto number = [&](std::string_view key) {
        const engine::Value* v = best.find(key);
        return v ? v->as_int(0) : int64_t{0};
    };
    fill_row(number("score"), text("accuracy", DEFAULT_ACCURACY), text("time", DEFAULT_TIME), number("max_combo"),
             std::string(RECORD_TAG));
}

}  // namespace game
