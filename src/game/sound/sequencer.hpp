// Sequencer: notes on a grid of sixteenth steps at a tempo, written as short text lines, and
// rendered to a stereo mix. A looping sequence wraps every tail (notes, echoes) into its own
// beginning, so its last frame flows into its first.
//
// Melody lines: "A4:2 C5 . E5:4" (note and length in steps; the default length when omitted;
// "." a rest). Drum lines: one character per step, 'x' full, 'o' soft, '.' none.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/sound/instruments.hpp"
#include "game/sound/synth.hpp"

namespace game::sound {

// MIDI number of a name such as "C4", "F#3" or "Bb5" (C4 = 60); -1 when it is not a note.
int note_number(std::string_view name);

// Chord tones of a name such as "Am", "Fmaj7", "G7", "Csus4", "Em7", "Dadd9": MIDI numbers,
// each the lowest of its pitch class at or above `low`, sorted (close voicing above `low`).
std::vector<int> chord_notes(std::string_view name, int low);
// The root's MIDI number at or above `low`.
int chord_root(std::string_view name, int low);

struct ChannelMix {
    float gain = 1.0f;
    float echo = 0.0f;   // echo send
    bool duck = false;   // pumps with the kick
};

class Sequence {
public:
    Sequence(double bpm, int bars);

    int bars() const { return bars_; }
    double bpm() const { return bpm_; }
    std::size_t beat_frames() const { return beat_frames_; }
    std::size_t bar_frames() const { return 4 * beat_frames_; }
    std::size_t frames() const { return static_cast<std::size_t>(bars_) * bar_frames(); }
    double step_seconds() const { return 60.0 / bpm_ / 4.0; }
    std::size_t frame_of(double step) const;

    void add(Note note) { notes_.push_back(note); }
    // Returns the step after the line's end.
    double melody(Instrument instrument, double at_step, std::string_view line, float velocity, float pan = 0.0f,
                  int transpose = 0, double legato = 0.92, double default_steps = 2.0);
    // `pattern` may span several bars; it is written from `at_step`.
    void drums(Instrument instrument, double at_step, std::string_view pattern, float velocity, float pan = 0.0f);
    // Every step in `steps` of one chord, held `hold_steps`, voices spread across the stereo field.
    void chord(Instrument instrument, double at_step, std::string_view name, int low, double hold_steps,
               float velocity, float spread = 0.5f);

    const std::vector<Note>& notes() const { return notes_; }

    std::array<ChannelMix, INSTRUMENT_COUNT> mix{};
    double echo_steps = 3.0;  // dotted eighth
    float echo_feedback = 0.35f;
    float duck_depth = 0.5f;

    // The whole mix, normalised and soft-limited. `wrap` for music that loops.
    StereoBuffer render(bool wrap) const;

private:
    double bpm_;
    int bars_;
    std::size_t beat_frames_;
    std::vector<Note> notes_;
};

}  // namespace game::sound
