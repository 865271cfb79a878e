/*
 * Shows the score and the combo and keeps their plates fitted to the text. ready connects the
 * handlers to the scoring service: a score change moves target_score_ and starts a tween that
 * carries current_display_score_ towards it through show_score, while the combo is read from the
 * service and shown at once. Both numbers take their gold from the cached context. Each change of
 * text is followed by fit_plates, which also moves the milestone glow, and a reset stops both
 * tweens before it puts the display back.
 */
#include "game/ui/score_and_combo.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/anim/tween_runner.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/theme.hpp"
#include "game/common/services.hpp"
#include "game/global/score_manager.hpp"
#include "game/sound/catalogue.hpp"
#include "game/ui/record_gold.hpp"

namespace game {

namespace {

constexpr double PLATE_PADDING = 16.0;

std::shared_ptr<const engine::Theme> panel_theme(engine::Color background, engine::Color border, int border_width) {
    auto t = std::make_shared<engine::Theme>();
    engine::StyleBox box;
    box.background = background;
    box.border = border;
    box.border_width = border_width;
    box.corner_radius = 6;
    t->set_style("Panel", "panel", box);
    return t;
}

// A dark plate with a faint rim behind each number keeps it readable over the torches, the
// banners and the pop-ups.
std::shared_ptr<const engine::Theme> plate_theme() {
    // Built once and shared by both plates; it is const, so neither can restyle the other through
    // it.
    static const std::shared_ptr<const engine::Theme> theme =
        panel_theme({0.04, 0.03, 0.10, 0.6}, {0.55, 0.5, 0.75, 0.35}, 2);
    return theme;
}

// A gold rim around the combo's plate for a milestone: it lights and fades where it stands.
std::shared_ptr<const engine::Theme> glow_theme() {
    static const std::shared_ptr<const engine::Theme> theme =
        panel_theme({0.04, 0.03, 0.10, 1.0}, {1.0, 0.84, 0.36, 1.0}, 4);
    return theme;
}

constexpr double GLOW_MARGIN = 4.0;

// `prefix` and `value`, written into `out`.
using NumberText = std::array<char, 32>;
// The result points into `out`, which must outlive it, and has no terminating zero. An int64_t
// takes up to 20 characters with its sign, leaving 12 of the 32 for the prefix, whose copy is not
// bounds-checked.
std::string_view number_text(std::string_view prefix, int64_t value, NumberText& out) {
    char* at = out.data();
    at = std::copy(prefix.begin(), prefix.end(), at);
    at = std::to_chars(at, out.data() + out.size(), value).ptr;
    return {out.data(), static_cast<std::size_t>(at - out.data())};
}

}  // namespace

ScoreAndCombo::ScoreAndCombo(Services& services, std::string name) : CanvasLayer(std::move(name)), services_(services) {
    set_layer(LAYER);
    score_ = add_number("Score", engine::HorizontalAlignment::Left, score_plate_);
    combo_ = add_number("Combo", engine::HorizontalAlignment::Right, combo_plate_);
    auto* glow = emplace_child<engine::Panel>("ComboGlow");
    // Behind the combo's plate: its rim shows around the plate, which darkens over it.
    std::size_t plate_at = 0;
    while (child(plate_at) && child(plate_at) != combo_plate_.get()) ++plate_at;
    // The children so far are the score's plate and label, the combo's plate and label, then the
    // glow; the plate is found at index 2 and the glow takes that place.
    move_child(glow, plate_at);
    glow->set_theme(glow_theme());
    glow->set_opacity(0.0);
    combo_glow_ = glow;
    auto* chime = emplace_child<engine::AudioPlayer>("Milestone");
    const bool silent = services.tree.system<engine::AudioServer>().output() == engine::AudioOutput::Headless;
    chime->set_stream(sound::make_effect("Milestone", silent));
    chime->set_bus("SFX");
    milestone_sound_ = chime;
    // Gives the labels and plates a position straight away; ready repeats it with the real width,
    // which needs the tree.
    layout(DEFAULT_WIDTH);
}

HudLabel* ScoreAndCombo::add_number(std::string name, engine::HorizontalAlignment align,
                                    engine::Handle<engine::Panel>& plate_out) {
    auto* plate = emplace_child<engine::Panel>(name + "Plate");
    // Added before its label so that it lies behind the text. The name is also copied here before
    // it is moved into the label below.
    plate_out = plate;
    plate->set_theme(plate_theme());
    auto* label = emplace_child<HudLabel>(std::move(name));
    label->set_font_size_override(FONT_SIZE);
    label->set_horizontal_alignment(align);
    label->set_size({LABEL_WIDTH, FONT_SIZE * 1.25});
    return label;
}

void ScoreAndCombo::layout(double width) {
    // The score in the top-left corner, the combo in the top-right one.
    const double top = MARGIN * 0.5;
    if (score_) score_->place({MARGIN, top});
    // At a width of 1152 the label starts at 808 and ends at 1128, one MARGIN from the edge.
    if (combo_) combo_->place({width - MARGIN - LABEL_WIDTH, top});
    fit_plates();
}

void ScoreAndCombo::fit_plates() {
    // Each plate hugs its number's text, on the side the number is aligned to.
    const std::pair<HudLabel*, engine::Panel*> numbers[] = {{score_.get(), score_plate_.get()},
                                                            {combo_.get(), combo_plate_.get()}};
    for (const auto& [label, plate] : numbers) {
        if (!label || !plate) continue;
        const double text = std::min(label->combined_minimum_size().x, LABEL_WIDTH);
        const bool right = label->horizontal_alignment() == engine::HorizontalAlignment::Right;
        // The label keeps its full width whatever it says, so right-aligned text starts further
        // in: a label at 808 with text 100 wide gives 808 + 320 - 100 = 1028, and a plate from
        // 1012 to 1144.
        const double left = right ? label->position().x + LABEL_WIDTH - text : label->position().x;
        plate->set_position({left - PLATE_PADDING, label->position().y - PLATE_PADDING * 0.25});
        // The quarter padding in the height only makes up for the raised top, so the plate ends
        // level with the label: with the label from 12 to 72, the plate runs from 8 to 72.
        plate->set_size({text + 2.0 * PLATE_PADDING, label->size().y + PLATE_PADDING * 0.25});
    }
    // Done after the loop, because the glow copies the position and size the combo's plate has
    // just been given.
    if (engine::Panel* glow = combo_glow_.get(); glow && combo_plate_) {
        glow->set_position(combo_plate_->position() - engine::Vec2{GLOW_MARGIN, GLOW_MARGIN});
        glow->set_size(combo_plate_->size() + engine::Vec2{2.0 * GLOW_MARGIN, 2.0 * GLOW_MARGIN});
    }
}

void ScoreAndCombo::ready() {
    layout(tree()->system<engine::Viewport>().visible_size().x);
    if (ScoreManager* manager = services_.score.get()) {
        manager->update_score.connect(this, &ScoreAndCombo::add_score_to_label);
        manager->update_combo.connect(this, &ScoreAndCombo::add_combo_to_label);
        manager->reset_data.connect(this, &ScoreAndCombo::reset_score_and_combo);
    }
    if (score_) score_->show("0", false);
    if (combo_) combo_->show("x0", false);
    fit_plates();
}

double ScoreAndCombo::count_up_seconds(int64_t points) {
    const double difference = std::abs(static_cast<double>(points));
    // 50 points take the least 0.1 s, 300 take 0.3 s and 2000 the full 0.5 s. The sign is dropped,
    // so a penalty counts down at the same pace.
    return std::clamp(difference * 0.001, 0.1, 0.5);
}

void ScoreAndCombo::show_score(int64_t value) {
    // Stored even when the label is gone, as the next count-up starts from this value.
    current_display_score_ = value;
    if (!score_) return;
    // Gold follows the number on screen, not the target: with a best of 1000, a count from 900 to
    // 1200 turns gold at 1001.
    const bool gold = score_is_gold(gold_context_.get(services_), value);
    // The count-up shows a number at every frame: written in place, without allocating.
    NumberText text;
    score_->show(number_text("", value, text), gold);
    fit_plates();
}

void ScoreAndCombo::add_score_to_label(int64_t points) {
    target_score_ += points;
    if (score_) score_->bump({0.0, 0.0}, SCORE_TILT);
    // Two count-ups would write over each other. The new one starts from the number shown: at 40
    // on the way to 100, another 50 points give a count from 40 to 150 lasting 0.11 s.
    if (count_up_) count_up_->kill();
    if (!is_inside_tree()) {
        show_score(target_score_);
        return;
    }
    count_up_ = engine::create_tween(*this);
    count_up_->set_trans(engine::Trans::Linear);
    const engine::Handle<ScoreAndCombo> self(this);
    count_up_->tween_method<double>(
        [self](const double& v) {
            if (self) self->show_score(static_cast<int64_t>(std::llround(v)));
        },
        static_cast<double>(current_display_score_), static_cast<double>(target_score_),
        count_up_seconds(target_score_ - current_display_score_));
}

void ScoreAndCombo::add_combo_to_label() {
    const int64_t value = services_.score ? services_.score->combo() : 0;
    if (!combo_) return;
    const GoldContext& context = gold_context_.get(services_);
    // Once the best combo is beaten the combo stays gold, through misses, until the next reset.
    if (!already_record_combo_ && context.best && combo_is_gold(context, value)) already_record_combo_ = true;
    // The second test covers training without a best, where the combo can be gold without setting
    // the lasting flag, as there is no record to have beaten.
    const bool gold = already_record_combo_ || combo_is_gold(context, value);
    NumberText text;
    combo_->show(number_text("x", value, text), gold);
    // Only a rise counts, so a combo falling to 0, also a multiple of 25, marks nothing, nor does
    // hearing of the same 25 twice. A jump from 24 to 26 passes the milestone by.
    const bool milestone = value > shown_combo_ && value % MILESTONE == 0;
    shown_combo_ = value;
    // The top right corner, the side the combo is aligned to, so a larger scale grows the text
    // inwards and not past the screen's edge.
    const engine::Vec2 pivot{combo_->size().x, 0.0};
    if (milestone)
        combo_->bump(pivot, MILESTONE_TILT, MILESTONE_SCALE);
    else
        combo_->bump(pivot, COMBO_TILT);
    fit_plates();
    // Comes after fit_plates, so the rim lights up already sized for the new text.
    if (milestone) mark_milestone();
}

void ScoreAndCombo::mark_milestone() {
    if (milestone_sound_) milestone_sound_->play();
    engine::Panel* glow = combo_glow_.get();
    if (!glow) return;
    // An earlier fade left running would go on dimming the rim that is lit again here.
    if (glow_tween_) glow_tween_->kill();
    glow->set_opacity(1.0);
    // Outside the tree no tween is made, and the rim stays lit until a reset or a later milestone.
    if (!is_inside_tree()) return;
    // Held, then faded in place: nothing moves, so it reads the same with reduced motion.
    glow_tween_ = engine::create_tween(*this);
    // Half of the 0.9 s is the hold and half the fade, 0.45 s each.
    glow_tween_->tween_interval(MILESTONE_GLOW_SECONDS / 2.0);
    glow_tween_->tween_property(engine::props::opacity(glow), 0.0, MILESTONE_GLOW_SECONDS / 2.0);
}

void ScoreAndCombo::reset_score_and_combo() {
    // A count still running would go on writing the old run's numbers over the "0".
    if (count_up_) count_up_->kill();
    count_up_.reset();
    already_record_combo_ = false;
    shown_combo_ = 0;
    // Killed before the opacity is cleared, so the fade cannot write to it afterwards.
    if (glow_tween_) glow_tween_->kill();
    if (combo_glow_) combo_glow_->set_opacity(0.0);
    // Cleared together with the target: the next count-up runs from this value to that one, so an
    // old value in either would show up in the new run.
    current_display_score_ = 0;
    target_score_ = 0;
    if (score_) score_->show("0", false);
    if (combo_) combo_->show("x0", false);
    fit_plates();
}

}  // namespace game
