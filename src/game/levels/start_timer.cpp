#include "game/levels/start_timer.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/viewport.hpp"

namespace game {

StartTimer::StartTimer() : Label2D("StartTimer", "3") {}

void StartTimer::ready() {
    const engine::Vec2 visible = tree()->system<engine::Viewport>().visible_size();
    set_position(visible * 0.5 - size() * 0.5);
    // Game-time steps that stop with the game, like everything else of the play field.
    auto steps = engine::create_tween(*this);
    steps->tween_interval(STEP);
    steps->tween_callback([this] { set_text("2"); });
    steps->tween_interval(STEP);
    steps->tween_callback([this] { set_text("1"); become_clock(); });
}

void StartTimer::become_clock() {
    auto* clock = dynamic_cast<engine::Node2D*>(get_node("../Timer"));
    auto morph = engine::create_tween(*this);
    morph->set_parallel(true);
    if (clock) {
        morph->tween_property(engine::props::position(this), clock->position(), STEP);
        morph->tween_property(engine::props::scale(this), clock->scale(), STEP);
    } else {
        morph->tween_interval(STEP);
    }
    morph->chain().tween_callback([this] {
        if (auto* c = dynamic_cast<engine::CanvasItem*>(get_node("../Timer"))) c->show();
        if (auto* hud = dynamic_cast<engine::CanvasLayer*>(get_node("../ScoreAndCombo"))) hud->show();
    });
    morph->chain().tween_property(engine::props::opacity(this), 0.0, FADE);
    morph->chain().tween_callback([this] { queue_free(); });
}

}  // namespace game
