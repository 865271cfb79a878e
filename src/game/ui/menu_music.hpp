// MenuMusic: the menu layer's two music tracks, "Menu" and "Game", under Audio/Music. One plays
// at a time from its beginning; a track that reaches its end starts again; at the end of a run the
// game track's pitch falls before the menu track takes over.
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/audio/audio_player.hpp"
#include "engine/core/node.hpp"

namespace game {

class MenuMusic : public engine::Node {
public:
    static constexpr double MIN_PITCH = 0.1;

    MenuMusic();

    engine::AudioPlayer* track(std::string_view name) const;
    void play_music(std::string_view name);
    // The game track's pitch falls to `target` (never below 0.1) with ease-in-out quad; then the
    // track stops when the target was at most 0.1, and the menu track starts when `menu_theme`.
    // Null when the game track is not playing.
    std::shared_ptr<engine::Tween> lower_pitch_progressively(double target = 0.0, double duration = 1.0,
                                                             bool menu_theme = true);
    void reset_music_pitch();

    void _on_menu_finished() { play_music("Menu"); }
    void _on_game_finished() { play_music("Game"); }
};

}  // namespace game
