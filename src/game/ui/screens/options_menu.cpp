/*
 * Builds the options column and ties settings in it to ConfigFileManager, which is looked up
 * afresh at each use and may be absent. For each setting it serves, ready() shows the stored value
 * first and then connects the handler that stores a change. The two choice buttons share
 * serve_choices(), which takes the list of choices and the load and save methods as arguments.
 */
#include "game/ui/screens/options_menu.hpp"

#include <span>

#include "game/global/config_file_manager.hpp"

namespace game {

namespace {

// A button of a setting of named choices: it names the stored choice and steps to the next one at
// each press, stored at once.
template <typename Choice>
void serve_choices(engine::Button& button, std::span<const NamedChoice<Choice>> choices,
                   Choice (ConfigFileManager::*load)() const, void (ConfigFileManager::*save)(Choice)) {
    // Without a settings service the caption given in the constructor stays.
    if (const ConfigFileManager* config = ConfigFileManager::of(button))
        button.set_text(named_choice(choices, (config->*load)()).caption_key);
    // The connection ends with the button.
    engine::Button* self = &button;
    // The lambda holds only a view of the choices, so the array behind it must outlive the button.
    button.pressed.connect(button, [self, choices, load, save] {
        ConfigFileManager* config = ConfigFileManager::of(*self);
        if (!config) return;
        // Steps from the stored value, not from the caption, so a setting changed elsewhere is
        // followed.
        const Choice next = choice_after(choices, (config->*load)());
        (config->*save)(next);
        self->set_text(named_choice(choices, next).caption_key);
    });
}

}  // namespace

OptionsMenu::OptionsMenu() : MenuScreen("OptionsMenu") {
    add_title(*column_, "Title", "options_title");
    add_space(*column_, "TitleSpace", 8.0);
    add_menu_button(*column_, "ConstantModeConfig", "options_training");
    // Both start hidden, and first_focus() passes over the button until it is shown.
    add_space(*column_, "ControlsSpace", 0.0)->hide();
    add_menu_button(*column_, "ControlsOptions", "options_controls")->hide();
    add_menu_button(*column_, "MusicOptions", "options_audio");
    // Tighter than the other screens: the column holds ten entries on the desktop.
    column_->set_separation(8.0);
    auto* shake = column_->emplace_child<engine::CheckBox>("CheckBox", "options_screen_shake");
    shake->set_custom_minimum_size({340.0, CHECK_BOX_HEIGHT});
    auto* calm = column_->emplace_child<engine::CheckBox>("ReducedMotion", "options_reduced_motion");
    calm->set_custom_minimum_size({340.0, CHECK_BOX_HEIGHT});
    // A caption to start with; ready() replaces it with the stored choice.
    add_menu_button(*column_, "LaneKeys", std::string(named_choice(LANE_KEYS, LaneKeysChoice::Learning).caption_key));
    add_menu_button(*column_, "FrameRate", std::string(named_choice(FRAME_RATE, FrameRateChoice::Display).caption_key));
    column_->emplace_child<engine::CheckBox>("LowLatency", "options_low_latency")
        ->set_custom_minimum_size({340.0, CHECK_BOX_HEIGHT});
    add_space(*column_, "Space", 8.0);
    add_menu_button(*column_, "BackOptions", "back")->set_theme_type_variation("DangerButton");
}

engine::Control* OptionsMenu::first_focus() const {
    // Tried in column order: with the training and controls buttons hidden, the focus goes to
    // audio.
    for (engine::Control* c :
         {static_cast<engine::Control*>(constant_mode_config()), static_cast<engine::Control*>(controls_options()),
          static_cast<engine::Control*>(music_options())})
        if (c && c->visible()) return c;
    // The fallback when none of the three is visible.
    return back_options();
}

void OptionsMenu::ready() {
    MenuScreen::ready();
    // Set without a signal, so showing the stored value is not taken for a change made by the
    // player.
    if (const ConfigFileManager* config = ConfigFileManager::of(*this))
        reduced_motion_box()->set_pressed_no_signal(config->load_reduced_motion());
    reduced_motion_box()->toggled.connect(this, &OptionsMenu::_on_reduced_motion_toggled);
    // The getters' results are dereferenced unchecked, so both buttons must exist under the names
    // the constructor gave them.
    serve_choices(*lane_keys(), LANE_KEYS, &ConfigFileManager::load_lane_keys, &ConfigFileManager::save_lane_keys);
    serve_choices(*frame_rate(), FRAME_RATE, &ConfigFileManager::load_frame_rate, &ConfigFileManager::save_frame_rate);
    if (const ConfigFileManager* config = ConfigFileManager::of(*this))
        low_latency_box()->set_pressed_no_signal(config->load_low_latency());
    low_latency_box()->toggled.connect(this, &OptionsMenu::_on_low_latency_toggled);
}

void OptionsMenu::_on_low_latency_toggled(bool on) {
    if (ConfigFileManager* config = ConfigFileManager::of(*this)) config->save_low_latency(on);
}

void OptionsMenu::_on_reduced_motion_toggled(bool on) {
    if (ConfigFileManager* config = ConfigFileManager::of(*this)) config->save_reduced_motion(on);
}

}  // namespace game
