/*
 * Synthesises single notes, one renderer per family of instrument. render_note picks the renderer
 * and hands it a Writer over the output vector; the renderer then computes one sample at a time
 * from its oscillators, noise, filters and envelopes. Oscillator and filter state lives in the
 * renderer's locals, so nothing carries over from one note to the next. Pitched renderers run for
 * the held length plus a release, some with a cap, while drums have fixed lengths of their own.
 */
#include "game/sound/instruments.hpp"

#include <algorithm>
#include <cmath>

namespace game::sound {

namespace {

// A double, so that dividing a sample index by it gives fractional seconds and not an integer
// quotient.
constexpr double SR = SAMPLE_RATE;

// Turns a detuning into a frequency factor, with 1200 cents to the octave: 6 cents gives about
// 1.0035.
double cents(double c) {
    return std::exp2(c / 1200.0);
}

// Collects a note's samples in order.
class Writer {
public:
    explicit Writer(std::vector<float>& out) : out_(out) {}
    // An index equal to the size appends and a smaller one overwrites. A larger one is dropped, so
    // a renderer that skipped an index would lose everything after it.
    void operator()(std::size_t j, float s) {
        if (j == out_.size())  // j counts up from 0
            out_.push_back(s);
        else if (j < out_.size())
            out_[j] = s;
    }

private:
    // A reference, so the vector must outlive the Writer.
    std::vector<float>& out_;
};

// Negative durations become zero frames, because converting a negative double to an unsigned type
// is undefined.
std::size_t frames_for(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * SR);
}

// Pitch factor of a delayed vibrato; slow enough to be updated every few samples.
double vibrato(double t, double delay, double rate, double depth_semis) {
    if (t < delay) return 1.0;
    // The depth grows from nothing over a quarter of a second after the delay, so the pitch does
    // not jump when the vibrato sets in. With a depth of 0.14 semitones the factor peaks near
    // 1.0081.
    const double ramp = std::min(1.0, (t - delay) / 0.25);
    return std::exp2(depth_semis * ramp * fast_sin(rate * (t - delay)) / 12.0);
}

void lead(const Note& n, Writer& w, uint32_t seed) {
    const Adsr env{0.004, 0.15, 0.65, release_of(n.instrument)};
    const double hz = midi_to_hz(n.midi);
    Oscillator a(Wave::Saw, 0.0), b(Wave::Square, 0.37);
    b.set_pulse_width(0.35);
    Noise noise(seed);
    Svf f;
    const std::size_t count = frames_for(n.length + env.tail());
    double v = 1.0;
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        // Recomputed every 16 samples to save the exponential and the sine; the value holds in
        // between.
        if ((j & 15) == 0) v = vibrato(t, 0.12, 5.5, 0.14);
        const float s = 0.5f * a.next(hz * v * cents(6)) + 0.45f * b.next(hz * v * cents(-6));
        // The same 16-sample step, and j = 0 sets the filter before its first use. At full
        // velocity the cutoff starts at 4300, is near 2151 after 0.18 s and settles towards 900;
        // softer notes open the filter less.
        if ((j & 15) == 0) f.set(900.0 + 3400.0 * std::exp(-t / 0.18) * n.velocity, 0.25);
        f.process(s + 0.01f * noise.next());
        w(j, f.low() * env.level(t, n.length) * n.velocity);
    }
}

void soft_lead(const Note& n, Writer& w, uint32_t seed) {
    const Adsr env{0.03, 0.25, 0.75, release_of(n.instrument)};
    const double hz = midi_to_hz(n.midi);
    Oscillator tri(Wave::Triangle), oct(Wave::Sine);
    Noise noise(seed);
    OnePole lp, breath;
    lp.set_cutoff(3200.0);
    breath.set_cutoff(2500.0);
    Decay chiff(0.08);
    const std::size_t count = frames_for(n.length + env.tail());
    double v = 1.0;
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        if ((j & 15) == 0) v = vibrato(t, 0.2, 5.0, 0.1);
        const float e = env.level(t, n.length);
        float s = tri.next(hz * v) + 0.22f * oct.next(2.0 * hz * v);
        // The constant 0.4 keeps some breath under the whole note, on top of the chiff at its
        // start.
        s += 0.06f * breath.lowpass(noise.next()) * (0.4f + chiff.next());
        w(j, lp.lowpass(s) * e * n.velocity);
    }
}

void epiano(const Note& n, Writer& w, uint32_t) {
    const double hz = midi_to_hz(n.midi);
    const double rel = release_of(n.instrument);
    double pc = 0.0, pt = 0.0;
    Decay brightness(0.3), tine(0.05), body(1.4);
    // Past the release nothing is left to hear.
    const std::size_t count = frames_for(std::min(n.length + rel, 4.0));
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        // Velocity scales the modulation as well as the loudness, so harder notes are also
        // brighter.
        const double index = 0.18 + 0.9 * brightness.next() * n.velocity;
        pc += hz / SR;
        pt += 7.0 * hz / SR;
        // Phases count in cycles and wrap at 1. One subtraction is enough as long as the step per
        // sample stays below a whole cycle.
        if (pc >= 1.0) pc -= 1.0;
        if (pt >= 1.0) pt -= 1.0;
        const float m = fast_sin(pc);  // modulator at the carrier's own frequency
        float s = fast_sin(pc + index * m * 0.159) + 0.08f * fast_sin(pt) * tine.next();
        float amp = std::min(1.0f, static_cast<float>(t / 0.002)) * body.next();
        // A straight fade over the release: with 0.35 s, the gain is half at 0.175 s past the held
        // length.
        if (t > n.length) amp *= static_cast<float>(std::max(0.0, 1.0 - (t - n.length) / rel));
        w(j, s * amp * n.velocity);
    }
}

void pad(const Note& n, Writer& w, uint32_t seed) {
    const Adsr env{0.6, 0.6, 0.8, release_of(n.instrument)};
    const double hz = midi_to_hz(n.midi);
    // Plain saws are enough under two low-pass stages, and cost a fraction of band-limited ones.
    double p1 = (seed % 97) / 97.0, p2 = (seed % 89) / 89.0;
    // The two saws sit 8 cents above and below the note, so they drift against each other. At 440
    // Hz they run at about 442.0 and 438.0 and beat roughly four times a second.
    const double d1 = hz * cents(8) / SR, d2 = hz * cents(-8) / SR;
    OnePole lp1, lp2;
    lp1.set_cutoff(1300.0);
    lp2.set_cutoff(1800.0);
    const std::size_t count = frames_for(n.length + env.tail());
    for (std::size_t j = 0; j < count; ++j) {
        p1 += d1;
        p2 += d2;
        if (p1 >= 1.0) p1 -= 1.0;
        if (p2 >= 1.0) p2 -= 1.0;
        // Each phase lies between 0 and 1, so subtracting 1 from their sum centres the wave around
        // zero.
        const float s = static_cast<float>(p1 + p2 - 1.0);
        w(j, lp2.lowpass(lp1.lowpass(s)) * env.level(j / SR, n.length) * n.velocity);
    }
}

void bass(const Note& n, Writer& w, uint32_t) {
    const Adsr env{0.003, 0.12, 0.75, release_of(n.instrument)};
    const double hz = midi_to_hz(n.midi);
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Svf f;
    const std::size_t count = frames_for(n.length + env.tail());
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        // The cutoff falls from 1720 at full velocity towards 220, which gives the note its
        // plucked start.
        if ((j & 15) == 0) f.set(220.0 + 1500.0 * std::exp(-t / 0.09) * n.velocity, 0.35);
        f.process(saw.next(hz));
        // The sine bypasses the filter, so the low end stays steady while the saw's brightness
        // falls away.
        const float s = 0.8f * f.low() + 0.6f * sub.next(hz);
        w(j, s * env.level(t, n.length) * n.velocity);
    }
}

void soft_bass(const Note& n, Writer& w, uint32_t) {
    const Adsr env{0.01, 0.3, 0.8, release_of(n.instrument)};
    const double hz = midi_to_hz(n.midi);
    Oscillator sine(Wave::Sine), tri(Wave::Triangle);
    OnePole lp;
    lp.set_cutoff(700.0);
    const std::size_t count = frames_for(n.length + env.tail());
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        w(j, lp.lowpass(sine.next(hz) + 0.35f * tri.next(hz)) * env.level(t, n.length) * n.velocity);
    }
}

// Delay-line string: a burst of noise circulating through an averaging filter.
void pluck(const Note& n, Writer& w, uint32_t seed) {
    const double hz = midi_to_hz(n.midi);
    const double period = SR / hz;
    // The averaging filter adds half a sample of delay; the blend below adds the fraction.
    const double effective = period - 0.5;
    // The line holds a whole number of samples and frac carries the rest: a period of 100.3 gives
    // 99.8, so 99 samples and a fraction of 0.8. The minimum of 2 keeps the current and next
    // positions distinct at very high pitches.
    const std::size_t len = std::max<std::size_t>(2, static_cast<std::size_t>(effective));
    const float frac = static_cast<float>(std::clamp(effective - static_cast<double>(len), 0.0, 1.0));
    std::vector<float> line(len);
    Noise noise(seed);
    OnePole tone;
    tone.set_cutoff(1500.0 + 4000.0 * n.velocity);
    // Velocity sets how bright the initial burst is: the cutoff is 5500 at full velocity and 3500
    // at half.
    for (float& x : line) x = tone.lowpass(noise.next());
    const double rel = release_of(n.instrument);
    const std::size_t count = frames_for(std::min(n.length + rel, 1.6));
    std::size_t pos = 0;
    float prev = 0.0f;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t next = (pos + 1) % line.size();
        // Read before the position is overwritten below. The next position still holds its value
        // from the previous trip round the line, which the averaging needs.
        const float out = line[pos];
        // Averaging plus a fractional blend keeps the tuning close at high notes.
        const float avg = 0.5f * (line[pos] + line[next]);
        // The factor below 1 takes a little energy out on every trip, so the string dies away by
        // itself.
        line[pos] = 0.996f * ((1.0f - frac) * avg + frac * prev);
        prev = avg;
        pos = next;
        const double t = j / SR;
        float amp = 1.0f;
        if (t > n.length) amp = static_cast<float>(std::max(0.0, 1.0 - (t - n.length) / rel));
        w(j, out * amp * n.velocity);
    }
}

void kick(const Note& n, Writer& w, uint32_t seed, bool soft) {
    const double tau_amp = soft ? 0.22 : 0.3;
    const double top = soft ? 80.0 : 120.0;
    const std::size_t count = frames_for(soft ? 0.4 : 0.5);
    Noise noise(seed);
    OnePole lp;
    lp.set_cutoff(soft ? 900.0 : 5000.0);
    double phase = 0.0;
    Decay sweep(0.03), amp(tau_amp), click(0.002);
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        // The pitch sweeps down to 44 Hz. The frequency is summed into a phase, because
        // multiplying a changing frequency by the time would bend the pitch wrongly.
        phase += (44.0 + top * sweep.next()) / SR;
        float s = fast_sin(phase) * amp.next();
        s += (soft ? 0.05f : 0.25f) * noise.next() * click.next();
        const float fade = t > 0.35 ? static_cast<float>(std::max(0.0, 1.0 - (t - 0.35) / 0.15)) : 1.0f;
        w(j, lp.lowpass(s) * fade * n.velocity);
    }
}

void noise_hit(const Note& n, Writer& w, uint32_t seed, double cutoff, double q, int band, double tau,
               double attack, double length) {
    Noise noise(seed);
    Svf f;
    f.set(cutoff, q);
    const std::size_t count = frames_for(length);
    Decay env(tau);
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        f.process(noise.next());
        // Band 0 takes the high-pass output, and any other value the band-pass one.
        const float s = band == 0 ? f.high() : f.band();
        // An attack of zero skips the ramp, which also avoids dividing by zero.
        const float a = attack > 0.0 ? std::min(1.0f, static_cast<float>(t / attack)) : 1.0f;
        // The last 10 ms fade to zero so the cut at the fixed length does not click: 5 ms before
        // the end the gain is 0.5.
        const float fade = static_cast<float>(std::min(1.0, (length - t) / 0.01));
        w(j, s * a * env.next() * fade * n.velocity);
    }
}

void snare(const Note& n, Writer& w, uint32_t seed) {
    Noise noise(seed);
    Svf f;
    f.set(2800.0, 0.2);
    double phase = 0.0;
    Decay drop(0.01), tone(0.045), wires(0.11);
    const std::size_t count = frames_for(0.32);
    for (std::size_t j = 0; j < count; ++j) {
        const double t = j / SR;
        phase += (175.0 + 60.0 * drop.next()) / SR;
        f.process(noise.next());
        const float body = 0.55f * fast_sin(phase) * tone.next();
        // The rattle mixes two outputs of the same filter pass over one noise source, and decays
        // separately from the tonal body.
        const float rattle = (0.7f * f.band() + 0.5f * f.high()) * wires.next();
        const float fade = static_cast<float>(std::min(1.0, (0.32 - t) / 0.01));
        w(j, (body + rattle) * fade * n.velocity);
    }
}

}  // namespace

// The pitched renderers and the reservation in render_note both read these values, so a change
// here alters a note's tail as well as the memory set aside for it.
double release_of(Instrument instrument) {
    switch (instrument) {
        case Instrument::Lead: return 0.09;
        case Instrument::SoftLead: return 0.3;
        case Instrument::EPiano: return 0.35;
        case Instrument::Pad: return 1.2;
        case Instrument::Bass: return 0.05;
        case Instrument::SoftBass: return 0.2;
        case Instrument::Pluck: return 0.25;
        // Drums ignore the held length, so they have no release.
        default: return 0.0;
    }
}

bool uses_noise(Instrument instrument) {
    switch (instrument) {
        case Instrument::Lead:
        case Instrument::SoftLead:
        case Instrument::Pluck:
        case Instrument::Kick:
        case Instrument::SoftKick:
        case Instrument::Snare:
        case Instrument::Hat:
        case Instrument::OpenHat:
        case Instrument::Shaker:
        case Instrument::Crash: return true;
        default: return false;
    }
}

std::vector<float> render_note(const Note& n, uint32_t seed) {
    std::vector<float> out;
    // Only a reservation. A short crash outgrows it: with a length of 0.25 s it reserves 0.75 s
    // but renders 2.4 s, and the vector simply grows.
    out.reserve(static_cast<std::size_t>((n.length + release_of(n.instrument) + 0.5) * SR));
    Writer w(out);
    switch (n.instrument) {
        case Instrument::Lead: lead(n, w, seed); break;
        case Instrument::SoftLead: soft_lead(n, w, seed); break;
        case Instrument::EPiano: epiano(n, w, seed); break;
        case Instrument::Pad: pad(n, w, seed); break;
        case Instrument::Bass: bass(n, w, seed); break;
        case Instrument::SoftBass: soft_bass(n, w, seed); break;
        case Instrument::Pluck: pluck(n, w, seed); break;
        case Instrument::Kick: kick(n, w, seed, false); break;
        case Instrument::SoftKick: kick(n, w, seed, true); break;
        case Instrument::Snare: snare(n, w, seed); break;
        // These four share one renderer and differ in cutoff, resonance, filter output, decay,
        // attack and length.
        case Instrument::Hat: noise_hit(n, w, seed, 8000.0, 0.3, 0, 0.022, 0.0, 0.1); break;
        case Instrument::OpenHat: noise_hit(n, w, seed, 7500.0, 0.3, 0, 0.16, 0.0, 0.5); break;
        case Instrument::Shaker: noise_hit(n, w, seed, 6000.0, 0.4, 1, 0.035, 0.012, 0.14); break;
        case Instrument::Crash: noise_hit(n, w, seed, 4500.0, 0.1, 0, 0.7, 0.0, 2.4); break;
    }
    return out;
}

}  // namespace game::sound
