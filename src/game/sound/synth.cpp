/*
 * Holds the sample-level maths behind the sounds and the finishing steps for whole buffers.
 * `Oscillator` and `Svf` carry state from sample to sample, so `next` and `process` must be called
 * exactly once per output sample, whereas `Adsr::level` depends only on the times it is given. The
 * finishing functions work in place on complete buffers; levelling goes last because it scales by
 * the loudest peak it finds.
 */
#include "game/sound/synth.hpp"

#include <algorithm>
#include <array>

namespace game::sound {

namespace {

// Residual that rounds off a step edge at phase t (increment dt).
double poly_blep(double t, double dt) {
    // Just after the edge the residual climbs from -1 to 0, and just before it from 0 to 1.
    // Subtracted from a saw, which jumps from 1 to -1, both sides meet at 0. With dt 0 neither
    // branch is taken, so there is no division by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

const float* detail::sin_table() {
    static const auto table = [] {
        // The two extra entries serve `fast_sin`, which also reads the entry after its index. A
        // tiny negative phase can round up to a full cycle, giving index 4096 and a read of 4097.
        std::array<float, SIN_TABLE_SIZE + 2> t{};
        for (int i = 0; i < SIN_TABLE_SIZE + 2; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(TAU * i / SIN_TABLE_SIZE));
        return t;
    }();
    return table.data();
}

float Oscillator::next(double hz) {
    // Staying below half a cycle per sample keeps the pitch under the Nyquist limit, keeps the two
    // edge windows apart, and lets a single subtraction wrap the phase below.
    const double dt = std::clamp(hz / SAMPLE_RATE, 0.0, 0.49);
    double out = 0.0;
    switch (wave_) {
        case Wave::Sine: out = fast_sin(phase_); break;
        case Wave::Triangle: out = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_; break;
        case Wave::Saw: out = 2.0 * phase_ - 1.0 - poly_blep(phase_, dt); break;
        case Wave::Square: {
            out = phase_ < pulse_width_ ? 1.0 : -1.0;
            // The rising edge at phase 0 adds the residual and the falling edge at the pulse width
            // subtracts it, with `t2` measuring the phase since that fall.
            out += poly_blep(phase_, dt);
            double t2 = phase_ - pulse_width_;
            if (t2 < 0.0) t2 += 1.0;
            out -= poly_blep(t2, dt);
            break;
        }
        case Wave::Noise: out = noise_.next(); break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(out);
}

float Adsr::level(double t, double held) const {
    auto before_release = [this](double x) {
        if (x < attack) return attack > 0.0 ? x / attack : 1.0;
        x -= attack;
        if (x < decay) return 1.0 - (1.0 - sustain) * (x / decay);
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < held) return static_cast<float>(before_release(t));
    // The release starts from the level actually reached, so a note let go during its attack does
    // not jump. With attack 0.1 and held 0.05 it starts at 0.5 and is at 0.125 halfway through the
    // release.
    const double from = before_release(held);
    const double r = t - held;
    if (r >= release || release <= 0.0) return 0.0f;
    const double k = 1.0 - r / release;
    return static_cast<float>(from * k * k);  // curved tail sounds natural
}

// Call this before the first `process`, as the coefficients start at zero. It leaves the filter's
// memory alone, so the cutoff can move during a sound. The upper clamp keeps `tan` away from its
// pole at half the sample rate, and the resonance cap keeps some damping.
void Svf::set(double cutoff_hz, double resonance) {
    cutoff_hz = std::clamp(cutoff_hz, 20.0, SAMPLE_RATE * 0.45);
    resonance = std::clamp(resonance, 0.0, 0.98);
    g_ = static_cast<float>(std::tan(3.141592653589793 * cutoff_hz / SAMPLE_RATE));
    k_ = static_cast<float>(2.0 - 2.0 * resonance);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void Svf::process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low_ = v2;
    band_ = v1;
    // The high band is what remains of the input after the low and damped band parts, so it needs
    // no state of its own.
    high_ = x - k_ * v1 - v2;
}

void StereoBuffer::mix(const StereoBuffer& other, float gain) {
    const std::size_t n = std::min(frames(), other.frames());
    for (std::size_t i = 0; i < n; ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

float soft_limit(float x) {
    constexpr float KNEE = 0.6f;
    const float a = std::fabs(x);
    if (a <= KNEE) return x;
    // The curve leaves the knee with slope 1, so there is no kink, and approaches 1: an input of
    // 1.1 gives about 0.94.
    const float y = KNEE + (1.0f - KNEE) * std::tanh((a - KNEE) / (1.0f - KNEE));
    return x < 0.0f ? -y : y;
}

namespace {

float peak_of(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

void limit_into(std::vector<float>& v, float drive, float ceiling) {
    for (float& x : v) x = soft_limit(x * drive) * ceiling;
}

}  // namespace

// The loudest peak lands a little past the knee: peaks are rounded, the body is untouched.
void normalise_and_limit(std::vector<float>& samples, float ceiling) {
    const float peak = peak_of(samples);
    if (peak <= 0.0f) return;
    limit_into(samples, 1.1f / peak, ceiling);
}

void normalise_and_limit(StereoBuffer& buffer, float ceiling) {
    // One peak for both sides, so both get the same drive and the stereo balance holds.
    const float peak = std::max(peak_of(buffer.left), peak_of(buffer.right));
    if (peak <= 0.0f) return;
    limit_into(buffer.left, 1.1f / peak, ceiling);
    limit_into(buffer.right, 1.1f / peak, ceiling);
}

// Each tap sums the send to mono and places it on one side: right, left, right. With gain 0.35 the
// taps are 0.35, 0.12 and 0.04 of the send. `send` and `out` must be different buffers, or later
// reads would pick up echoes already written. Unequal lengths or a zero delay leave `out`
// unchanged.
void ping_pong_echo(const StereoBuffer& send, StereoBuffer& out, std::size_t delay, float gain, int taps) {
    const std::size_t n = send.frames();
    if (n == 0 || delay == 0 || out.frames() != n) return;
    float g = gain;
    for (int tap = 1; tap <= taps; ++tap, g *= gain) {
        const std::size_t shift = (delay * static_cast<std::size_t>(tap)) % n;
        const bool to_right = tap % 2 == 1;
        for (std::size_t i = 0; i < n; ++i) {
            // Reads backwards around the end: with 100 frames and a shift of 30, frame 10 takes
            // its echo from frame 80.
            const std::size_t from = i >= shift ? i - shift : i + n - shift;
            if (!send.wrap && i < shift) continue;  // one-shot sounds do not echo from their end
            const float mono = 0.5f * (send.left[from] + send.right[from]);
            if (to_right)
                out.right[i] += mono * g;
            else
                out.left[i] += mono * g;
        }
    }
}

}  // namespace game::sound
