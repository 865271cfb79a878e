// The menu layer's screen flow: what each control of each screen shows next.
#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/focus_manager.hpp"
#include "game/common/lanes.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/resume_countdown_setting.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/menu.hpp"

namespace game {

namespace {

constexpr double DESKTOP_ENTRY_HEIGHT = 70.0;
constexpr double PAUSE_ENTRY_HEIGHT = 100.0;
constexpr double REMAP_BACKGROUND_FADE_SECONDS = 0.2;

void set_min_height(engine::Control* c, double h) {
    if (c) c->set_custom_minimum_size({c->custom_minimum_size().x, h});
}

}  // namespace

void Menu::_on_play_pressed() {
    play_->refresh_pbs();
    _disable_all_buttons(main_.get());
    enable_buttons_in_node(play_.get());
    play_->switch_container_visibility(play_->summary(), play_->survival_list());
    play_->switch_container_visibility(nullptr, play_->training_list());
}

void Menu::_on_options_pressed() {
    optionsFrom = "main";
    _disable_all_buttons(main_.get());
    options_->constant_mode_config()->set_visible(optionsFrom == "main");
    if (offers_remapping()) {
        options_->controls_options()->show();
        options_->controls_space()->show();
        for (engine::Control* c : {static_cast<engine::Control*>(options_->back_options()),
                                   static_cast<engine::Control*>(options_->music_options()),
                                   static_cast<engine::Control*>(options_->constant_mode_config()),
                                   static_cast<engine::Control*>(options_->controls_options())})
            set_min_height(c, DESKTOP_ENTRY_HEIGHT);
    }
    options_->space()->show();
    credits_container_->show();
    enable_buttons_in_node(options_.get());
}

void Menu::_on_options_pause_pressed() {
    optionsFrom = "pause";
    _disable_all_buttons(pause_.get());
    for (engine::Control* c : {static_cast<engine::Control*>(options_->back_options()),
                               static_cast<engine::Control*>(options_->music_options()),
                               static_cast<engine::Control*>(options_->check_box())})
        set_min_height(c, PAUSE_ENTRY_HEIGHT);
    options_->constant_mode_config()->set_visible(optionsFrom == "main");
    options_->controls_options()->hide();
    options_->controls_space()->hide();
    options_->space()->hide();
    enable_buttons_in_node(options_.get());
}

void Menu::_on_back_options_pressed() {
    _disable_all_buttons(options_.get());
    credits_container_->hide();
    enable_buttons_in_node(optionsFrom == "pause" ? static_cast<MenuScreen*>(pause_.get())
                                                  : static_cast<MenuScreen*>(main_.get()));
}

void Menu::_on_exit_pressed() {
    tree()->quit();
}

void Menu::_on_back_play_pressed() {
    _disable_all_buttons(play_.get());
    enable_buttons_in_node(main_.get());
}

void Menu::_on_back_restart_pressed() {
    play_->refresh_pbs();
    _disable_all_buttons(restart_.get());
    enable_buttons_in_node(main_.get());
    stand_avatar();
}

void Menu::stand_avatar() {
    auto* body = player_ ? player_->get_node_as<engine::AnimatedSprite2D>("FullBody") : nullptr;
    if (body && body->animation() == "DEATH") body->play("DEFAULT");
}

void Menu::_on_credits_pressed() {
    if (player_) player_->hide();
    credits_->show();
    credits_->layout(visible_size());
    credits_container_->credits()->hide();
    if (engine::Control* first = credits_->first_focus()) first->grab_focus();
}

void Menu::_on_back_credits_pressed() {
    if (player_) player_->show();
    credits_->hide();
    credits_container_->credits()->show();
    credits_container_->credits()->grab_focus();
}

// The settings screens: each opens from the options screen and leads back to it.
void Menu::_on_constant_mode_config_pressed() {
    _disable_all_buttons(options_.get());
    credits_container_->hide();
    training_->load_values();
    enable_buttons_in_node(constant_.get());
}

// Remapping takes place over the arena: the last run's enemies go, the avatar steps into the
// field and fires a test shot for every key bound.
void Menu::_on_controls_options_pressed() {
    if (world_) world_->free_enemies();
    // The avatar shoots only while nobody is dying.
    global_.run_phase().revive();
    keep_controls_clear_of(0);
    enable_buttons_in_node(controls_.get());
    // No control keeps the focus, or the key that is being bound would also press it.
    if (auto* focus = tree()->system<engine::FocusManager>().focused()) focus->release_focus();
    remapping_->start();
    // start() fills in the list's keys, which gives its rows their height.
    controls_->layout(visible_size());
    if (world_) world_->revive_avatar();
    _disable_all_buttons(options_.get());
    credits_container_->hide();
    if (!world_ || !player_) return;
    world_->take_into_field(*player_);
    auto both = engine::create_tween(*this);
    both->set_parallel(true);
    world_->tween_zoom_out_of(*player_, *both);
    both->tween_property(engine::props::opacity(background_.get()), 0.0, REMAP_BACKGROUND_FADE_SECONDS)
        .set_trans(engine::Trans::Quint)
        .set_ease(engine::Ease::Out);
}

void Menu::_on_action_bound(int index) {
    if (!world_ || !player_ || index < 0 || index >= static_cast<int>(KeyRemapping::order.size())) return;
    const auto i = static_cast<std::size_t>(index);
    world_->test_shot(*player_, KeyRemapping::directions[i], KeyRemapping::order[i] == POWERUP_ACTION);
    if (i + 1 < KeyRemapping::order.size()) {
        keep_controls_clear_of(i + 1);
        controls_->layout(visible_size());
    }
}

// Left lanes' hints stand on the left: the screen goes right; the others' on the right or in the
// middle, with the avatar: the screen goes left.
void Menu::keep_controls_clear_of(std::size_t index) {
    const auto lane = index < KeyRemapping::order.size() ? lane_index(KeyRemapping::order[index]) : std::nullopt;
    controls_->keep_to(!(lane && LANES[*lane].side == Side::Left));
}

void Menu::_on_music_options_pressed() {
    _disable_all_buttons(options_.get());
    credits_container_->hide();
    enable_buttons_in_node(audio_.get());
}

void Menu::_on_back_constant_pressed() {
    _disable_all_buttons(constant_.get());
    _on_back_to_options();
    // Leaving by Back stores what the fields show, as Apply does, and says so.
    training_->store();
    auto notice = std::make_unique<AppliedNotice>();
    notice->textToUse = "options_applied_pop_up";
    add_child(std::move(notice));
}

// The options screen comes back at the end of the closing zoom, not here.
void Menu::_on_back_controls_pressed() {
    _disable_all_buttons(controls_.get());
    remapping_->stop();
    if (!world_) {
        _on_back_to_options();
        return;
    }
    if (player_) world_->take_player(*player_);
    world_->settle_avatar();
    world_->camera_zoom_in("controls");
    world_->clear_current_pattern();
}

void Menu::_on_back_audio_pressed() {
    _disable_all_buttons(audio_.get());
    _on_back_to_options();
}

void Menu::_on_back_to_options() {
    if (optionsFrom == "main") credits_container_->show();
    enable_buttons_in_node(options_.get());
}

void Menu::_on_check_box_toggled(bool on) {
    if (services_.config) services_.config->save_video_settings("screenShake", engine::Value(on));
}

void Menu::_on_pause_pressed() {
    // The banner is asked for in every case, also while the avatar lies dead.
    if (services_.ads) services_.ads->show_banner_ad();
    if (world_ && world_->avatar_animation() == "DEATH") return;
    // Paused again while Resume counts down: the run never went on, so the menu track plays on.
    const bool counting = countdown_->counting();
    countdown_->stop();
    optionsFrom = "";
    pause_->countdown_box()->set_pressed_no_signal(resume_counts_down(services_));
    enable_buttons_in_node(pause_.get());
    if (!counting) play_music("Menu");
    pause_button_->hide();
    if (world_) world_->set_paused(true);
    tree()->set_paused(true);
}

void Menu::_on_resume_pressed() {
    _disable_all_buttons(pause_.get());
    // An options screen opened from the pause screen goes with it.
    _disable_all_buttons(options_.get());
    _disable_all_buttons(audio_.get());
    if (auto* focus = tree()->system<engine::FocusManager>().focused()) focus->release_focus();
    if (!resume_counts_down(services_)) {
        lift_pause();
        return;
    }
    // The field stays frozen under the count; the pause button already pauses again.
    pause_button_->show();
    countdown_->start(visible_size());
}

void Menu::lift_pause() {
    play_music("Game");
    pause_button_->show();
    if (world_) world_->set_paused(false);
    tree()->set_paused(false);
}

void Menu::_on_resume_countdown_toggled(bool on) {
    if (services_.config) services_.config->save_resume_countdown(on);
}

}  // namespace game
