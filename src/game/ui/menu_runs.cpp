// The menu layer's side of a run: the mode buttons, the start, the restart and the continuation of
// a run, leaving a paused run, and the screens shown when the closing zoom is over.
#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/focus_manager.hpp"
#include "game/common/survival_pace.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/menu.hpp"

namespace game {

namespace {

constexpr double BACKGROUND_FADE_SECONDS = 0.2;
constexpr double AVATAR_FADE_IN_SECONDS = 0.2;

}  // namespace

void Menu::_on_timer_mode_pressed() {
    global_.spawnSpeed = SURVIVAL_BASE_INTERVAL;
    start_game("timer");
}

void Menu::_on_constant_mode_pressed() {
    if (services_.save_load && services_.save_load->needs_tutorial("timer")) {
        auto notice = std::make_unique<AppliedNotice>();
        notice->textToUse = "play_pop_up";
        play_->add_child(std::move(notice));
        return;
    }
    start_game("constant");
}

void Menu::begin_run(std::string_view mode) {
    _disable_all_buttons(main_.get());
    if (mode == "timer")
        _on_timer_mode_pressed();
    else
        start_game(mode);
}

void Menu::start_game(std::string_view mode) {
    if (!world_) return;
    // The focused button of the screen that goes would still take Enter.
    if (auto* focus = tree()->system<engine::FocusManager>().focused()) focus->release_focus();
    // The HUD hears the reset.
    if (services_.score) services_.score->reset_all();
    play_music("Game");
    if (const auto chosen = mode_of(mode)) global_.mode = *chosen;
    global_.run_phase().enter_field();
    world_->reset_timer();
    world_->set_all_patterns();
    world_->choose_arena();
    if (global_.playerDying()) {
        _on_restart_pressed();
        _disable_all_buttons(play_.get());
        return;
    }
    world_->reset_counts();
    global_.enemySpeed = SURVIVAL_BASE_SPEED;
    _disable_all_buttons(play_.get());
    if (!player_) return;
    world_->take_player(*player_);
    world_->charge_avatar(true);
    engine::create_tween(*this)->tween_property(engine::props::opacity(background_.get()), 0.0,
                                                BACKGROUND_FADE_SECONDS);
    world_->take_avatar_into_field();
    world_->create_input();
    world_->create_power_up_input();
}

void Menu::_on_restart_pressed() {
    if (!world_) return;
    if (auto* focus = tree()->system<engine::FocusManager>().focused()) focus->release_focus();
    global_.run_phase().enter_field();
    reset_music_pitch();
    global_.enemySpeed = SURVIVAL_BASE_SPEED;
    global_.spawnSpeed = SURVIVAL_BASE_INTERVAL;
    world_->clear_current_pattern();
    world_->reset_counts();
    if (services_.score) services_.score->reset_all();
    _disable_all_buttons(restart_.get());
    play_music("Game");
    back_into_field();
    world_->reset_timer();
    world_->set_all_patterns();
    world_->create_input();
    world_->charge_avatar(false);
    world_->create_power_up_input();
    zoom_out_with_background();
}

void Menu::respawn() {
    if (!world_) return;
    global_.run_phase().enter_field();
    reset_music_pitch();
    world_->clear_current_pattern();
    play_music("Game");
    back_into_field();
    world_->create_input();
    world_->charge_avatar(false);
    world_->create_power_up_input();
    zoom_out_with_background();
}

// What a restart and a respawn share, in their order: every running animation stops (the charge,
// the zooms, the fades), the avatar gets up and walks back into the field, and the turned-back
// enemies go.
void Menu::back_into_field() {
    engine::kill_all_tweens(*tree());
    world_->revive_avatar();
    world_->take_avatar_into_field();
    global_.run_phase().revive();
    world_->free_enemies();
}

// The entry of the avatar has started a zoom to the same target from the same zoom: the two
// coincide.
void Menu::zoom_out_with_background() {
    auto both = engine::create_tween(*this);
    both->set_parallel(true);
    world_->tween_zoom_out(*both);
    both->tween_property(engine::props::opacity(background_.get()), 0.0, BACKGROUND_FADE_SECONDS)
        .set_trans(engine::Trans::Quint)
        .set_ease(engine::Ease::Out);
}

// The SDK itself is asked, not the manager: with no rewarded advertisement ready nothing is
// requested and the player stays on the results screen. Its closing raises `respawn`.
void Menu::_on_respawn_pressed() {
    if (services_.ads) services_.ads->sdk().show(AdKind::Rewarded);
}

void Menu::_on_back_pause_pressed() {
    play_->refresh_pbs();
    _disable_all_buttons(pause_.get());
    pause_button_->show();
    if (world_) world_->set_paused(false);
    tree()->set_paused(false);
    if (world_) world_->clear_current_pattern();
    toMenu.emit();
}

void Menu::_on_child_entered_tree(engine::Node* child) {
    auto* who = dynamic_cast<engine::Node2D*>(child);
    if (!who || !who->is_in_group("player")) return;
    who->set_opacity(0.0);
    engine::create_tween(*this)->tween_property(engine::props::opacity(who), 1.0, AVATAR_FADE_IN_SECONDS);
}

void Menu::_on_run_zoomed_in(std::string_view where) {
    // The avatar came back on top of everything; it stands behind the screens again.
    if (player_ && player_->parent() == this) move_child(player_.get(), 1);
    pause_button_->hide();
    if (where == "menu") {
        enable_buttons_in_node(main_.get());
        stand_avatar();
        return;
    }
    if (where == "controls") {
        enable_buttons_in_node(options_.get());
        credits_container_->show();
        return;
    }
    const bool tutorial = services_.save_load && services_.save_load->needs_tutorial("timer");
    restart_->mission_status()->set_visible(!tutorial);
    enable_buttons_in_node(restart_.get());
}

}  // namespace game
