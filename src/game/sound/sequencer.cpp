/*
 * Turns short text (note names, chord names, drum patterns) into a list of notes and renders that
 * list to a stereo mix. `melody`, `drums` and `chord` parse their text and append to the shared
 * `notes_` list through `add`, with positions in sixteenth steps converted to frames by
 * `frame_of`. `render` then reads the list, synthesises each distinct note, and adds it to a dry
 * buffer and, for channels with an echo, to a send buffer. The echo is laid over the dry mix
 * before the final levelling. Channel and echo settings are read when `render` runs, so set them
 * before that call.
 */
#include "game/sound/sequencer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace game::sound {

namespace {

int pitch_class(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// Root pitch class and the rest of the name.
int root_of(std::string_view name, std::string_view& quality) {
    if (name.empty()) return -1;
    int pc = pitch_class(name[0]);
    if (pc < 0) return -1;
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        // The accidental can leave the octave: "Cb" gives -1 and "B#" gives 12. The modulo below
        // folds them to 11 and 0.
        pc += name[i] == '#' ? 1 : -1;
        ++i;
    }
    quality = name.substr(i);
    return (pc + 12) % 12;
}

int lowest_at_or_above(int pc, int low) {
    // The double modulo keeps the distance in 0..11 even when `pc - low` is negative. For pc 0 and
    // low 55, -55 % 12 is -7, plus 12 is 5, so the result is 60.
    int n = low + ((pc - low) % 12 + 12) % 12;
    return n;
}

}  // namespace

int note_number(std::string_view name) {
    std::string_view rest;
    const int pc = root_of(name, rest);
    // A bare letter such as "C" is a valid chord root but not a note, because the octave is
    // required here.
    if (pc < 0 || rest.empty()) return -1;
    int octave = 0;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    // The octave must use up the whole rest of the name, so "C4x" is rejected instead of being
    // read as C4.
    if (ec != std::errc() || ptr != rest.data() + rest.size()) return -1;
    // "Cb4" and "B#3" reach across the octave line.
    int base = pitch_class(name[0]) + (name.size() > 1 && name[1] == '#' ? 1 : 0) - (name.size() > 1 && name[1] == 'b' ? 1 : 0);
    // `base` is deliberately not folded into 0..11: "Cb4" gives 12 * 5 - 1 = 59 and "B#3" gives 12
    // * 4 + 12 = 60. The folded `pc` would put both an octave off.
    return 12 * (octave + 1) + base;
}

// Folds each chord tone to its pitch class and lifts it to `low` or above, so the root need not be
// the lowest note: "C" from 55 gives 55, 60, 64. An unknown quality falls back to a major triad,
// while a bad root letter gives no tones.
std::vector<int> chord_notes(std::string_view name, int low) {
    std::string_view q;
    const int root = root_of(name, q);
    if (root < 0) return {};
    std::vector<int> intervals;
    if (q == "" ) intervals = {0, 4, 7};
    else if (q == "m") intervals = {0, 3, 7};
    else if (q == "7") intervals = {0, 4, 7, 10};
    else if (q == "m7") intervals = {0, 3, 7, 10};
    else if (q == "maj7") intervals = {0, 4, 7, 11};
    else if (q == "sus2") intervals = {0, 2, 7};
    else if (q == "sus4") intervals = {0, 5, 7};
    else if (q == "add9") intervals = {0, 4, 7, 14};
    else if (q == "madd9") intervals = {0, 3, 7, 14};
    else intervals = {0, 4, 7};
    std::vector<int> out;
    for (int iv : intervals) out.push_back(lowest_at_or_above((root + iv) % 12, low));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int chord_root(std::string_view name, int low) {
    std::string_view q;
    const int root = root_of(name, q);
    return root < 0 ? low : lowest_at_or_above(root, low);
}

// Rounds the beat to whole frames, and bars and the total length are multiples of it, so beats
// cannot drift against the buffer. 80 BPM gives 33075 frames a beat. `bpm` must be above zero.
Sequence::Sequence(double bpm, int bars) :
    bpm_(bpm), bars_(bars), beat_frames_(static_cast<std::size_t>(std::lround(SAMPLE_RATE * 60.0 / bpm))) {}

std::size_t Sequence::frame_of(double step) const {
    // Works from the rounded beat, not from `bpm_`, so step 16 lands exactly on the next bar line.
    // Negative steps are held at 0, since the result is unsigned.
    return static_cast<std::size_t>(std::lround(std::max(0.0, step) * static_cast<double>(beat_frames_) / 4.0));
}

double Sequence::melody(Instrument instrument, double at_step, std::string_view line, float velocity, float pan,
                        int transpose, double legato, double default_steps) {
    double step = at_step;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        std::string_view token = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        // Doubled spaces give empty tokens, which take up no time.
        if (token.empty()) continue;
        double steps = default_steps;
        if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
            int n = 0;
            std::from_chars(token.data() + colon + 1, token.data() + token.size(), n);
            // `n` stays 0 when no number can be read, so a missing, zero or negative length leaves
            // the default in place.
            if (n > 0) steps = n;
            token = token.substr(0, colon);
        }
        const int midi = note_number(token);
        // "." and any other token that is not a note end up here as -1: nothing is added, but the
        // time still passes below.
        if (midi >= 0) {
            Note n;
            n.start = frame_of(step);
            // Only the sounding length is shortened by `legato`, not the advance to the next note.
            // At 150 BPM a step is 0.1 s, so two steps at 0.92 sound for 0.184 s.
            n.length = steps * step_seconds() * legato;
            n.midi = midi + transpose;
            n.velocity = velocity;
            n.instrument = instrument;
            n.pan = pan;
            add(n);
        }
        step += steps;
    }
    return step;
}

void Sequence::drums(Instrument instrument, double at_step, std::string_view pattern, float velocity, float pan) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A skipped character still takes up its step, so spaces or bar marks inside a pattern
        // would shift the hits after them.
        if (c != 'x' && c != 'o') continue;
        Note n;
        n.start = frame_of(at_step + static_cast<double>(i));
        n.length = step_seconds();
        n.velocity = velocity * (c == 'x' ? 1.0f : 0.55f);
        n.instrument = instrument;
        n.pan = pan;
        add(n);
    }
}

void Sequence::chord(Instrument instrument, double at_step, std::string_view name, int low, double hold_steps,
                     float velocity, float spread) {
    const std::vector<int> tones = chord_notes(name, low);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        Note n;
        n.start = frame_of(at_step);
        n.length = hold_steps * step_seconds();
        n.midi = tones[i];
        // Dividing by the square root of the tone count keeps the combined power about the same
        // for three or four tones; a triad's tones each get about 0.58 of `velocity`.
        n.velocity = velocity / std::sqrt(static_cast<float>(tones.size()));
        n.instrument = instrument;
        // Tones are sorted, so pan runs from the lowest at -spread to the highest at +spread:
        // -0.5, 0, 0.5 for a triad at 0.5. A single tone is centred, which also avoids dividing by
        // zero.
        n.pan = tones.size() > 1 ? spread * (2.0f * static_cast<float>(i) / static_cast<float>(tones.size() - 1) - 1.0f)
                                 : 0.0f;
        add(n);
    }
}

namespace {

// Adds a panned mono sound at `start`, pumped by `duck` when given; wraps or drops what passes
// the end.
void mix_in(const std::vector<float>& mono, std::size_t start, float l, float r, StereoBuffer& out,
            const std::vector<float>* duck) {
    const std::size_t n = out.frames();
    if (n == 0 || start >= n) return;
    std::size_t done = 0;
    std::size_t frame = start;
    // The pump's phase comes from the absolute frame, so notes starting off the beat still dip on
    // it. It carries on across the wrap because the buffer is a whole number of beats long.
    std::size_t d = duck ? start % duck->size() : 0;
    while (done < mono.size()) {
        // A straight run up to the end of the buffer, then around when wrapping.
        const std::size_t run = std::min(mono.size() - done, n - frame);
        float* L = out.left.data() + frame;
        float* R = out.right.data() + frame;
        const float* m = mono.data() + done;
        if (duck) {
            const float* p = duck->data();
            const std::size_t size = duck->size();
            for (std::size_t j = 0; j < run; ++j) {
                const float s = m[j] * p[d];
                if (++d == size) d = 0;
                L[j] += s * l;
                R[j] += s * r;
            }
        } else {
            for (std::size_t j = 0; j < run; ++j) {
                L[j] += m[j] * l;
                R[j] += m[j] * r;
            }
        }
        done += run;
        frame = 0;
        if (!out.wrap) return;
    }
}

// Identifies a synthesised sound for reuse. Values are rounded to integers so that tiny float
// differences still match; start and pan are left out because they are applied while mixing.
struct NoteKey {
    Instrument instrument;
    long midi_cents;
    long length_frames;
    long velocity_milli;
    uint32_t variant;
    auto operator<=>(const NoteKey&) const = default;
};

}  // namespace

// Music repeats itself, so each distinct note is synthesised once and mixed wherever it recurs;
// noisy instruments get a few variants so repeated hits do not sound stamped.
StereoBuffer Sequence::render(bool wrap) const {
    StereoBuffer dry(frames(), wrap);
    StereoBuffer send(frames(), wrap);
    // One beat of the pump: a quick dip at the kick, recovering before the next beat.
    std::vector<float> duck(beat_frames_);
    for (std::size_t i = 0; i < duck.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double in = std::min(1.0, t / 0.006);
        // Falls from 1 to 1 - `duck_depth` within 6 ms, then recovers with a 90 ms time constant.
        // At 150 BPM and depth 0.5 it is back to about 0.99 by the next beat, so the curve repeats
        // without an audible jump.
        duck[i] = static_cast<float>(1.0 - duck_depth * in * std::exp(-std::max(0.0, t - 0.006) / 0.09));
    }
    std::map<NoteKey, std::vector<float>> made;
    for (std::size_t k = 0; k < notes_.size(); ++k) {
        const Note& n = notes_[k];
        // The variant follows the note's place in the list, so adding a note earlier shifts the
        // variants of the noisy notes after it.
        const uint32_t variant = uses_noise(n.instrument) ? static_cast<uint32_t>(k % 3) : 0u;
        const NoteKey key{n.instrument, std::lround(n.midi * 100.0), std::lround(n.length * SAMPLE_RATE),
                          std::lround(n.velocity * 1000.0), variant};
        auto it = made.find(key);
        if (it == made.end())
            it = made.emplace(key, render_note(n, 1000u + 7919u * variant + static_cast<uint32_t>(n.instrument))).first;
        const ChannelMix& m = mix[static_cast<std::size_t>(n.instrument)];
        float l = 0.0f, r = 0.0f;
        pan_gains(n.pan, l, r);
        const std::vector<float>* pump = m.duck ? &duck : nullptr;
        mix_in(it->second, n.start, l * m.gain, r * m.gain, dry, pump);
        if (m.echo > 0.0f) mix_in(it->second, n.start, l * m.gain * m.echo, r * m.gain * m.echo, send, pump);
    }
    // Must come before the levelling, so that the echoes count towards the peak.
    ping_pong_echo(send, dry, frame_of(echo_steps), echo_feedback, 3);
    normalise_and_limit(dry);
    return dry;
}

}  // namespace game::sound
