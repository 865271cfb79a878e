// Synthesis building blocks: oscillators, a noise source, ADSR envelopes, filters and a stereo
// buffer whose writes can wrap around its end (music that loops renders its tails into its own
// beginning, so the loop point is seamless). Everything is deterministic: noise comes from seeds.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game::sound {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double TAU = 6.283185307179586;

// MIDI note number to hertz (69 is A4 at 440 Hz).
inline double midi_to_hz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };

namespace detail {
inline constexpr int SIN_TABLE_SIZE = 4096;
const float* sin_table();
}  // namespace detail

// Sine of a phase in cycles, from a table: several times faster than std::sin and far below
// audible error.
inline float fast_sin(double phase01) {
    double whole = static_cast<double>(static_cast<int64_t>(phase01));
    if (whole > phase01) whole -= 1.0;  // negative phases
    const double x = (phase01 - whole) * detail::SIN_TABLE_SIZE;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    const float* t = detail::sin_table();
    return t[i] + f * (t[i + 1] - t[i]);
}

// Exponential decay from 1 with time constant `tau` seconds, one sample at a time.
class Decay {
public:
    explicit Decay(double tau_seconds) :
        k_(static_cast<float>(std::exp(-1.0 / (tau_seconds * SAMPLE_RATE)))) {}
    float next() {
        const float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float v_ = 1.0f;
    float k_;
};

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t state_;
};

// A band-limited oscillator (polyBLEP edges for square and saw, so high notes do not alias).
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase01 = 0.0, uint32_t seed = 1) :
        wave_(wave), phase_(phase01), noise_(seed) {}
    void set_pulse_width(double pw) { pulse_width_ = pw < 0.05 ? 0.05 : (pw > 0.95 ? 0.95 : pw); }
    // One sample at `hz`.
    float next(double hz);

private:
    Wave wave_;
    double phase_;
    double pulse_width_ = 0.5;
    Noise noise_;
};

// Attack, decay and release in seconds, sustain as a level; the release starts at note-off.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    // Level `t` seconds after note-on for a note held `held` seconds.
    float level(double t, double held) const;
    double tail() const { return release; }
};

// Exponential decay from 1 with time constant `tau` seconds.
inline float decay_env(double t, double tau) {
    return static_cast<float>(std::exp(-t / tau));
}

// One-pole low-pass (6 dB/octave): cheap smoothing for pads and noise.
class OnePole {
public:
    void set_cutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-TAU * hz / SAMPLE_RATE)); }
    float lowpass(float x) { return y_ += a_ * (x - y_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// State-variable filter (trapezoidal form): stable under fast cutoff sweeps, resonance q in (0, 1).
class Svf {
public:
    void set(double cutoff_hz, double resonance);
    void process(float x);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float g_ = 0.1f;
    float k_ = 1.4f;
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

// Interleaved-free stereo buffer. With wrap on, writes past the end land at the beginning.
struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames = 0, bool wrap_writes = false) :
        left(frames, 0.0f), right(frames, 0.0f), wrap(wrap_writes) {}

    std::size_t frames() const { return left.size(); }
    void add(std::size_t frame, float l, float r) {
        if (frame >= left.size()) {
            if (!wrap || left.empty()) return;
            frame %= left.size();
        }
        left[frame] += l;
        right[frame] += r;
    }
    // Adds `other` times `gain` (same length).
    void mix(const StereoBuffer& other, float gain);

    std::vector<float> left;
    std::vector<float> right;
    bool wrap = false;
};

// Equal-power pan gains for pan in [-1, 1].
inline void pan_gains(float pan, float& l, float& r) {
    const double a = (pan + 1.0) * 0.25 * 3.141592653589793;
    l = static_cast<float>(std::cos(a));
    r = static_cast<float>(std::sin(a));
}

// Smooth limiter: transparent below the knee, approaches 1 above it.
float soft_limit(float x);

// Scales so the loudest sample drives lightly into the limiter, limits, and leaves `ceiling`
// as the highest possible level. Silence stays silence.
void normalise_and_limit(std::vector<float>& samples, float ceiling = 0.93f);
void normalise_and_limit(StereoBuffer& buffer, float ceiling = 0.93f);

// Echo taps read around the buffer (seamless for loops): each tap `delay` frames later, `gain`
// times quieter, alternating sides.
void ping_pong_echo(const StereoBuffer& send, StereoBuffer& out, std::size_t delay, float gain, int taps);

}  // namespace game::sound
