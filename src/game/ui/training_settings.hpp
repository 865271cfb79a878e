// TrainingSettings: the content of the training settings screen, the enemy speed and spawn rate
// of training runs as sliders and as typed numbers kept in step. A typed number may lie outside
// the slider's grid (350, 730): the field keeps it and it is what gets stored.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/slider.hpp"
#include "game/common/services.hpp"

namespace game {

class TrainingSettings : public engine::VBoxContainer {
public:
    static constexpr std::int64_t SPEED_MIN = 350;
    static constexpr std::int64_t SPEED_MAX = 2000;
    static constexpr std::int64_t SPAWNRATE_MIN = 1;
    static constexpr std::int64_t SPAWNRATE_MAX = 10;

    explicit TrainingSettings(Services& services);

    engine::LineEdit* speed() const { return speed_.get(); }
    engine::LineEdit* spawnrate() const { return spawnrate_.get(); }
    engine::HSlider* speed_slider() const { return speed_slider_.get(); }
    engine::HSlider* spawn_slider() const { return spawn_slider_.get(); }
    engine::Button* apply() const { return apply_.get(); }

    bool is_speed_editing = false;
    bool is_spawnrate_editing = false;

    // The stored pair, clamped, into both fields and both sliders.
    void load_values();
    // Both texts clamped, shown again and stored: speed first, then spawn rate.
    void store();

    void _on_speed_slider_drag_started() { dragging_ = true; }
    void _on_speed_slider_drag_ended(bool changed);
    void _on_spawn_slider_drag_started() { dragging_ = true; }
    void _on_spawn_slider_drag_ended(bool changed);
    void _on_speed_text_changed(const std::string& text);
    void _on_spawnrate_text_changed(const std::string& text);
    void _on_speed_focus_entered() { is_speed_editing = true; }
    void _on_speed_focus_exited();
    void _on_spawnrate_focus_entered() { is_spawnrate_editing = true; }
    void _on_spawnrate_focus_exited();
    void _on_apply_pressed() { store(); }

    void process(double delta) override;

    // The whole number a typed text reads as: its digits, 0 when it has none.
    static std::int64_t read_number(std::string_view text);

private:
    void show(engine::LineEdit& field, engine::HSlider& slider, std::int64_t value);
    std::int64_t settle(engine::LineEdit& field, engine::HSlider& slider, std::int64_t lo, std::int64_t hi);
    void sync_fields();

    Services& services_;
    engine::Handle<engine::LineEdit> speed_;
    engine::Handle<engine::LineEdit> spawnrate_;
    engine::Handle<engine::HSlider> speed_slider_;
    engine::Handle<engine::HSlider> spawn_slider_;
    engine::Handle<engine::Button> apply_;
    // Between a slider's drag start and end the fields follow the sliders each frame.
    bool dragging_ = false;
};

}  // namespace game
