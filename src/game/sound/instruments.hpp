// The instruments of the game's music: each renders one note as mono samples from its start;
// the sequencer pans and mixes them. Drums ignore the pitch.
#pragma once

#include <cstdint>
#include <vector>

#include "game/sound/synth.hpp"

namespace game::sound {

enum class Instrument : uint8_t {
    Lead,      // bright detuned saw and pulse with a filter envelope and vibrato
    SoftLead,  // round triangle with breath, for calm melodies
    EPiano,    // two-operator FM electric piano
    Pad,       // slow detuned saws through a gentle low-pass
    Bass,      // saw and sub with a plucked filter
    SoftBass,  // sine and triangle
    Pluck,     // plucked string (delay-line synthesis)
    Kick,
    SoftKick,
    Snare,
    Hat,
    OpenHat,
    Shaker,
    Crash,
};
inline constexpr int INSTRUMENT_COUNT = static_cast<int>(Instrument::Crash) + 1;

struct Note {
    std::size_t start = 0;  // frame
    double length = 0.25;   // seconds held
    double midi = 60.0;
    float velocity = 1.0f;
    Instrument instrument = Instrument::Lead;
    float pan = 0.0f;  // -1 left .. 1 right
};

// Seconds a note of this instrument rings after its note-off.
double release_of(Instrument instrument);

// Whether the instrument's sound depends on the seed (noise inside it).
bool uses_noise(Instrument instrument);

// The note's samples, tail included. Equal notes with equal seeds give equal samples.
std::vector<float> render_note(const Note& note, uint32_t seed);

}  // namespace game::sound
