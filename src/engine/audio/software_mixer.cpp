/*
 * Keeps a table of playing voices and sums them into blocks of stereo floats. The control calls
 * only change a voice's entry under the lock; sound moves on only when mix() runs, which hands
 * each voice that is neither held nor finished to add_voice(). A voice that runs out keeps its
 * stream and is marked ended, so a caller can tell it from a stopped one, which has no stream.
 * Control calls on an unknown id do nothing or answer false or 0.
 */
#include "engine/audio/software_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.hpp"

namespace engine {

namespace {

// OpenAL's own limits on a source's pitch; a zero or bad pitch would never move.
constexpr double MIN_PITCH = 1.0 / 1024.0;
constexpr double MAX_PITCH = 255.0;
// A factor of 16 is about +24 dB, since 20 * log10(16) = 24.08.
constexpr double MAX_GAIN = 16.0;

}  // namespace

SoftwareMixer::SoftwareMixer(int output_rate)
    : rate_(std::clamp(output_rate, AudioStream::MIN_RATE, AudioStream::MAX_RATE)) {}

AudioDevice::Voice SoftwareMixer::create_voice() {
    std::lock_guard lock(mutex_);
    if (next_ == 0) return 0;  // every id used once: no voice left
    const Voice voice = next_++;
    voices_[voice] = {};
    return voice;
}

void SoftwareMixer::destroy_voice(Voice voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

bool SoftwareMixer::start(Voice voice, const std::shared_ptr<const AudioStream>& stream, std::size_t from) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    // The test for an empty stream also protects the subtraction below: frame_count() - 1 would
    // wrap round at zero.
    if (it == voices_.end() || !stream || stream->empty()) return false;
    VoiceState& v = it->second;
    v.stream = stream;
    // An offset past the end starts on the last frame. Gain and pitch are not touched, so values
    // set before start() hold.
    v.at = static_cast<double>(std::min(from, stream->frame_count() - 1));
    v.held = false;
    v.ended = false;
    return true;
}

void SoftwareMixer::stop(Voice voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.stream.reset();
    it->second.ended = false;
}

void SoftwareMixer::set_held(Voice voice, bool held) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.stream) it->second.held = held;
}

void SoftwareMixer::set_gain_pitch(Voice voice, double gain, double pitch) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // std::clamp lets NaN through, hence the test first: a bad gain becomes silence, a bad pitch
    // normal speed.
    it->second.gain = std::isfinite(gain) ? std::clamp(gain, 0.0, MAX_GAIN) : 0.0;
    it->second.pitch = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0;
}

bool SoftwareMixer::ran_out(Voice voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.stream && it->second.ended;
}

std::size_t SoftwareMixer::position(Voice voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.stream) return 0;
    return it->second.ended ? 0 : static_cast<std::size_t>(it->second.at);
}

void SoftwareMixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // Only whole frames are mixed; with 7 floats, 6 are used and the last stays 0.
    const std::span<float> whole = out.first(out.size() - out.size() % CHANNELS);
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, v] : voices_) {
            if (!v.stream || v.held || v.ended) continue;
            if (!add_voice(v, whole)) v.ended = true;
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

bool SoftwareMixer::add_voice(VoiceState& v, std::span<float> out) const {
    const AudioStream& s = *v.stream;
    // Stream frames per output frame: a 22050 Hz stream at pitch 1 into 44100 Hz steps by 0.5, so
    // every second output frame falls halfway between two samples.
    const double step = v.pitch * s.sample_rate() / rate_;
    const bool stereo = s.channels() == 2;
    const double side = stereo ? v.gain : v.gain * MONO_SIDE_GAIN;
    const double loop_begin = static_cast<double>(s.loop_begin());
    const double loop_end = static_cast<double>(s.loop_end());
    const double end = s.loop() ? loop_end : static_cast<double>(s.frame_count());
    for (std::size_t i = 0; i < out.size(); i += CHANNELS) {
        if (v.at >= end) {
            if (!s.loop() || loop_end <= loop_begin) return false;
            // Keeps the overshoot, so the loop does not drift. With a loop from 100 to 1100, a
            // position of 1100.5 becomes 100.5; fmod also covers steps longer than the loop, as
            // 2300 becomes 300.
            v.at = loop_begin + std::fmod(v.at - loop_end, loop_end - loop_begin);
        }
        const auto frame = static_cast<std::size_t>(v.at);
        const double t = v.at - static_cast<double>(frame);
        // The frame after the last one of a loop is its first.
        std::size_t next = frame + 1;
        if (s.loop() && static_cast<double>(next) >= loop_end) next = s.loop_begin();
        for (int c = 0; c < CHANNELS; ++c) {
            const int from = stereo ? c : 0;
            const double a = s.sample(frame, from);
            const double b = s.sample(next, from);
            out[i + static_cast<std::size_t>(c)] += static_cast<float>((a + (b - a) * t) * side);
        }
        v.at += step;
        if (!s.loop() && v.at >= end) return false;  // said in the block that played the last frame
    }
    return true;
}

}  // namespace engine
