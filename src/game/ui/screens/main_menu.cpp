/*
 * Builds the title column and the mission panel, and keeps the panel in step with the mission
 * service. ready() subscribes update_mission() to mission changes and then loads the progress; a
 * change rewrites the text and the pattern count and decides whether the button for the mission's
 * settings shows. Pressing that button copies the mission's speed and spawn rate into the stored
 * enemy settings. The mission, save and config services may be absent, so each is checked before
 * use.
 */
#include "game/ui/screens/main_menu.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/translation.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/applied_notice.hpp"

namespace game {

namespace {

constexpr double MISSION_WIDTH = 330.0;
// Missions unlock extra patterns; the two base patterns are always there.
constexpr int BASE_PATTERNS = 2;

}  // namespace

MainMenu::MainMenu(Services& services) : MenuScreen("MainMenu"), services_(services) {
    column_centre_ = 0.2;
    auto* title = add_title(*column_, "Title", "LANEKEEPER");
    // The title is a literal name, not a translation key.
    title->set_auto_translate(false);
    title->set_font_size_override(56);
    auto* tagline = add_text(*column_, "Tagline", "main_tagline", "MutedLabel");
    tagline->set_autowrap(true);
    tagline->set_custom_minimum_size({340.0, 0.0});
    add_space(*column_, "TitleSpace", 18.0);
    play_ = add_menu_button(*column_, "Play", "main_play");
    options_ = add_menu_button(*column_, "Options", "main_options");
    exit_ = add_menu_button(*column_, "Exit", "main_exit");
    first_focus_ = play_.get();

    mission_container_ = emplace_child<engine::PanelContainer>("MissionContainer");
    auto* col = mission_container_->emplace_child<engine::VBoxContainer>("Column");
    col->set_separation(10.0);
    add_text(*col, "MissionTitle", "main_mission_title", "HeaderLabel");
    mission_ = add_text(*col, "Mission", "");
    mission_->set_autowrap(true);
    mission_->set_custom_minimum_size({MISSION_WIDTH, 0.0});
    unlocked_ = add_text(*col, "UnlockedPatterns", "", "MutedLabel");
    // update_mission() writes text here that is already translated.
    unlocked_->set_auto_translate(false);
    use_config_space_ = add_space(*col, "Space2", 6.0);
    use_config_ = add_menu_button(*col, "UseConfig", "main_use_config", MISSION_WIDTH);
    use_config_->set_theme_type_variation("SmallButton");
    use_config_->pressed.connect(this, &MainMenu::_on_use_config_pressed);
}

void MainMenu::ready() {
    if (services_.missions) {
        // Connected before the load, so a mission change announced while the progress loads is not
        // missed.
        services_.missions->change_mission.connect(this, &MainMenu::update_mission);
        services_.missions->load_progress();
    }
    // make_mission_container_visible() shows the panel again.
    if (services_.save_load && services_.save_load->needs_tutorial("timer")) mission_container_->hide();
}

void MainMenu::layout(engine::Vec2 visible) {
    MenuScreen::layout(visible);
    if (mission_container_) place_centred(*mission_container_, {visible.x * 0.8, visible.y * 0.5});
}

void MainMenu::update_mission(std::string key) {
    mission_->set_text(std::move(key));
    const MissionManager* missions = services_.missions.get();
    if (!missions) return;
    // Both counts include the base patterns: 3 of 10 missions completed reads 5/12 after the
    // caption.
    unlocked_->set_text(translate_for(*this, "unlocked_patterns") +
                        std::to_string(missions->get_completed_missions_count() + BASE_PATTERNS) + "/" +
                        std::to_string(missions->get_total_missions_count() + BASE_PATTERNS));
    const MissionEntry* current = missions->get_current_mission();
    if (!current) return;
    // A missing value falls back to -1, so the button shows only if the mission has both; 0 counts
    // as a value.
    const bool has_settings = current->get("speed", -1.0) >= 0.0 && current->get("spawnrate", -1.0) >= 0.0;
    use_config_->set_visible(has_settings);
    use_config_space_->set_visible(has_settings);
    // The new text and the button's visibility can change the panel's size, so it is centred
    // again.
    if (is_visible_in_tree()) layout(size());
}

void MainMenu::make_mission_container_visible() {
    mission_container_->show();
}

void MainMenu::_on_use_config_pressed() {
    const MissionEntry* current = services_.missions ? services_.missions->get_current_mission() : nullptr;
    if (!current || !services_.config) return;
    // The cast drops the fraction, so 2.9 is stored as 2.
    services_.config->save_enemy_settings("speed", engine::Value(static_cast<int64_t>(current->get("speed"))));
    services_.config->save_enemy_settings("spawnrate", engine::Value(static_cast<int64_t>(current->get("spawnrate"))));
    auto notice = std::make_unique<AppliedNotice>();
    notice->textToUse = "options_applied_pop_up";
    add_child(std::move(notice));
}

}  // namespace game
