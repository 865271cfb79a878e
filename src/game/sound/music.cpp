/*
 * Writes out the two pieces of music as note lists. Each builder sets up a Sequence with its mix
 * and echo, then walks the bars, looks up that bar's chord and adds chords, bass, drums and melody
 * at step positions counted from the start of the piece. The chord and melody tables are indexed
 * by bar, so their sizes and the bar counts must change together.
 */
#include "game/sound/music.hpp"

#include <array>
#include <string_view>

namespace game::sound {

namespace {

// Positions are in steps from the start of the piece, so bar 3 begins at step 48.
constexpr double BAR = 16.0;  // steps

// --- "Menu": IV-iii-ii-I with a lift to vi, a gentle electric piano, a round lead.
constexpr std::array<std::string_view, 16> MENU_CHORDS = {
    "Fmaj7", "Em7", "Dm7", "Cmaj7",  // A
    "Fmaj7", "Em7", "Dm7", "Cmaj7",  // A'
    "Am7", "Fmaj7", "C", "Gsus4",    // B
    "Fmaj7", "Em7", "Dm7", "Cmaj7",  // A''
};

// One string per bar, each entry a note and its length in steps. The lengths in a bar add up to
// 16, dots included: the first line is 3+1+4+2+2+4.
constexpr std::array<std::string_view, 16> MENU_MELODY = {
    "A4:3 C5:1 E5:4 D5:2 C5:2 A4:4",
    "G4:3 B4:1 D5:4 C5:2 B4:2 G4:4",
    "F4:3 A4:1 C5:4 B4:2 A4:2 F4:2 E4:2",
    "D4:2 E4:2 G4:12",
    "A4:3 C5:1 E5:4 D5:2 C5:2 A4:4",
    "G4:3 B4:1 D5:4 C5:2 B4:2 G4:4",
    "F4:3 A4:1 C5:4 B4:2 A4:2 F4:2 E4:2",
    "E5:4 D5:4 C5:8",
    "E5:2 E5:2 D5:2 E5:2 G5:4 E5:4",
    "F5:2 E5:2 C5:4 A4:8",
    "G4:2 C5:2 E5:2 G5:2 F5:2 E5:2 D5:2 C5:2",
    "D5:12 .:4",
    "A4:3 C5:1 E5:4 D5:2 C5:2 A4:4",
    "G4:3 B4:1 D5:4 C5:2 B4:2 G4:4",
    "F4:3 A4:1 C5:4 B4:2 A4:2 F4:2 E4:2",
    "E4:2 G4:2 C5:12",
};

// --- "Game": i-VI-III-VII drive, a lift through F-G-Am, and a turnaround on E that pulls back to
// the top of the loop.
constexpr std::array<std::string_view, 32> GAME_CHORDS = {
    "Am", "F", "C", "G",  "Am", "F", "C", "G",  "Am", "F", "C", "G",  // intro, A
    "F",  "G", "Am", "Am", "F", "G", "E", "E",                        // B
    "Am", "F", "C", "G",  "Am", "F", "C", "G",                        // A'
    "F",  "G", "E", "E7",                                             // turnaround
};

// A four-bar phrase played twice in each A section.
constexpr std::array<std::string_view, 4> GAME_A = {
    "A4:2 A4:1 C5:1 E5:2 A5:2 G5:3 E5:1 D5:2 E5:2",
    "F5:3 E5:1 C5:2 A4:2 C5:4 D5:2 E5:2",
    "G5:2 .:1 G5:1 E5:2 C5:2 E5:3 D5:1 C5:2 B4:2",
    "D5:6 B4:2 G4:4 B4:2 D5:2",
};
// Replaces the phrase's fourth bar the second time round, in bars 11 and 27.
constexpr std::string_view GAME_A_END = "B4:6 D5:2 G5:8";

constexpr std::array<std::string_view, 8> GAME_B = {
    "C5:4 F5:4 E5:2 D5:2 C5:4",
    "B4:4 D5:4 G5:2 F5:2 D5:4",
    "E5:6 A5:2 E5:4 C5:4",
    "A4:12 .:4",
    "C5:4 F5:4 A5:2 G5:2 F5:4",
    "D5:4 G5:4 B5:2 A5:2 G5:4",
    "G#5:8 B5:4 G#5:4",
    "E5:12 .:4",
};

}  // namespace

Sequence menu_sequence() {
    // The loop below indexes the 16-entry chord and melody tables by bar without a check, so the
    // bar count must not exceed 16.
    Sequence s(80.0, 16);
    // The mix table is indexed by the enum's integer value, so reordering Instrument needs no
    // change here.
    s.mix[static_cast<int>(Instrument::SoftLead)] = {0.42f, 0.35f, false};
    s.mix[static_cast<int>(Instrument::EPiano)] = {0.42f, 0.25f, false};
    s.mix[static_cast<int>(Instrument::Pad)] = {0.12f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::SoftBass)] = {0.5f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::SoftKick)] = {0.55f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::Snare)] = {0.14f, 0.15f, false};
    s.mix[static_cast<int>(Instrument::Shaker)] = {0.12f, 0.0f, false};
    s.echo_steps = 3.0;
    s.echo_feedback = 0.3f;

    // The first four bars play the melody too, but an octave lower, quieter and panned left; from
    // bar 4 it sounds at written pitch.
    for (int bar = 0; bar < s.bars(); ++bar) {
        const double at = bar * BAR;
        const std::string_view chord = MENU_CHORDS[static_cast<std::size_t>(bar)];
        s.chord(Instrument::Pad, at, chord, 52, BAR, 0.9f, 0.7f);
        // Electric piano: a soft stab on one, an answer on the and of two.
        s.chord(Instrument::EPiano, at, chord, 57, 5.0, 0.8f, 0.4f);
        // The stabs start at steps 0, 6 and 10 and are held for 5, 3 and 5, so each is let go a
        // step before the next.
        s.chord(Instrument::EPiano, at + 6.0, chord, 57, 3.0, 0.55f, 0.4f);
        s.chord(Instrument::EPiano, at + 10.0, chord, 57, 5.0, 0.6f, 0.4f);
        const int root = chord_root(chord, 36);
        const int fifth = root + 7;
        // Starts are frames but lengths are seconds, hence the two conversions. 5.5 steps from
        // step 0 leave a short gap before the note at step 6, and the later notes are spaced
        // likewise.
        s.add({s.frame_of(at), 5.5 * s.step_seconds(), static_cast<double>(root), 0.9f, Instrument::SoftBass, 0.0f});
        s.add({s.frame_of(at + 6.0), 1.8 * s.step_seconds(), static_cast<double>(root), 0.6f, Instrument::SoftBass, 0.0f});
        s.add({s.frame_of(at + 8.0), 5.5 * s.step_seconds(), static_cast<double>(fifth), 0.75f, Instrument::SoftBass, 0.0f});
        s.add({s.frame_of(at + 14.0), 1.8 * s.step_seconds(), static_cast<double>(root + 12), 0.55f, Instrument::SoftBass, 0.0f});
        // One character per step, 16 to a bar: this kick falls on steps 0, 6 and 10.
        s.drums(Instrument::SoftKick, at, "x.....o...x.....", 0.9f);
        s.drums(Instrument::Snare, at, "....x.......x...", 0.7f, 0.1f);
        s.drums(Instrument::Shaker, at, "o.x.o.x.o.x.o.xo", 0.8f, -0.3f);
        // The lead enters on the second pass and rests in the first, so the loop breathes.
        if (bar >= 4) s.melody(Instrument::SoftLead, at, MENU_MELODY[static_cast<std::size_t>(bar)], 0.85f, 0.05f);
        else s.melody(Instrument::SoftLead, at, MENU_MELODY[static_cast<std::size_t>(bar)], 0.45f, -0.2f, -12);
    }
    return s;
}

Sequence game_sequence() {
    // 32 bars, matching the entries of GAME_CHORDS.
    Sequence s(150.0, 32);
    s.mix[static_cast<int>(Instrument::Lead)] = {0.34f, 0.3f, false};
    s.mix[static_cast<int>(Instrument::Pluck)] = {0.32f, 0.35f, true};
    s.mix[static_cast<int>(Instrument::Pad)] = {0.1f, 0.0f, true};
    s.mix[static_cast<int>(Instrument::Bass)] = {0.42f, 0.0f, true};
    s.mix[static_cast<int>(Instrument::Kick)] = {0.8f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::Snare)] = {0.42f, 0.08f, false};
    s.mix[static_cast<int>(Instrument::Hat)] = {0.16f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::OpenHat)] = {0.1f, 0.0f, false};
    s.mix[static_cast<int>(Instrument::Crash)] = {0.12f, 0.0f, false};
    s.echo_steps = 3.0;
    s.echo_feedback = 0.33f;
    // Only this piece sets a duck depth, and only its pluck, pad and bass rows carry true in the
    // mix.
    s.duck_depth = 0.55f;

    // Indices into the chord's tones, one per step, climbing to the fourth tone and back.
    constexpr int ARP[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 3, 2};
    // Semitones added to the root for each of the bar's eight bass notes.
    constexpr int BASS_OCTAVES[8] = {0, 0, 12, 0, 0, 12, 0, 12};
    for (int bar = 0; bar < s.bars(); ++bar) {
        const double at = bar * BAR;
        const std::string_view chord = GAME_CHORDS[static_cast<std::size_t>(bar)];
        const bool turnaround = bar >= 28;
        const bool intro = bar < 4;

        // Drums: four on the floor, backbeat, sixteenth hats; the intro builds, the last bar fills.
        s.drums(Instrument::Kick, at, "x...x...x...x...", 1.0f);
        // The intro adds layers: kick and hat alone for two bars, then the snare, and from bar 4
        // the open hat, pad and lead.
        if (bar >= 2) {
            if (bar == 31) s.drums(Instrument::Snare, at, "....x...x.x.xxxx", 0.9f, 0.05f);
            else s.drums(Instrument::Snare, at, "....x.......x..o", 0.9f, 0.05f);
        }
        s.drums(Instrument::Hat, at, intro ? "x.x.x.x.x.x.x.x." : "xoxoxoxoxoxoxoxo", 0.9f, 0.35f);
        if (!intro && !turnaround) s.drums(Instrument::OpenHat, at, "..x...x...x...x.", 0.7f, -0.35f);
        // Marks the top of the loop and the starts of B and A'.
        if (bar == 0 || bar == 12 || bar == 20) s.drums(Instrument::Crash, at, "x", 0.9f, -0.2f);

        // Bass: driving eighths with octave jumps.
        const int root = chord_root(chord, 33);
        // Notes sit two steps apart and last 1.6, so repeated pitches stay separate.
        for (int e = 0; e < 8; ++e)
            s.add({s.frame_of(at + 2.0 * e), 1.6 * s.step_seconds(), static_cast<double>(root + BASS_OCTAVES[e]),
                   e % 2 == 0 ? 1.0f : 0.8f, Instrument::Bass, 0.0f});

        // Arpeggio over the chord, rising through the voicing.
        std::vector<int> tones = chord_notes(chord, 57);
        // ARP reaches index 3, so a three-note chord gets its first tone again an octave higher.
        // This relies on chord_notes returning at least one note.
        if (tones.size() < 4) tones.push_back(tones.front() + 12);
        for (int i = 0; i < 16; ++i) {
            const int note = tones[static_cast<std::size_t>(ARP[i]) % tones.size()];
            s.add({s.frame_of(at + i), 0.9 * s.step_seconds(), static_cast<double>(note), i % 4 == 0 ? 0.95f : 0.7f,
                   Instrument::Pluck, i % 2 == 0 ? -0.4f : 0.4f});
        }
        if (!intro) s.chord(Instrument::Pad, at, chord, 52, BAR, 0.9f, 0.8f);

        // Lead: A (bars 4-11), B (12-19), A' with an octave below (20-27), rest in the turnaround.
        std::string_view line;
        // Bar 9 gives (9 - 4) % 4 = 1, the phrase's second bar. Bars outside the three ranges
        // leave the line empty.
        if (bar >= 4 && bar < 12) line = (bar == 11) ? GAME_A_END : GAME_A[static_cast<std::size_t>(bar - 4) % 4];
        else if (bar >= 12 && bar < 20) line = GAME_B[static_cast<std::size_t>(bar - 12)];
        else if (bar >= 20 && bar < 28) line = (bar == 27) ? GAME_A_END : GAME_A[static_cast<std::size_t>(bar - 20) % 4];
        // Empty in the intro and the turnaround, where the lead rests.
        if (!line.empty()) {
            s.melody(Instrument::Lead, at, line, 0.9f, 0.0f);
            if (bar >= 20) s.melody(Instrument::Lead, at, line, 0.5f, -0.3f, -12);
        }
    }
    return s;
}

}  // namespace game::sound
