/*
 * Maps sound names to audio streams and keeps the ones already made. Effects are synthesised as
 * soon as their stream is requested, while music is wrapped in a deferred stream whose render
 * callback owns the sequence. make_effect chooses between real and silent effects, and
 * SoundCatalogue builds on make_stream, storing each result under its name.
 */
#include "game/sound/catalogue.hpp"

#include <algorithm>
#include <cmath>

#include "game/sound/effects.hpp"
#include "game/sound/music.hpp"

namespace game::sound {

namespace {

// Rendered when first heard: a headless run only keeps the music's time.
std::shared_ptr<engine::AudioStream> music_stream(Sequence seq, bool loop) {
    // Taken in its own statement because the call below moves seq into the callback, and the order
    // in which arguments are evaluated is not fixed.
    const std::size_t frames = seq.frames();
    auto s = engine::AudioStream::deferred_int16(frames, 2, SAMPLE_RATE, [seq = std::move(seq)] {
        const StereoBuffer mix = seq.render(true);
        // The mix is limited below full scale, so rounding cannot overflow.
        auto to16 = [](float x) { return static_cast<int16_t>(x * 32767.0f + (x >= 0.0f ? 0.5f : -0.5f)); };
        std::vector<int16_t> pcm(mix.frames() * 2);
        for (std::size_t i = 0; i < mix.frames(); ++i) {
            // Left and right are interleaved, so frame 3 fills entries 6 and 7. The conversion
            // rounds half away from zero: 0.5 becomes 16383.5, then 16384.
            pcm[2 * i] = to16(mix.left[i]);
            pcm[2 * i + 1] = to16(mix.right[i]);
        }
        return pcm;
    });
    s->set_loop(loop);
    return s;
}

}  // namespace

bool is_music(std::string_view name) {
    return name == "Menu" || name == "Game";
}

std::shared_ptr<engine::AudioStream> make_stream(std::string_view name, bool loop_music) {
    if (name == "Shot") return engine::AudioStream::from_float(shot_effect(), 1, SAMPLE_RATE);
    if (name == "PowerUp") return engine::AudioStream::from_float(power_up_effect(), 1, SAMPLE_RATE);
    if (name == "Death") return engine::AudioStream::from_float(death_effect(), 1, SAMPLE_RATE);
    if (name == "Error") return engine::AudioStream::from_float(error_effect(), 1, SAMPLE_RATE);
    if (name == "Milestone") return engine::AudioStream::from_float(milestone_effect(), 1, SAMPLE_RATE);
    if (name == "Menu") return music_stream(menu_sequence(), loop_music);
    if (name == "Game") return music_stream(game_sequence(), loop_music);
    return nullptr;
}

std::shared_ptr<engine::AudioStream> make_silent_effect(std::string_view name) {
    double seconds = 0.0;
    if (name == "Shot")
        seconds = SHOT_SECONDS;
    else if (name == "PowerUp")
        seconds = POWER_UP_SECONDS;
    else if (name == "Death")
        seconds = DEATH_SECONDS;
    else if (name == "Error")
        seconds = ERROR_SECONDS;
    else if (name == "Milestone")
        seconds = MILESTONE_SECONDS;
    else
        return nullptr;
    // The same frame count the synthesiser allots.
    std::vector<float> silence(static_cast<std::size_t>(seconds * static_cast<double>(SAMPLE_RATE)), 0.0f);
    return engine::AudioStream::from_float(std::move(silence), 1, SAMPLE_RATE);
}

// A music name gives null when silent, but a looping music stream otherwise.
std::shared_ptr<engine::AudioStream> make_effect(std::string_view name, bool silent) {
    return silent ? make_silent_effect(name) : make_stream(name);
}

std::shared_ptr<const engine::AudioStream> SoundCatalogue::get(std::string_view name) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    if (auto it = streams_.find(name); it != streams_.end()) return it->second;
    auto made = make_stream(name);
    // Unknown names are not stored, so the map holds no null streams.
    if (!made) return nullptr;
    return streams_.emplace(std::string(name), std::move(made)).first->second;
}

void SoundCatalogue::make_all() {
    for (const char* name : SOUND_NAMES) get(name);
}

}  // namespace game::sound
