/*
 * Builds the screens and overlays in the constructor, connects their signals to handlers, and in
 * ready() sizes and places them, loads the avatar and shows the main menu. Events then enter
 * through input(): pad buttons branch off first, a remapping in progress takes the keys next, and
 * the cancel key goes on to _on_cancel(). There world_ decides: with the run clock running and no
 * zoom under way the key pauses, resumes or backs out of a screen; otherwise go_back() closes the
 * shown one. enable_buttons_in_node() shows a screen, lays it out, gives it the focus and hangs a
 * pending mission banner on it.
 */
#include "game/ui/menu.hpp"

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/focus_manager.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/mission_completed_banner.hpp"
#include "game/ui/slider_percent.hpp"
#include "game/ui/volume_slider.hpp"

namespace game {

namespace {

// Below the run clock and its accuracy line, so a click on them never pauses.
constexpr double PAUSE_BUTTON_TOP = 112.0;
constexpr double AUDIO_SLIDER_WIDTH = 260.0;

// The box of a sprite's current frame, in its canvas layer's coordinates.
engine::Rect2 sprite_rect(const engine::AnimatedSprite2D& sprite) {
    const std::shared_ptr<const engine::Texture> t = sprite.frame_texture();
    if (!t || t->empty()) return {};
    // A centred sprite has its offset at the middle of the frame, so half the size is taken off: a
    // 100 by 200 frame with no offset starts at (-50, -100).
    const engine::Vec2 at = sprite.offset() - (sprite.centered() ? t->size() / 2.0 : engine::Vec2{});
    const engine::Transform2D to = sprite.global_transform();
    const engine::Vec2 a = to.xform(at), b = to.xform(at + t->size());
    // A mirrored sprite has its first corner to the right of the second; the minimum and the
    // absolute difference keep the corner top left and the size positive.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

}  // namespace

Menu::Menu(Services& services, Global& global) : CanvasLayer("Menu"), services_(services), global_(global) {
    add_to_group("menu");
    set_process_mode(engine::ProcessMode::Always);
    set_layer(10);
    // The screens must exist before connect_handlers(), which dereferences their handles without a
    // check.
    build_screens();
    connect_handlers();
    // Connected before ready() creates the avatar, which fades in like every later return.
    child_entered_tree.connect(this, &Menu::_on_child_entered_tree);
}

bool Menu::desktop() const {
    return services_.system.os_name != "Android" && !services_.system.web;
}

engine::Vec2 Menu::visible_size() const {
    // Outside a tree there is no viewport to ask, so a fixed size stands in.
    return tree() ? tree()->system<engine::Viewport>().visible_size() : engine::Vec2{1152.0, 648.0};
}

void Menu::build_screens() {
    margin_ = emplace_child<engine::Control>("Margin");
    main_ = margin_->emplace_child<MainMenu>(services_);
    options_ = margin_->emplace_child<OptionsMenu>();
    // The browser paces the page's frames itself.
    if (services_.system.web) {
        options_->frame_rate()->hide();
        options_->low_latency_box()->hide();
    }
    // Touch lanes carry no key labels.
    if (services_.system.os_name == "Android") options_->lane_keys()->hide();
    play_ = margin_->emplace_child<PlayMenu>(services_);
    constant_ = margin_->emplace_child<SubScreen>("ConstantMenu", "constant_title", "BackConstant");
    restart_ = margin_->emplace_child<RestartMenu>(services_);
    pause_ = margin_->emplace_child<PauseMenu>();
    controls_ = margin_->emplace_child<ControlsScreen>();
    audio_ = margin_->emplace_child<SubScreen>("AudioMenu", "audio_title", "BackAudio");
    audio_->hide();
    training_ = constant_->content()->emplace_child<TrainingSettings>(services_);
    constant_->set_first_focus(training_->speed_slider());
    build_audio_screen();
    remapping_ = controls_->content()->emplace_child<KeyRemapping>(services_);
    hints_ = emplace_child<RemapHints>();
    // The hints are created first because the remapping is handed a plain pointer to them.
    remapping_->set_hints(hints_.get());
    credits_ = emplace_child<CreditsPanel>();
    credits_->hide();
    credits_container_ = emplace_child<CreditsContainer>();
    credits_container_->hide();
    // Under the pause button, which pauses again during the count.
    countdown_ = emplace_child<ResumeCountdown>();
    pause_button_ = emplace_child<engine::Button>("Pause", "pause_button");
    pause_button_->set_theme_type_variation("SmallButton");
    pause_button_->set_custom_minimum_size({64.0, 44.0});
    pause_button_->focus_mode = engine::FocusMode::Click;
    music_ = emplace_child<MenuMusic>();
}

void Menu::build_audio_screen() {
    engine::VBoxContainer* content = audio_->content();
    for (const auto& [bus, key] :
         {std::pair{"Master", "audio_master"}, std::pair{"Music", "audio_music"}, std::pair{"SFX", "audio_sfx"}}) {
        add_text(*content, std::string(bus) + "Label", key);
        auto* row = content->emplace_child<engine::HBoxContainer>(std::string(bus) + "Row");
        row->set_separation(12.0);
        auto* slider = row->emplace_child<VolumeSlider>(services_, bus);
        // Narrower than alone, so slider and number together stay clear of the avatar.
        slider->set_custom_minimum_size({AUDIO_SLIDER_WIDTH, slider->custom_minimum_size().y});
        row->emplace_child<SliderPercent>(std::string(bus) + "Percent", *slider);
        // A missing focus or the Back button gives way to a slider. The first pass thus picks
        // Master, and Music and SFX leave it in place.
        if (!audio_->first_focus() || audio_->first_focus() == audio_->back()) audio_->set_first_focus(slider);
    }
}

void Menu::connect_handlers() {
    main_->play()->pressed.connect(this, &Menu::_on_play_pressed);
    main_->options()->pressed.connect(this, &Menu::_on_options_pressed);
    main_->exit()->pressed.connect(this, &Menu::_on_exit_pressed);
    play_->timer_mode()->pressed.connect(this, &Menu::_on_timer_mode_pressed);
    play_->constant_mode()->pressed.connect(this, &Menu::_on_constant_mode_pressed);
    play_->back_play()->pressed.connect(this, &Menu::_on_back_play_pressed);
    options_->constant_mode_config()->pressed.connect(this, &Menu::_on_constant_mode_config_pressed);
    options_->controls_options()->pressed.connect(this, &Menu::_on_controls_options_pressed);
    options_->music_options()->pressed.connect(this, &Menu::_on_music_options_pressed);
    options_->check_box()->toggled.connect(this, &Menu::_on_check_box_toggled);
    options_->back_options()->pressed.connect(this, &Menu::_on_back_options_pressed);
    credits_container_->credits()->pressed.connect(this, &Menu::_on_credits_pressed);
    credits_->back()->pressed.connect(this, &Menu::_on_back_credits_pressed);
    constant_->back()->pressed.connect(this, &Menu::_on_back_constant_pressed);
    controls_->back()->pressed.connect(this, &Menu::_on_back_controls_pressed);
    remapping_->bound.connect(this, &Menu::_on_action_bound);
    audio_->back()->pressed.connect(this, &Menu::_on_back_audio_pressed);
    pause_button_->pressed.connect(this, &Menu::_on_pause_pressed);
    pause_->resume()->pressed.connect(this, &Menu::_on_resume_pressed);
    pause_->countdown_box()->toggled.connect(this, &Menu::_on_resume_countdown_toggled);
    countdown_->finished.connect(this, &Menu::lift_pause);
    pause_->options()->pressed.connect(this, &Menu::_on_options_pause_pressed);
    pause_->back()->pressed.connect(this, &Menu::_on_back_pause_pressed);
    restart_->restart()->pressed.connect(this, &Menu::_on_restart_pressed);
    restart_->back()->pressed.connect(this, &Menu::_on_back_restart_pressed);
    restart_->respawn()->pressed.connect(this, &Menu::_on_respawn_pressed);
}

void Menu::ready() {
    const engine::Vec2 visible = visible_size();
    // Desktop players pause with the cancel key; the button stays, unseen.
    if (desktop()) pause_button_->set_opacity(0.0);
    play_music("Menu");

    // If the scene does not load, or its root is no Node2D, player_ stays empty and the menu works
    // without an avatar; the later uses test for that.
    if (engine::TemplatePtr t = services_.resources.load(playerScene)) {
        std::unique_ptr<engine::Node> avatar = t->instantiate();
        if (auto* placed = dynamic_cast<engine::Node2D*>(avatar.get())) {
            // Set before add_child() takes the node over, so a handler run by its entering already
            // finds player_ filled.
            player_ = placed;
            add_child(std::move(avatar));
        }
    }

    auto* bg = emplace_child<engine::ColorRect>("Background", engine::Color{0.0, 0.0, 0.0, 1.0});
    bg->set_position({0.0, 0.0});
    bg->set_size(visible);
    // Index 0 puts the background behind its siblings, and the avatar then goes to index 1; the
    // reverse order would leave the avatar underneath.
    move_child(bg, 0);
    background_ = bg;
    // Between the background and the screens, so a screen's buttons are never hidden by it.
    if (player_) move_child(player_.get(), 1);

    if (player_) {
        player_->set_position(visible / 2.0);
        engine::print("Menu: avatar en (", player_->position().x, ", ", player_->position().y, ")");
    }
    const engine::Vec2 button = pause_button_->combined_minimum_size();
    pause_button_->set_size(button);
    // Centred by its final width, hence after set_size(): a button 64 wide in a view 1152 wide
    // starts at 576 - 32 = 544.
    pause_button_->set_position({visible.x / 2.0 - button.x / 2.0, PAUSE_BUTTON_TOP});
    pause_button_->hide();

    margin_->set_size(visible);
    // The main menu is left out because it is shown below, and the audio screen because
    // build_screens() has already hidden it.
    for (MenuScreen* s : {static_cast<MenuScreen*>(options_.get()), static_cast<MenuScreen*>(play_.get()),
                          static_cast<MenuScreen*>(restart_.get()), static_cast<MenuScreen*>(constant_.get()),
                          static_cast<MenuScreen*>(pause_.get()), static_cast<MenuScreen*>(controls_.get())})
        _disable_all_buttons(s);
    pause_->get_node_as<engine::Control>("Column/Hint")->set_visible(desktop() || services_.system.web);
    restart_->get_node_as<engine::Control>("Column/Hint")->set_visible(desktop() || services_.system.web);
    credits_->layout(visible);
    credits_container_->layout(visible);
    const double remap_zoom = 1.0 - global_.OS_camera_zoom.x;
    controls_->set_zoom(remap_zoom);
    hints_->layout(visible, remap_zoom);
    // Comes after hints_->layout(), so that the last hint's label has its place before the
    // controls screen has to avoid it.
    controls_->keep_clear_of(hints_->label(RemapHints::COUNT - 1));
    enable_buttons_in_node(main_.get());

    // The stored setting is put in the box without the toggled signal, so loading it does not run
    // the handler for a player's click. A missing entry counts as on.
    if (services_.config)
        options_->check_box()->set_pressed_no_signal(
            services_.config->load_video_settings().get("screenShake").as_bool(true));
    if (services_.missions) services_.missions->mission_completed.connect(*this, [this] { banner_pending_ = true; });
    tree()->focus_lost.connect(this, &Menu::_on_focus_lost);
    if (services_.ads) services_.ads->respawn.connect(this, &Menu::respawn);
}

void Menu::enable_buttons_in_node(MenuScreen* screen) {
    if (!screen) return;
    screen->show();
    screen->layout(visible_size());
    // The focus follows show() and layout(), and the banner comes last because it measures the
    // avatar against the screen's position.
    if (engine::Control* first = screen->first_focus()) first->grab_focus();
    show_pending_banner(*screen);
}

void Menu::_disable_all_buttons(MenuScreen* screen) {
    if (screen) screen->hide();
}

// The flag is a single bool, cleared before the banner is built: two missions completed between
// screens give one banner, with the text of last_completed at that moment.
void Menu::show_pending_banner(MenuScreen& screen) {
    if (!banner_pending_) return;
    banner_pending_ = false;
    std::vector<engine::Rect2> keep_clear;
    // The avatar counts as an obstacle while it is a direct child of this layer; with another
    // parent, or none loaded, the banner gets an empty list.
    if (const engine::Node2D* avatar = player_.get(); avatar && avatar->parent() == this)
        if (const auto* body = avatar->get_node_as<engine::AnimatedSprite2D>("FullBody")) {
            engine::Rect2 drawn = sprite_rect(*body);
            // Turned into the screen's own coordinates, since the banner becomes its child: a box
            // at x = 500 on a screen at x = 100 is at 400 there.
            drawn.position = drawn.position - screen.global_position();
            keep_clear.push_back(drawn);
        }
    screen.add_child(std::make_unique<MissionCompletedBanner>(
        "MissionCompleted", services_.missions ? services_.missions->last_completed : std::string(),
        std::move(keep_clear)));
}

bool Menu::input(const engine::InputEvent& event) {
    if (const auto* pad = std::get_if<engine::GamepadButtonEvent>(&event)) return _on_gamepad_button(*pad);
    const auto* key = std::get_if<engine::KeyEvent>(&event);
    // While remapping every key belongs to the remapping, the cancel key excepted.
    if (key && remapping_->isEditingDirections) {
        // Cancel is tested before take(), so it leaves the screen instead of being bound. A true
        // result from take() leaves it as well. Key releases are swallowed too, so no half of a
        // key press gets past the remapping.
        if (key->pressed && tree()->input().is_action_just_pressed("ui_cancel"))
            _on_back_controls_pressed();
        else if (remapping_->take(*key))
            _on_back_controls_pressed();
        return true;
    }
    // Releases and other keys return false and stay unhandled here.
    if (!key || !key->pressed || !tree()->input().is_action_just_pressed("ui_cancel")) return false;
    return _on_cancel();
}

bool Menu::_on_cancel() {
    // During a run the branches go from the innermost state outward: the audio screen closes
    // before the options, and a running countdown is paused again before a plain pause is resumed.
    // Testing the pause first would resume the run from beneath an open screen.
    if (world_ && world_->run_clock_running() && !world_->is_zooming()) {
        if (!world_->is_paused())
            _on_pause_pressed();
        else if (shown(audio_.get()))
            _on_back_audio_pressed();
        else if (shown(options_.get()))
            _on_back_options_pressed();
        else if (countdown_->counting())
            _on_pause_pressed();
        else
            _on_resume_pressed();
        return true;
    }
    // Reached without a run in play and also during a zoom. The key counts as handled even when
    // go_back() finds nothing to close, as on the main menu.
    go_back();
    return true;
}

void Menu::go_back() {
    if (shown(credits_.get()))
        _on_back_credits_pressed();
    else if (shown(play_.get())) {
        // An open list takes the first press and closes; the next press leaves the screen.
        if (!play_->close_open_list()) _on_back_play_pressed();
    }
    else if (shown(constant_.get()))
        _on_back_constant_pressed();
    else if (shown(controls_.get()))
        _on_back_controls_pressed();
    else if (shown(audio_.get()))
        _on_back_audio_pressed();
    else if (shown(options_.get()))
        _on_back_options_pressed();
    else if (shown(restart_.get()))
        _on_back_restart_pressed();
}

void Menu::_on_focus_lost() {
    if (!world_ || !world_->run_clock_running() || world_->is_zooming()) return;
    // A count running out unseen would let the enemies walk on alone.
    if (!world_->is_paused() || countdown_->counting()) _on_pause_pressed();
}

}  // namespace game
