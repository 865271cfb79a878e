/*
 * Two audio players hang under a Music node, and play_music is where either track starts: it stops
 * the players there, then plays the named one. Each player's finished signal leads back into
 * play_music, which is how a track repeats. lower_pitch_progressively bends the game track through
 * a tween, whose last step can hand over to the menu track.
 */
#include "game/ui/menu_music.hpp"

#include "engine/anim/tween_runner.hpp"
#include "engine/core/property.hpp"
#include "game/sound/catalogue.hpp"

namespace game {

namespace {

// Rendered once per process: every game made (tests make many) shares the same two mixes. They
// do not loop by themselves, so their end is heard and each starts again from its beginning.
std::shared_ptr<const engine::AudioStream> music(std::string_view name) {
    static const std::shared_ptr<const engine::AudioStream> menu = sound::make_stream("Menu", false);
    static const std::shared_ptr<const engine::AudioStream> game = sound::make_stream("Game", false);
    // Any name but "Menu" gets the game mix.
    return name == "Menu" ? menu : game;
}

engine::Property<double> pitch(engine::AudioPlayer* p) {
    return engine::make_property<double>(
        p, [](engine::AudioPlayer& x) { return x.pitch_scale(); },
        [](engine::AudioPlayer& x, const double& v) { x.set_pitch_scale(v); });
}

}  // namespace

MenuMusic::MenuMusic() : Node("Audio") {
    // The pause screen plays its track while the tree is paused, so this node must keep
    // processing.
    set_process_mode(engine::ProcessMode::Always);
    auto* tracks = emplace_child<engine::Node>("Music");
    for (const char* name : {"Menu", "Game"}) {
        auto* player = tracks->emplace_child<engine::AudioPlayer>(name);
        player->set_stream(music(name));
        player->set_bus("Music");
    }
    if (auto* menu = track("Menu")) menu->finished.connect(this, &MenuMusic::_on_menu_finished);
    if (auto* game = track("Game")) game->finished.connect(this, &MenuMusic::_on_game_finished);
}

engine::AudioPlayer* MenuMusic::track(std::string_view name) const {
    const engine::Node* tracks = find_child("Music");
    return tracks ? dynamic_cast<engine::AudioPlayer*>(tracks->find_child(name)) : nullptr;
}

void MenuMusic::play_music(std::string_view name) {
    // The named track is stopped too, so asking for the one already playing starts it over; an
    // unknown name leaves silence.
    if (engine::Node* tracks = find_child("Music"))
        for (const auto& child : tracks->children())
            if (auto* player = dynamic_cast<engine::AudioPlayer*>(child.get())) player->stop();
    if (engine::AudioPlayer* player = track(name)) {
        // An earlier fall may have left the pitch low, and the track must not start with it.
        player->set_pitch_scale(1.0);
        player->play();
    }
}

std::shared_ptr<engine::Tween> MenuMusic::lower_pitch_progressively(double target, double duration, bool menu_theme) {
    engine::AudioPlayer* game = track("Game");
    if (!game || !game->is_playing()) return nullptr;
    // The default target 0.0 ends the fall at 0.1, and the callback, which tests the target as
    // passed, stops the track. A target of 0.5 ends at 0.5 and the track plays on, unless
    // menu_theme switches it.
    const double final_pitch = target <= MIN_PITCH ? MIN_PITCH : target;
    auto tween = engine::create_tween(*this);
    tween->tween_property(pitch(game), final_pitch, duration)
        .set_trans(engine::Trans::Quad)
        .set_ease(engine::Ease::InOut);
    engine::Handle<MenuMusic> self(this);
    tween->tween_callback([self, target, menu_theme] {
        if (!self) return;
        if (engine::AudioPlayer* g = self->track("Game"); g && target <= MIN_PITCH) g->stop();
        if (menu_theme) self->play_music("Menu");
    });
    return tween;
}

void MenuMusic::reset_music_pitch() {
    if (engine::AudioPlayer* game = track("Game")) game->set_pitch_scale(1.0);
}

}  // namespace game
