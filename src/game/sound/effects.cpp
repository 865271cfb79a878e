#include "game/sound/effects.hpp"

#include <algorithm>
#include <cmath>

#include "game/sound/synth.hpp"

namespace game::sound {

namespace {

constexpr double SR = SAMPLE_RATE;

std::vector<float> frames(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * SR), 0.0f);
}

// A bell note: a sine under a frequency modulation that dies away, added from `start` seconds on.
struct Bell {
    double start;
    int note;
    double ratio;        // of the modulator to the note
    double depth;        // of the modulation at the start
    double depth_decay;  // seconds
    double decay;        // of the note, seconds
    float gain;
    double attack = 0.0;  // seconds; none for a struck bell
};

void add_bell(std::vector<float>& v, const Bell& b) {
    const std::size_t start = static_cast<std::size_t>(b.start * SR);
    const double hz = midi_to_hz(b.note);
    double pc = 0.0, pm = 0.0;
    for (std::size_t i = start; i < v.size(); ++i) {
        const double t = (i - start) / SR;
        pc += hz / SR;
        pm += b.ratio * hz / SR;
        float bell = fast_sin(pc + b.depth * fast_sin(pm) * std::exp(-t / b.depth_decay));
        if (b.attack > 0.0) bell *= std::min(1.0f, static_cast<float>(t / b.attack));
        v[i] += bell * decay_env(t, b.decay) * b.gain;
    }
}

// A short fade at both ends so no effect starts or stops with a click.
void edges(std::vector<float>& v, double fade_in = 0.001, double fade_out = 0.01) {
    const std::size_t in = std::min(v.size(), static_cast<std::size_t>(fade_in * SR));
    const std::size_t out = std::min(v.size(), static_cast<std::size_t>(fade_out * SR));
    for (std::size_t i = 0; i < in; ++i) v[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace

// A bright zap: a pulse diving in pitch over a snap of noise.
std::vector<float> shot_effect() {
    auto v = frames(SHOT_SECONDS);
    Oscillator pulse(Wave::Square), sub(Wave::Triangle);
    pulse.set_pulse_width(0.3);
    Noise noise(7);
    Svf f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = i / SR;
        const double hz = 260.0 + 1500.0 * std::exp(-t / 0.035);
        if ((i & 15) == 0) f.set(1800.0 + 5000.0 * std::exp(-t / 0.05), 0.3);
        f.process(pulse.next(hz) * 0.7f + sub.next(hz * 0.5) * 0.5f);
        const float snap = noise.next() * decay_env(t, 0.006) * 0.6f;
        v[i] = (f.low() * decay_env(t, 0.06) + snap);
    }
    edges(v);
    normalise_and_limit(v, 0.9f);
    return v;
}

// The shockwave: a deep boom, a rush of filtered noise and a rising major arpeggio that shimmers.
std::vector<float> power_up_effect() {
    auto v = frames(POWER_UP_SECONDS);
    Noise noise(11);
    Svf rush;
    double boom_phase = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = i / SR;
        boom_phase += (38.0 + 110.0 * std::exp(-t / 0.09)) / SR;
        const float boom = fast_sin(boom_phase) * decay_env(t, 0.35) * 0.9f;
        if ((i & 15) == 0) rush.set(400.0 + 5000.0 * std::exp(-t / 0.3), 0.5);
        rush.process(noise.next());
        const float whoosh = rush.band() * std::min(1.0f, static_cast<float>(t / 0.03)) * decay_env(t, 0.4) * 0.8f;
        v[i] = boom + whoosh;
    }
    // C E G C E: each note starts 45 ms after the last, as a bell.
    constexpr int NOTES[5] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) add_bell(v, {0.06 + 0.045 * k, NOTES[k], 3.5, 0.25, 0.2, 0.35, 0.28f});
    edges(v, 0.001, 0.05);
    normalise_and_limit(v, 0.9f);
    return v;
}

// A falling, wavering groan over a low rumble: the avatar going down.
std::vector<float> death_effect() {
    auto v = frames(DEATH_SECONDS);
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5);
    Noise noise(23);
    Svf f;
    OnePole rumble;
    rumble.set_cutoff(180.0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = i / SR;
        const double fall = std::exp2(-2.5 * t / 1.4);  // two and a half octaves down
        const double wobble = 1.0 + 0.02 * fast_sin(7.0 * t);
        const double hz = 392.0 * fall * wobble;
        if ((i & 15) == 0) f.set(300.0 + 2200.0 * std::exp(-t / 0.5), 0.4);
        f.process(a.next(hz) * 0.5f + b.next(hz * 1.5 * 1.003) * 0.3f);
        const float tremolo = 0.75f + 0.25f * fast_sin(9.0 * t);
        const float env = std::min(1.0f, static_cast<float>(t / 0.01)) * decay_env(t, 0.7);
        v[i] = f.low() * env * tremolo + rumble.lowpass(noise.next()) * 1.6f * decay_env(t, 0.5);
    }
    edges(v, 0.001, 0.08);
    normalise_and_limit(v, 0.9f);
    return v;
}

// A blunt low buzz of two clashing tones: clearly "wrong", short enough not to annoy.
std::vector<float> error_effect() {
    auto v = frames(ERROR_SECONDS);
    Oscillator a(Wave::Square), b(Wave::Square, 0.25);
    OnePole lp;
    lp.set_cutoff(1400.0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = i / SR;
        const double bend = 1.0 - 0.12 * std::min(1.0, t / 0.2);
        const float s = 0.5f * a.next(155.0 * bend) + 0.5f * b.next(164.0 * bend);
        const float env = (t < 0.09 ? 1.0f : decay_env(t - 0.09, 0.04));
        v[i] = lp.lowpass(s) * env;
    }
    edges(v, 0.002, 0.02);
    normalise_and_limit(v, 0.85f);
    return v;
}

// Four quick rising bell notes over a soft shimmer: a combo milestone, bright against the shots.
std::vector<float> milestone_effect() {
    auto v = frames(MILESTONE_SECONDS);
    // G C E G, each 70 ms after the last.
    constexpr int NOTES[4] = {79, 84, 88, 91};
    for (int k = 0; k < 4; ++k) add_bell(v, {0.07 * k, NOTES[k], 2.0, 0.3, 0.15, 0.25, 0.3f, 0.004});
    edges(v, 0.001, 0.06);
    normalise_and_limit(v, 0.8f);
    return v;
}

}  // namespace game::sound
