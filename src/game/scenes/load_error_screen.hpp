// LoadErrorScreen: what the player sees when a template the game cannot start without could not
// be built, in place of a splash screen stuck at its percentage. It names the template, says so
// on the console, and closes the program with a failure status after a few seconds or at the
// first key or click.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene2d/canvas_layer.hpp"

namespace game {

class LoadErrorScreen : public engine::CanvasLayer {
public:
    static constexpr int EXIT_STATUS = 1;
    static constexpr double HOLD_SECONDS = 10.0;

    explicit LoadErrorScreen(std::string path);

    const std::string& path() const { return path_; }
    // The two lines shown, in the player's language ("es..." locales in Spanish).
    static std::string title_text(std::string_view locale);
    static std::string reason_text(std::string_view locale, std::string_view path);

    void ready() override;
    bool input(const engine::InputEvent& event) override;

private:
    void leave();

    std::string path_;
};

}  // namespace game
