// The game's sounds by name, synthesised on request: the effects "Shot", "PowerUp", "Death",
// "Error", "Milestone" (mono) and the music "Menu" and "Game" (stereo, 16-bit, looping over their whole
// length unless asked otherwise). SoundCatalogue keeps what it made, so each sound is made once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.hpp"

namespace game::sound {

inline constexpr const char* SOUND_NAMES[] = {"Shot", "PowerUp", "Death", "Error", "Milestone", "Menu", "Game"};

bool is_music(std::string_view name);

// A new stream; null for a name not in SOUND_NAMES. Music loops unless `loop_music` is false.
std::shared_ptr<engine::AudioStream> make_stream(std::string_view name, bool loop_music = true);
// An effect's silent stand-in, as long as the effect, for runs that never play a sound (headless):
// players keep their timing, nothing is synthesised. Null for names that are not effects.
std::shared_ptr<engine::AudioStream> make_silent_effect(std::string_view name);
// The effect itself, or its silent stand-in for a run that never plays a sound.
std::shared_ptr<engine::AudioStream> make_effect(std::string_view name, bool silent);

class SoundCatalogue {
public:
    // The same stream for every request of a name; null for unknown names.
    std::shared_ptr<const engine::AudioStream> get(std::string_view name);
    // Makes every sound now (a loading screen), so no frame waits for one later.
    void make_all();

private:
    std::map<std::string, std::shared_ptr<const engine::AudioStream>, std::less<>> streams_;
};

}  // namespace game::sound
