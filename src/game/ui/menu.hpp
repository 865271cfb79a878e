// Menu: the menu layer above the play field, the one owner of every screen. It keeps running and
// taking input while the game is paused: it shows and hides the screens, pauses and resumes runs
// (pause button, cancel key, the window losing the focus), plays the music, and tells the play
// field when the player leaves a paused run (toMenu).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/ui/color_rect.hpp"
#include "game/common/run_control.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"
#include "game/ui/key_remapping.hpp"
#include "game/ui/menu_music.hpp"
#include "game/ui/remap_hints.hpp"
#include "game/ui/resume_countdown.hpp"
#include "game/ui/screens/controls_screen.hpp"
#include "game/ui/screens/credits.hpp"
#include "game/ui/screens/main_menu.hpp"
#include "game/ui/screens/options_menu.hpp"
#include "game/ui/screens/pause_menu.hpp"
#include "game/ui/screens/play_menu.hpp"
#include "game/ui/screens/restart_menu.hpp"
#include "game/ui/screens/sub_screen.hpp"
#include "game/ui/training_settings.hpp"

namespace game {

class Menu : public engine::CanvasLayer {
public:
    static constexpr std::string_view playerScene = scene_paths::PLAYER;
    static constexpr std::string_view appliedScene = "scenes/ui/applied";

    Menu(Services& services, Global& global);

    engine::Signal<> toMenu;

    // The play field this layer starts and pauses runs of; set by the play field that creates it.
    void set_run_control(RunControl* control) { world_ = control; }

    MainMenu* main() const { return main_.get(); }
    OptionsMenu* options() const { return options_.get(); }
    PlayMenu* play() const { return play_.get(); }
    SubScreen* constant() const { return constant_.get(); }
    RestartMenu* restart() const { return restart_.get(); }
    PauseMenu* pause() const { return pause_.get(); }
    ControlsScreen* controls() const { return controls_.get(); }
    SubScreen* audio() const { return audio_.get(); }
    TrainingSettings* training() const { return training_.get(); }
    KeyRemapping* remapping() const { return remapping_.get(); }
    RemapHints* remap_hints() const { return hints_.get(); }
    CreditsPanel* credits() const { return credits_.get(); }
    CreditsContainer* credits_container() const { return credits_container_.get(); }
    engine::Button* pauseButton() const { return pause_button_.get(); }
    ResumeCountdown* resume_countdown() const { return countdown_.get(); }
    engine::ColorRect* background() const { return background_.get(); }
    engine::Node2D* player() const { return player_.get(); }
    MenuMusic* music() const { return music_.get(); }
    std::string optionsFrom;

    void ready() override;
    bool input(const engine::InputEvent& event) override;

    void enable_buttons_in_node(MenuScreen* screen);
    void _disable_all_buttons(MenuScreen* screen);

    void play_music(std::string_view name) { music_->play_music(name); }
    std::shared_ptr<engine::Tween> lower_pitch_progressively(double target = 0.0, double duration = 1.0,
                                                             bool menu_theme = true) {
        return music_->lower_pitch_progressively(target, duration, menu_theme);
    }
    void reset_music_pitch() { music_->reset_music_pitch(); }

    // --- the handlers of the screens' controls
    void _on_play_pressed();
    void _on_options_pressed();
    void _on_exit_pressed();
    void _on_timer_mode_pressed();
    void _on_constant_mode_pressed();
    void _on_back_play_pressed();
    void _on_constant_mode_config_pressed();
    void _on_controls_options_pressed();
    void _on_music_options_pressed();
    void _on_check_box_toggled(bool on);
    void _on_back_options_pressed();
    void _on_credits_pressed();
    void _on_back_credits_pressed();
    void _on_back_constant_pressed();
    void _on_back_controls_pressed();
    void _on_back_audio_pressed();
    void _on_pause_pressed();
    void _on_resume_pressed();
    void _on_resume_countdown_toggled(bool on);
    void _on_options_pause_pressed();
    void _on_back_pause_pressed();
    void _on_restart_pressed();
    void _on_back_restart_pressed();
    void _on_respawn_pressed();

    // --- runs: start, restart, continuation
    // mode "timer" or "constant": the first start of a run, or the restart path once one ended.
    void start_game(std::string_view mode);
    // The ended run continues with its score, combo and time (after a rewarded advertisement).
    void respawn();
    // A run of `mode` as its mode button starts it, from whatever screen is shown (the command
    // line's runs).
    void begin_run(std::string_view mode);
    // A child enters the layer: the avatar fades in.
    void _on_child_entered_tree(engine::Node* child);
    // The play field's closing zoom is over: the main menu ("menu"), the options screen
    // ("controls") or the results screen (anything else).
    void _on_run_zoomed_in(std::string_view where);
    // The window or the page lost the focus: a run in play pauses as the cancel key pauses it.
    void _on_focus_lost();

    // Desktop systems take the keyboard branches (transparent pause button, key remapping,
    // key hints); phones and the browser do not, except that the browser remaps keys too.
    bool desktop() const;
    bool offers_remapping() const { return desktop() || services_.system.web; }

private:
    void build_screens();
    void build_audio_screen();
    void connect_handlers();
    // The cancel key outside a run in play: the shown screen's Back, where it has one.
    void go_back();
    // The cancel key (or the pad's cancel or back button) was pressed: pause, resume or go back.
    bool _on_cancel();
    // A pad button: remapping takes it, Start cancels, B goes back outside a run in play.
    bool _on_gamepad_button(const engine::GamepadButtonEvent& pad);
    void _on_back_to_options();
    // The run goes on: the end of Resume, at once or after its countdown.
    void lift_pause();
    bool shown(const engine::Control* c) const { return c && c->visible(); }
    engine::Vec2 visible_size() const;
    void show_pending_banner(MenuScreen& screen);
    void back_into_field();
    // The fallen avatar gets up whenever the main menu shows: it greets the player standing.
    void stand_avatar();
    // The zoom-out of a restart or respawn, and the background fading away with it.
    void zoom_out_with_background();
    // Key remapping's test shot for the action just bound.
    void _on_action_bound(int index);
    // The controls screen moves away from the hint of the action `order[index]`.
    void keep_controls_clear_of(std::size_t index);

    Services& services_;
    Global& global_;
    RunControl* world_ = nullptr;
    engine::Handle<engine::ColorRect> background_;
    engine::Handle<engine::Control> margin_;
    engine::Handle<MainMenu> main_;
    engine::Handle<OptionsMenu> options_;
    engine::Handle<PlayMenu> play_;
    engine::Handle<SubScreen> constant_;
    engine::Handle<RestartMenu> restart_;
    engine::Handle<PauseMenu> pause_;
    engine::Handle<ControlsScreen> controls_;
    engine::Handle<SubScreen> audio_;
    engine::Handle<TrainingSettings> training_;
    engine::Handle<KeyRemapping> remapping_;
    engine::Handle<RemapHints> hints_;
    engine::Handle<CreditsPanel> credits_;
    engine::Handle<CreditsContainer> credits_container_;
    engine::Handle<ResumeCountdown> countdown_;
    engine::Handle<engine::Button> pause_button_;
    engine::Handle<engine::Node2D> player_;
    engine::Handle<MenuMusic> music_;
    // A mission was completed: its banner goes on the next screen shown.
    bool banner_pending_ = false;
};

}  // namespace game
