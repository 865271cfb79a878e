// OptionsMenu: the options screen. Its entries: training settings, key remapping with its spacer,
// audio, screen shake, reduced motion, the lane keys, the frame rate, low latency and Back; which of them show
// depends on where it was opened from. The reduced-motion and low-latency boxes and the lane-keys
// and frame-rate buttons store themselves through the settings service; each button steps to the
// next choice at each press and names the one in effect.
#pragma once

#include "engine/ui/check_box.hpp"
#include "game/global/frame_rate_setting.hpp"
#include "game/global/lane_keys_setting.hpp"
#include "game/ui/screens/screen_kit.hpp"

namespace game {

class OptionsMenu : public MenuScreen {
public:
    static constexpr double CHECK_BOX_HEIGHT = 40.0;

    OptionsMenu();

    engine::Button* constant_mode_config() const { return get_node_as<engine::Button>("Column/ConstantModeConfig"); }
    engine::Button* controls_options() const { return get_node_as<engine::Button>("Column/ControlsOptions"); }
    engine::Control* controls_space() const { return get_node_as<engine::Control>("Column/ControlsSpace"); }
    engine::Button* music_options() const { return get_node_as<engine::Button>("Column/MusicOptions"); }
    engine::CheckBox* check_box() const { return get_node_as<engine::CheckBox>("Column/CheckBox"); }
    engine::CheckBox* reduced_motion_box() const { return get_node_as<engine::CheckBox>("Column/ReducedMotion"); }
    engine::CheckBox* low_latency_box() const { return get_node_as<engine::CheckBox>("Column/LowLatency"); }
    engine::Button* lane_keys() const { return get_node_as<engine::Button>("Column/LaneKeys"); }
    engine::Button* frame_rate() const { return get_node_as<engine::Button>("Column/FrameRate"); }
    engine::Button* back_options() const { return get_node_as<engine::Button>("Column/BackOptions"); }
    engine::Control* space() const { return get_node_as<engine::Control>("Column/Space"); }

    // The first entry shown.
    engine::Control* first_focus() const override;

    void ready() override;

private:
    void _on_reduced_motion_toggled(bool on);
    void _on_low_latency_toggled(bool on);
};

}  // namespace game
