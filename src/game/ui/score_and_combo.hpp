// ScoreAndCombo: the in-run HUD layer with the score and the combo, drawn in screen space above
// the arena. The score counts up (or down) to the sum of the changes it hears of; both numbers
// bump when they change and turn gold while the run beats the stored best of its mode. Every
// MILESTONE of combo the combo bumps higher, its plate lights gold and a chime plays; with reduced
// motion nothing bumps and the gold light alone marks it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/tween.hpp"
#include "engine/audio/audio_player.hpp"
#include "engine/core/anchor.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/ui/panel.hpp"
#include "game/ui/hud_label.hpp"
#include "game/ui/record_gold.hpp"

namespace game {

struct Services;

class ScoreAndCombo : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 1;  // over the lights, under the lane widgets and menus
    static constexpr int FONT_SIZE = 48;
    static constexpr double MARGIN = 24.0;
    static constexpr double LABEL_WIDTH = 320.0;
    static constexpr double SCORE_TILT = 5.0;
    static constexpr double COMBO_TILT = -5.0;
    static constexpr int64_t MILESTONE = 25;
    static constexpr double MILESTONE_SCALE = 1.6;
    static constexpr double MILESTONE_TILT = -12.0;
    static constexpr double MILESTONE_GLOW_SECONDS = 0.9;
    // The layout before the layer knows its viewport.
    static constexpr double DEFAULT_WIDTH = 1152.0;

    ScoreAndCombo(Services& services, std::string name = "ScoreAndCombo");

    // Connects to the scoring service's events and shows "0" and "x0".
    void ready() override;

    // A kill (positive) or a penalty (negative) of `points`.
    void add_score_to_label(int64_t points);
    // The scoring service's combo changed.
    void add_combo_to_label();
    // The scoring service's reset (run start, restart, the end of a tutorial): the display back
    // to "0" and "x0"; a running count-up stops there.
    void reset_score_and_combo();

    // The count-up's length for a difference of `points`: 1 ms a point, from 0.1 s to 0.5 s.
    static double count_up_seconds(int64_t points);

    HudLabel* score() const { return score_.get(); }
    HudLabel* combo() const { return combo_.get(); }
    // The gold rim lit by a milestone, and its chime.
    engine::Panel* combo_glow() const { return combo_glow_.get(); }
    engine::AudioPlayer* milestone_sound() const { return milestone_sound_.get(); }
    int64_t target_score() const { return target_score_; }
    int64_t current_display_score() const { return current_display_score_; }
    bool already_record_combo() const { return already_record_combo_; }

private:
    void show_score(int64_t value);
    HudLabel* add_number(std::string name, engine::HorizontalAlignment align, engine::Handle<engine::Panel>& plate_out);
    void layout(double width);
    void fit_plates();
    void mark_milestone();

    Services& services_;
    engine::Handle<HudLabel> score_;
    engine::Handle<HudLabel> combo_;
    engine::Handle<engine::Panel> score_plate_;
    engine::Handle<engine::Panel> combo_plate_;
    engine::Handle<engine::Panel> combo_glow_;
    engine::Handle<engine::AudioPlayer> milestone_sound_;
    std::shared_ptr<engine::Tween> glow_tween_;
    int64_t shown_combo_ = 0;
    int64_t target_score_ = 0;
    int64_t current_display_score_ = 0;
    bool already_record_combo_ = false;
    std::shared_ptr<engine::Tween> count_up_;
    GoldContextCache gold_context_;
};

}  // namespace game
