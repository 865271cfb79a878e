/*
 * Builds a failure notice over the whole visible area and ends the program with a failure code.
 * ready() lays out a backdrop and two labels in the current locale, sets the exit code and starts
 * a timer. The timeout and a fresh press caught by input() both lead to leave(), which quits the
 * tree. The path given at construction goes into the reason label and the console line.
 */
#include "game/scenes/load_error_screen.hpp"

#include <utility>
#include <variant>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/translation.hpp"

namespace game {

LoadErrorScreen::LoadErrorScreen(std::string path) : CanvasLayer("LoadErrorScreen"), path_(std::move(path)) {
    set_process_mode(engine::ProcessMode::Always);
}

// The prefix test takes in regional forms such as "es_MX"; other locales, an empty one included,
// get English.
std::string LoadErrorScreen::title_text(std::string_view locale) {
    return locale.starts_with("es") ? "No se pudo iniciar el juego" : "The game could not start";
}

std::string LoadErrorScreen::reason_text(std::string_view locale, std::string_view path) {
    if (locale.starts_with("es"))
        return "No se pudo cargar la plantilla " + std::string(path) + ".\nEl juego se cerrará.";
    return "The template " + std::string(path) + " could not be loaded.\nThe game will close.";
}

void LoadErrorScreen::ready() {
    engine::SceneTree& t = *tree();
    const engine::Vec2 visible = t.system<engine::Viewport>().visible_size();
    const std::string& locale = t.system<engine::TranslationServer>().locale();
    auto* backdrop = emplace_child<engine::ColorRect>("Backdrop", engine::Color{0.12, 0.02, 0.03, 1.0});
    backdrop->set_size(visible);
    auto* title = emplace_child<engine::Label2D>("Title", title_text(locale));
    title->set_font_size(40);
    title->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    title->set_position({visible.x / 2.0, visible.y / 2.0 - 80.0});
    auto* reason = emplace_child<engine::Label2D>("Reason", reason_text(locale, path_));
    reason->set_font_size(24);
    reason->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    reason->set_position({visible.x / 2.0, visible.y / 2.0});

    engine::print("Splash: no se pudo cargar ", path_, "; el juego no puede empezar y se cierra");
    // A session that ends before the wait (a frame count) still ends as a failure.
    t.set_exit_code(EXIT_STATUS);
    t.create_timer(HOLD_SECONDS, true, true)->timeout.connect(*this, [this] { leave(); });
}

bool LoadErrorScreen::input(const engine::InputEvent& event) {
    const auto* key = std::get_if<engine::KeyEvent>(&event);
    const auto* button = std::get_if<engine::MouseButtonEvent>(&event);
    const auto* touch = std::get_if<engine::TouchEvent>(&event);
    // Echoes are left out so that a key still held from the previous screen does not dismiss the
    // message through its repeats. Releases and other events fall through to the false below.
    if ((key && key->pressed && !key->echo) || (button && button->pressed) ||
        (touch && touch->phase == engine::TouchPhase::Down)) {
        leave();
        return true;
    }
    return false;
}

void LoadErrorScreen::leave() {
    // The timer and a press both arrive here; outside a tree there is nothing to quit.
    if (tree()) tree()->quit(EXIT_STATUS);
}

}  // namespace game
