// OptionsMenu: the options screen. Its entries: training settings, key remapping with its spacer,
// audio, screen shake, reduced motion and Back; which of them show depends on where it was opened
// from. The reduced-motion box stores itself through the settings service.
#pragma once

#include "engine/ui/check_box.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class OptionsMenu : public MenuScreen {
public:
    OptionsMenu();

    engine::Button* constant_mode_config() const { return get_node_as<engine::Button>("Column/ConstantModeConfig"); }
    engine::Button* controls_options() const { return get_node_as<engine::Button>("Column/ControlsOptions"); }
    engine::Control* controls_space() const { return get_node_as<engine::Control>("Column/ControlsSpace"); }
    engine::Button* music_options() const { return get_node_as<engine::Button>("Column/MusicOptions"); }
    engine::CheckBox* check_box() const { return get_node_as<engine::CheckBox>("Column/CheckBox"); }
    engine::CheckBox* reduced_motion_box() const { return get_node_as<engine::CheckBox>("Column/ReducedMotion"); }
    engine::Button* back_options() const { return get_node_as<engine::Button>("Column/BackOptions"); }
    engine::Control* space() const { return get_node_as<engine::Control>("Column/Space"); }

    // The first entry shown.
    engine::Control* first_focus() const override;

    void ready() override;

private:
    void _on_reduced_motion_toggled(bool on);
};

}  // namespace game
