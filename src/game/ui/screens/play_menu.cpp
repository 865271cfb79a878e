/*
 * Builds the play screen and keeps its records in step with the save store. The constructor stacks
 * three views in one panel and hides both lists, so the summary shows first; opening a list swaps
 * it with the summary and closing swaps back. refresh_pbs fills the summary and takes the speed
 * and spawn rate from the config, while the list handlers read the store again on opening. The
 * arrows change that same pair and rebuild the training list, and a pair that was not stored is
 * dropped when the list closes. Changes of content end in layout, because the panel is centred by
 * its size.
 */
#include "game/ui/screens/play_menu.hpp"

#include <algorithm>

#include "engine/base/console.hpp"
#include "engine/ui/translation.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/screens/record_lists.hpp"

namespace game {

namespace {

// Shared by the scroll windows, the empty-list text and the panel's wide buttons, so that they
// line up.
constexpr double PANEL_WIDTH = 330.0;
constexpr double LIST_HEIGHT = 230.0;
// Prefix for the two bests in the summary. Rows in the lists are filled without it and get their
// rank colour through paint instead.
constexpr std::string_view GOLD_WAVE = "[color=#FFD65C][wave]";

// The engine's scroll list does not clip: a row reaching out of its window is faded out instead
// of being drawn over the buttons below.
void fade_rows_outside(const engine::ScrollContainer& scroll, const engine::VBoxContainer& rows) {
    if (!scroll.is_visible_in_tree()) return;  // a hidden menu shows no rows to fade
    // Row positions and the scroll offset share one space. Scrolled to 40 with a height of 230,
    // the window covers 40 to 270: a row at 250 with height 30 ends at 280 and is faded.
    const double top = scroll.get_v_scroll();
    const double bottom = top + scroll.size().y;
    for (const auto& child : rows.children()) {
        auto* row = dynamic_cast<engine::Control*>(child.get());
        if (!row) continue;
        const double y = row->position().y;
        // Half a unit of slack keeps rounding from hiding a row that sits on an edge: with top at
        // 40, a row at 39.6 still counts as inside.
        const bool inside = y >= top - 0.5 && y + row->size().y <= bottom + 0.5;
        // A faded row keeps its place and comes back once it lies fully in the window. Both
        // outcomes are written on each pass, so nothing has to remember which rows were faded.
        row->set_modulate({1.0, 1.0, 1.0, inside ? 1.0 : 0.0});
    }
}

// Taking the last child each time leaves no index or iterator that a removal could upset. The list
// handlers run it before refilling, or new rows would pile up behind the old ones.
void clear_children(engine::Node& node) {
    while (!node.children().empty()) node.remove_child(node.children().back().get());
}

engine::Button* add_arrow(engine::Node& parent, std::string name, std::string text) {
    auto* b = parent.emplace_child<engine::Button>(std::move(name), std::move(text));
    // The arrow is a literal sign, not a translation key.
    b->set_auto_translate(false);
    b->set_theme_type_variation("SmallButton");
    b->set_custom_minimum_size({48.0, 44.0});
    return b;
}

// Appends one row of caption, left arrow, value and right arrow. The arrows come back through the
// two handles and the value label as the result, so the caller can connect and update them. Child
// names grow from name: "Speed" gives SpeedPicker, SpeedCaption, SpeedL, SpeedLabel and SpeedR.
engine::Label* add_picker(engine::VBoxContainer& list, std::string name, std::string caption_key,
                          engine::Handle<engine::Button>& left, engine::Handle<engine::Button>& right) {
    auto* row = list.emplace_child<engine::HBoxContainer>(name + "Picker");
    row->set_separation(10.0);
    auto* caption = add_text(*row, name + "Caption", std::move(caption_key), "MutedLabel");
    // A common minimum width lines up the arrows of the two pickers, as long as neither caption
    // outgrows it.
    caption->set_custom_minimum_size({190.0, 44.0});
    caption->set_horizontal_alignment(engine::HorizontalAlignment::Left);
    caption->set_vertical_alignment(engine::VerticalAlignment::Center);
    left = add_arrow(*row, name + "L", "<");
    auto* value = add_text(*row, name + "Label", "");
    value->set_auto_translate(false);
    value->set_custom_minimum_size({70.0, 44.0});
    value->set_vertical_alignment(engine::VerticalAlignment::Center);
    right = add_arrow(*row, name + "R", ">");
    return value;
}

}  // namespace

// Nodes are built before signals are connected, since the connections at the end go through
// handles that build_summary and build_pickers fill. The three mode buttons get no handler here;
// they are reached through the accessors.
PlayMenu::PlayMenu(Services& services) : MenuScreen("PlayMenu"), services_(services) {
    column_centre_ = 0.2;
    add_title(*column_, "Title", "play_title");
    add_space(*column_, "TitleSpace", 8.0);
    timer_mode_ = add_menu_button(*column_, "TimerMode", "play_survival");
    add_text(*column_, "TimerHint", "play_survival_hint", "MutedLabel");
    constant_mode_ = add_menu_button(*column_, "ConstantMode", "play_training");
    add_text(*column_, "ConstantHint", "play_training_hint", "MutedLabel");
    add_space(*column_, "Space", 8.0);
    back_play_ = add_menu_button(*column_, "BackPlay", "back");
    back_play_->set_theme_type_variation("DangerButton");
    first_focus_ = timer_mode_.get();

    records_ = emplace_child<engine::PanelContainer>("Records");
    auto* views = records_->emplace_child<engine::VBoxContainer>("Views");
    build_summary(*views);
    survival_list_ = build_list(*views, "SurvivalList");
    // These lookups go by the names given in build_list, so a name changed there must change here
    // too. ScoreChart is created there without a name and has to bear "Chart" by itself.
    scroll_survival_ = survival_list_->get_node_as<engine::ScrollContainer>("ScoresContainer");
    scores_survival_ = scroll_survival_->get_node_as<engine::VBoxContainer>("Scores");
    all_records_survival_ = survival_list_->get_node_as<engine::Label>("AllRecords");
    chart_survival_ = survival_list_->get_node_as<ScoreChart>("Chart");
    back_records_t_ = add_menu_button(*survival_list_, "BackRecordsT", "back", PANEL_WIDTH);
    back_records_t_->set_theme_type_variation("DangerButton");
    survival_list_->hide();

    training_list_ = build_list(*views, "TrainingList");
    scroll_training_ = training_list_->get_node_as<engine::ScrollContainer>("ScoresContainer");
    scores_training_ = scroll_training_->get_node_as<engine::VBoxContainer>("Scores");
    all_records_training_ = training_list_->get_node_as<engine::Label>("AllRecords");
    chart_training_ = training_list_->get_node_as<ScoreChart>("Chart");
    // Placed between build_list and the Back button because children appear in the order they are
    // added: the pickers end up below the rows and above Back.
    build_pickers(*training_list_);
    back_records_c_ = add_menu_button(*training_list_, "BackRecordsC", "back", PANEL_WIDTH);
    back_records_c_->set_theme_type_variation("DangerButton");
    training_list_->hide();

    view_timer_pbs_->pressed.connect(this, &PlayMenu::_on_view_timer_pbs_pressed);
    view_constant_pbs_->pressed.connect(this, &PlayMenu::_on_view_constant_pbs_pressed);
    back_records_t_->pressed.connect(this, &PlayMenu::_on_back_records_t_pressed);
    back_records_c_->pressed.connect(this, &PlayMenu::_on_back_records_c_pressed);
    speed_l_->pressed.connect(this, &PlayMenu::_on_speed_l_pressed);
    speed_r_->pressed.connect(this, &PlayMenu::_on_speed_r_pressed);
    spawn_l_->pressed.connect(this, &PlayMenu::_on_spawn_l_pressed);
    spawn_r_->pressed.connect(this, &PlayMenu::_on_spawn_r_pressed);
    set_config_->pressed.connect(this, &PlayMenu::_on_set_config_pressed);
}

void PlayMenu::build_summary(engine::VBoxContainer& views) {
    summary_ = views.emplace_child<engine::VBoxContainer>("Summary");
    summary_->set_separation(6.0);
    add_text(*summary_, "SurvivalBest", "play_best_survival", "HeaderLabel");
    pb_survival_ = summary_->emplace_child<PbSurvival>();
    view_timer_pbs_ = add_menu_button(*summary_, "ViewTimerPbs", "play_view_survival_records", PANEL_WIDTH);
    view_timer_pbs_->set_theme_type_variation("SmallButton");
    add_space(*summary_, "SummarySpace", 14.0);
    add_text(*summary_, "TrainingBest", "play_best_training", "HeaderLabel");
    pb_training_ = summary_->emplace_child<PbTraining>();
    view_constant_pbs_ = add_menu_button(*summary_, "ViewConstantPbs", "play_view_training_records", PANEL_WIDTH);
    view_constant_pbs_->set_theme_type_variation("SmallButton");
}

// Makes the parts that both lists share; the constructor then adds what differs. The title starts
// empty with translation off, because the opening handlers set text that is already translated.
engine::VBoxContainer* PlayMenu::build_list(engine::VBoxContainer& views, std::string name) {
    auto* list = views.emplace_child<engine::VBoxContainer>(std::move(name));
    list->set_separation(6.0);
    auto* title = add_text(*list, "AllMode", "", "HeaderLabel");
    title->set_auto_translate(false);
    list->emplace_child<ScoreChart>();
    auto* scroll = list->emplace_child<engine::ScrollContainer>("ScoresContainer");
    scroll->set_custom_minimum_size({PANEL_WIDTH, LIST_HEIGHT});
    scroll->emplace_child<engine::VBoxContainer>("Scores");
    auto* none = add_text(*list, "AllRecords", "no_records", "MutedLabel");
    none->set_autowrap(true);
    none->set_custom_minimum_size({PANEL_WIDTH, 0.0});
    none->hide();
    return list;
}

void PlayMenu::build_pickers(engine::VBoxContainer& list) {
    speed_label_ = add_picker(list, "Speed", "speed_label", speed_l_, speed_r_);
    spawn_label_ = add_picker(list, "Spawn", "spawnrate_label", spawn_l_, spawn_r_);
    set_config_ = add_menu_button(list, "SetConfig", "play_set_config", PANEL_WIDTH);
    set_config_->set_theme_type_variation("SmallButton");
}

void PlayMenu::ready() {
    refresh_pbs();
}

// The panel's centre lies at 79 % of the width: at 1280 by 720 that is (1011.2, 360). The check
// covers a layout that arrives before the panel exists.
void PlayMenu::layout(engine::Vec2 visible) {
    MenuScreen::layout(visible);
    if (records_) place_centred(*records_, {visible.x * 0.79, visible.y * 0.5});
}

// Fading runs every frame because no scroll signal is connected here. The rest reloads the bests
// once per death: the first frame with playerDying true refreshes and sets the flag, later frames
// return early, and the flag clears when dying ends. A missing global counts as not dying.
void PlayMenu::process(double) {
    fade_rows_outside(*scroll_survival_, *scores_survival_);
    fade_rows_outside(*scroll_training_, *scores_training_);
    const Global* global = services_.global.get();
    if (!global || !global->playerDying()) {
        updated_after_death = false;
        return;
    }
    if (updated_after_death) return;
    refresh_pbs();
    updated_after_death = true;
}

// Resets current_speed and current_spawnrate to the stored pair as well as filling the summary.
// Without a store, both bests show as having no runs.
void PlayMenu::refresh_pbs() {
    const SaveLoad* store = services_.save_load.get();
    const engine::ValueMap timer = store ? store->get_timer_pbs() : engine::ValueMap{};
    const engine::Value* best = timer.find("best");
    if (best && best->is_map() && !SaveLoad::is_default_data(best->as_map())) {
        const RecordFields r = record_fields(*best);
        pb_survival_->fill_data(r.score, r.accuracy, r.time, r.combo, std::string(GOLD_WAVE));
    } else {
        pb_survival_->show_no_runs();
    }

    const EnemySettings settings = services_.config ? services_.config->load_enemy_settings() : EnemySettings{};
    // 500 is passed twice: to get for a missing entry, and to as_int for one that cannot be read
    // as an integer. The spawn rate does the same with 2.
    current_speed = settings.get("speed", engine::Value(500)).as_int(500);
    current_spawnrate = settings.get("spawnrate", engine::Value(2)).as_int(2);
    const engine::ValueMap constant = store ? store->get_constant_pbs() : engine::ValueMap{};
    // Training records sit in one section per pair of speed and spawn rate, so the pair has to be
    // read first. section and training_best point into constant, which must stay alive until the
    // row is filled.
    const engine::Value* section = constant.find(SaveLoad::constant_section_name(current_speed, current_spawnrate));
    const engine::Value* training_best = section && section->is_map() ? section->as_map().find("best") : nullptr;
    if (training_best) {
        const RecordFields r = record_fields(*training_best);
        pb_training_->fill_data(current_speed, current_spawnrate, r.score, r.accuracy, r.time, r.combo,
                                std::string(GOLD_WAVE));
    } else {
        pb_training_->fill_data(current_speed, current_spawnrate);
        pb_training_->show_no_runs();
    }
    if (is_visible_in_tree()) layout(size());
}

// Either control may be null. Layout comes last, so it measures the panel with the new view in it.
void PlayMenu::switch_container_visibility(engine::Control* to_show, engine::Control* to_hide) {
    if (to_show) to_show->show();
    if (to_hide) to_hide->hide();
    if (is_visible_in_tree()) layout(size());
}

// While the menu is hidden nothing is focused, so a call from code cannot take the focus from
// another screen.
void PlayMenu::focus_if_shown(engine::Control* c) {
    if (c && is_visible_in_tree()) c->grab_focus();
}

void PlayMenu::_on_view_timer_pbs_pressed() {
    // The layout inside this call still measures the list without its rows; the one near the end
    // of the handler makes up for that.
    switch_container_visibility(survival_list_.get(), summary_.get());
    survival_list_->get_node_as<engine::Label>("AllMode")->set_text(
        engine::translate_for(*this, "play_all_survival_records_label"));
    const engine::ValueMap timer = services_.save_load ? services_.save_load->get_timer_pbs() : engine::ValueMap{};
    const std::vector<RecordFields> rows = survival_rows(timer);
    clear_children(*scores_survival_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* row = scores_survival_->emplace_child<PbSurvival>();
        row->fill_data(rows[i].score, rows[i].accuracy, rows[i].time, rows[i].combo);
        // i counts the rows kept, not the entries stored: if the best is a default record and
        // dropped, the next row takes gold.
        row->paint(rank_colour(i));
        add_space(*scores_survival_, "Spacer", ROW_SPACER);
    }
    // The same chain in the other direction: the rows run from the best down, the chart from the
    // oldest score up to the best.
    chart_survival_->set_scores(chart_scores(timer));
    if (rows.empty()) {
        all_records_survival_->set_text("no_records");
        all_records_survival_->show();
        scroll_survival_->hide();
        engine::console::print_line(std::string(scroll_survival_->name()));
    } else {
        scroll_survival_->show();
        all_records_survival_->hide();
    }
    if (is_visible_in_tree()) layout(size());
    focus_if_shown(back_records_t_.get());
}

void PlayMenu::_on_view_constant_pbs_pressed() {
    switch_container_visibility(training_list_.get(), summary_.get());
    training_list_->get_node_as<engine::Label>("AllMode")->set_text(
        engine::translate_for(*this, "play_all_training_records_label"));
    // Starts from the pair refresh_pbs last read, so the list opens on the stored settings.
    update_training_list();
    focus_if_shown(speed_r_.get());
}

void PlayMenu::update_training_list() {
    speed_label_->set_text(std::to_string(current_speed));
    spawn_label_->set_text(std::to_string(current_spawnrate));
    clear_children(*scores_training_);
    const engine::ValueMap constant =
        services_.save_load ? services_.save_load->get_constant_pbs() : engine::ValueMap{};
    const engine::Value* section = constant.find(SaveLoad::constant_section_name(current_speed, current_spawnrate));
    // An existing section yields at least one row, because training_rows puts in the best even
    // when it is missing. So the section alone decides between the list and the empty text.
    if (section && section->is_map()) {
        scroll_training_->show();
        all_records_training_->hide();
        const std::vector<RecordFields> rows = training_rows(section->as_map());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto* row = scores_training_->emplace_child<PbTraining>();
            row->fill_data(current_speed, current_spawnrate, rows[i].score, rows[i].accuracy, rows[i].time,
                           rows[i].combo);
            row->paint(rank_colour(i));
            add_space(*scores_training_, "Spacer", ROW_SPACER);
        }
        chart_training_->set_scores(chart_scores(section->as_map()));
    } else {
        scroll_training_->hide();
        all_records_training_->show();
        // Clears the scores of the pair shown before.
        chart_training_->set_scores({});
    }
    all_records_training_->set_text("no_records");
    if (is_visible_in_tree()) layout(size());
    // Done after the rows are in place and laid out, so that a new pair starts at its first row
    // and not at the previous pair's offset.
    scroll_training_->set_v_scroll(0.0);
}

// The summary has to be visible before reopen can take the focus, as that button sits inside it.
// refresh_pbs then puts the stored pair back over one picked with the arrows.
void PlayMenu::close_list(engine::VBoxContainer& list, engine::VBoxContainer& scores, engine::Button& reopen) {
    clear_children(scores);
    switch_container_visibility(summary_.get(), &list);
    refresh_pbs();
    focus_if_shown(&reopen);
}

void PlayMenu::_on_back_records_t_pressed() {
    close_list(*survival_list_, *scores_survival_, *view_timer_pbs_);
}
void PlayMenu::_on_back_records_c_pressed() {
    close_list(*training_list_, *scores_training_, *view_constant_pbs_);
}

// Each list opens from the summary, which is hidden meanwhile, so the two are not open together
// and the order of the tests does not matter.
bool PlayMenu::close_open_list() {
    if (survival_list_->visible()) {
        _on_back_records_t_pressed();
        return true;
    }
    if (training_list_->visible()) {
        _on_back_records_c_pressed();
        return true;
    }
    return false;
}

// Clamped after the step: 500 goes to 400, and 400 stays, since 300 is below the minimum. An odd
// 450 also lands on 400.
void PlayMenu::_on_speed_l_pressed() {
    current_speed = std::max(MIN_SPEED, current_speed - SPEED_STEP);
    update_training_list();
}
// The upper limit works the same way: 1950 becomes 2000, not 2050.
void PlayMenu::_on_speed_r_pressed() {
    current_speed = std::min(MAX_SPEED, current_speed + SPEED_STEP);
    update_training_list();
}
// At 1 a press changes nothing, but the list is still rebuilt.
void PlayMenu::_on_spawn_l_pressed() {
    current_spawnrate = std::max(MIN_SPAWNRATE, current_spawnrate - 1);
    update_training_list();
}
void PlayMenu::_on_spawn_r_pressed() {
    current_spawnrate = std::min(MAX_SPAWNRATE, current_spawnrate + 1);
    update_training_list();
}

// Stores the pair under the keys refresh_pbs reads, which lets it survive the closing of the list.
void PlayMenu::_on_set_config_pressed() {
    if (services_.config) {
        services_.config->save_enemy_settings("speed", engine::Value(current_speed));
        services_.config->save_enemy_settings("spawnrate", engine::Value(current_spawnrate));
    }
    // The text is set while the notice is still held here; the move into add_child leaves this
    // pointer empty. Each press adds a notice of its own.
    auto notice = std::make_unique<AppliedNotice>();
    notice->textToUse = "options_applied_pop_up";
    add_child(std::move(notice));
}

}  // namespace game
