/*
 * Counts down on a label and then turns that label into the run clock. ready queues the digit
 * changes one STEP apart, while process recentres the label on every frame. At the last digit
 * become_clock sets moving_, which hands position and scale over to a tween; the label frees
 * itself about 3.2 seconds after it started.
 */
#include "game/levels/start_timer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/levels/screen_fit.hpp"

namespace game {

StartTimer::StartTimer() : Label2D("StartTimer", "3") {
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_outline_color({0.05, 0.04, 0.12, 0.9});
}

void StartTimer::keep_centred() {
    const std::optional<ScreenFit> fit = screen_fit_of(*this);
    if (!fit) return;
    const int font = world_font_size(SCREEN_FONT_SIZE, fit->zoom);
    set_font_size(font);
    // Makes up for the font size being a whole number: font times scale times zoom is always 144.
    // At zoom 3, a font of 48 needs scale 1.0 and a font of 50 needs 0.96.
    const double scale = SCREEN_FONT_SIZE / (font * fit->zoom);
    set_scale({scale, scale});
    set_outline_size(static_cast<int>(std::lround(5.0 * font / SCREEN_FONT_SIZE)));
    const engine::Vec2 centre = tree()->system<engine::Viewport>().visible_size() * 0.5;
    // x = 0 is the digit's centre; its box is lifted by half its height on screen.
    set_position(fit->to_screen.affine_inverse().xform(centre - engine::Vec2{0.0, SCREEN_FONT_SIZE * 0.6}));
}

void StartTimer::process(double /*delta*/) {
    // Once the morph runs, recentring would overwrite the position and scale it animates.
    if (!moving_) keep_centred();
}

void StartTimer::ready() {
    keep_centred();
    // Game-time steps that stop with the game, like everything else of the play field.
    auto steps = engine::create_tween(*this);
    steps->tween_interval(STEP);
    steps->tween_callback([this] { set_text("2"); });
    steps->tween_interval(STEP);
    steps->tween_callback([this] {
        set_text("1");
        become_clock();
    });
}

void StartTimer::become_clock() {
    const engine::Label2D* clock = clock_.get();
    moving_ = true;
    auto morph = engine::create_tween(*this);
    morph->set_parallel(true);
    if (clock) {
        // Ends at the clock's size on screen, whatever the two font sizes.
        const double ratio = static_cast<double>(clock->font_size()) / std::max(1, font_size());
        morph->tween_property(engine::props::position(this), clock->position(), STEP);
        morph->tween_property(engine::props::scale(this), clock->scale() * ratio, STEP);
    } else {
        // Keeps "1" up for its full second when there is no clock to move onto.
        morph->tween_interval(STEP);
    }
    morph->chain().tween_callback([this] {
        // Both handles are asked again because a second has passed since the morph began and
        // either node may be gone.
        if (engine::Label2D* c = clock_.get()) c->show();
        if (engine::CanvasLayer* hud = hud_.get()) hud->show();
    });
    morph->chain().tween_property(engine::props::opacity(this), 0.0, FADE);
    morph->chain().tween_callback([this] { queue_free(); });
}

}  // namespace game
